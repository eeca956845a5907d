#pragma once
// Key boxes record the virtual-key code of the key pressed in them, with the
// system's Caps Lock as the switch: a key pressed while Caps Lock is on is
// recorded; while it is off, Caps Lock is switched on and the box left empty,
// and the next press records. The pack name box switches Caps Lock off again.
#include "model/slot_table.h"
#include "platform/platform.h"

namespace hotkeys {

// Key-down notification of row `row`'s key box.
void captureKeyCode(platform::Platform& platform, const model::SlotTable& slots, int row, int keyCode);

// Got-focus notification of the pack name box.
void releaseCapsLock(platform::Platform& platform);

// Where the focus goes after Enter is recorded in a row's key box.
platform::ControlId nextRowTarget(int row);

}  // namespace hotkeys
