#pragma once
// The game button turns the window into a borderless, top-most overlay near
// the top-left corner that shows nothing but the song names: everything of
// the overlay colour becomes a hole. The overlay never takes the focus from
// the game and comes back above a game that makes itself top-most. The way
// back is the restart; when the restart cannot go ahead, the normal window
// comes back in place.
//
// The song that plays is marked, in the overlay and in the normal window: its
// name in the mark colour, its song box on it.
#include <cstdint>

#include "model/slot_table.h"
#include "platform/platform.h"

namespace overlay {

constexpr std::uint32_t kOverlayColour = 0xFF00FF;  // magenta, 0x00BBGGRR

class GameOverlay {
public:
    // Click of the game button; `showKeys` puts each row's key before its song.
    void enter(platform::Platform& platform, const model::SlotTable& slots, bool showKeys);
    // The normal window again, as the form lays it down, the mark kept.
    void leave(platform::Platform& platform, const model::SlotTable& slots);
    bool active() const { return active_; }
    // The row whose song plays now; 0 when none does.
    void markPlaying(platform::Platform& platform, const model::SlotTable& slots, int row);

private:
    int marked_ = 0;
    bool active_ = false;
};

void shapeFromCapture(platform::Platform& platform);

}  // namespace overlay
