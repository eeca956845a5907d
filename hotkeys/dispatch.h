#pragma once
#include "model/slot_table.h"
#include "platform/platform.h"

namespace hotkeys {

// What a hot-key identifier asked for once its row, if any, has played.
enum class Dispatched { Nothing, Song, Restart };

// Feedback event of the hot-key target: a row's identifier plays the row's
// song once; the Esc identifier asks the caller to restart the program. All
// fourteen comparisons are made; a stored 0 (failed registration) never matches.
Dispatched dispatchHotkey(platform::Platform& platform, const model::SlotTable& slots, int identifier);

}  // namespace hotkeys
