#pragma once
#include "model/slot_table.h"
#include "platform/platform.h"

namespace hotkeys {

// What a hot-key identifier asked for: a row's song, played as the play
// numbered `ticket`, or the restart.
struct Dispatched {
    enum Kind { Nothing, Song, Stop, Restart } kind = Nothing;
    int row = 0;
    unsigned long ticket = 0;
};

// Feedback event of the hot-key target: a row's identifier plays the row's
// song once, or stops it when that row is `stopsRow` (the row that plays, when
// its key is to stop it; 0: none); the Esc identifier asks the caller to
// restart the program. All fourteen comparisons are made; a stored 0 (failed
// registration) never matches.
Dispatched dispatchHotkey(platform::Platform& platform, const model::SlotTable& slots, int identifier,
                          int stopsRow = 0);

}  // namespace hotkeys
