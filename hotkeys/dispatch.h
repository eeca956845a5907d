#pragma once
#include "app/slot_table.h"
#include "platform/platform.h"

namespace hotkeys {

// Feedback event of the hot-key target: a row's identifier plays the row's
// song once; the Esc identifier restarts the program. All fourteen
// comparisons are made; a stored 0 (failed registration) never matches.
void dispatchHotkey(platform::Platform& platform, const app::SlotTable& slots, int identifier);

}  // namespace hotkeys
