#pragma once
// The game button turns the window into a borderless, top-most overlay near
// the top-left corner that shows nothing but the song names: everything of
// the overlay colour becomes a hole. The overlay never takes the focus from
// the game and comes back above a game that makes itself top-most. The way
// back is the restart; when the restart cannot go ahead, the normal window
// comes back in place.
//
// Its shape is drawn from what it shows (the names, the marked one, a pack's
// name, a notice), never read from the screen, so it can change while it is
// up. Above the names is a line for the name of a pack just switched to,
// below them the lines of a notice, both in the notice colour.
//
// The song that plays is marked, in the overlay and in the normal window: its
// name in the mark colour, its song box on it.
#include <cstdint>
#include <string>
#include <vector>

#include "model/slot_table.h"
#include "platform/platform.h"

namespace overlay {

constexpr std::uint32_t kOverlayColour = 0xFF00FF;  // magenta, 0x00BBGGRR
constexpr int kPackNameTimer = 1;                   // the timer that takes a pack's name away
constexpr int kPackNameMilliseconds = 2000;

class GameOverlay {
public:
    // Click of the game button; `showKeys` puts each row's key, with the
    // keys' `modifiers` (RegisterHotKey's flags), before its song.
    void enter(platform::Platform& platform, const model::SlotTable& slots, bool showKeys, int modifiers = 0);
    // The normal window again, as the form lays it down, the mark kept.
    void leave(platform::Platform& platform, const model::SlotTable& slots);
    bool active() const { return active_; }
    // The row whose song plays now; 0 when none does.
    void markPlaying(platform::Platform& platform, const model::SlotTable& slots, int row);
    // Another pack is loaded: its names, and its name above them for a while.
    void showPack(platform::Platform& platform, const model::SlotTable& slots, const std::string& name);
    void timerElapsed(platform::Platform& platform, const model::SlotTable& slots, int timer);
    // The window has taken another DPI: its place from the monitor's corner,
    // its lines and its shape are drawn again at the new one.
    void dpiChanged(platform::Platform& platform, const model::SlotTable& slots);
    // Lines to tell below the names while the overlay is up; none: nothing.
    void setNotice(platform::Platform& platform, const model::SlotTable& slots, std::vector<std::string> lines);
    // Whether the window in front is a game in exclusive full screen. The
    // overlay then stops coming back on top: it cannot be seen there, and
    // raising a top-most window over such a game can throw it out of full
    // screen.
    void setGameOwnsScreen(platform::Platform& platform, bool owns);

private:
    void showNames(platform::Platform& platform, const model::SlotTable& slots);
    // The window's own lines and its shape, as they stand now.
    void redraw(platform::Platform& platform, const model::SlotTable& slots);

    int marked_ = 0;
    bool active_ = false;
    bool showKeys_ = false;
    int modifiers_ = 0;
    bool gameOwnsScreen_ = false;
    std::string packName_;  // shown above the names; empty: none
    std::vector<std::string> notice_;
};

}  // namespace overlay
