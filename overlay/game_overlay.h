#pragma once
// The game button turns the window into a borderless, top-most overlay near
// the top-left corner that shows nothing but the song names: everything of
// the overlay colour becomes a hole. There is no way back but the restart.
#include <cstdint>

#include "model/slot_table.h"
#include "platform/platform.h"

namespace overlay {

constexpr std::uint32_t kOverlayColour = 0xFF00FF;  // magenta, 0x00BBGGRR

void enterOverlay(platform::Platform& platform, const model::SlotTable& slots);
void shapeFromCapture(platform::Platform& platform);

}  // namespace overlay
