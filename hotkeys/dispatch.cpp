/*
 * Maps a hot-key identifier to a row's play or stop, or to the restart, starting the playback
 * itself and returning the player's ticket.
 */
#include "hotkeys/dispatch.h"

namespace hotkeys {

Dispatched dispatchHotkey(platform::Platform& platform, const model::SlotTable& slots, int identifier,
                          int stopsRow) {
    Dispatched result;
    if (identifier == 0) return result;  // only a failed registration stores 0
    for (int k = 1; k <= model::kRowCount; ++k) {
        if (identifier != slots.row(k).hotkeyId) continue;
        result = k == stopsRow ? Dispatched{Dispatched::Stop, k, platform.playMp3(0, {})}
                               : Dispatched{Dispatched::Song, k, platform.playMp3(1, {slots.row(k).songPath})};
    }
    // Esc is compared after the rows, so its kind wins over whatever a row set.
    if (identifier == slots.escHotkeyId) result.kind = Dispatched::Restart;
    return result;
}

}  // namespace hotkeys
