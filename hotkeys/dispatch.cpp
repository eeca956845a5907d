#include "hotkeys/dispatch.h"

namespace hotkeys {

Dispatched dispatchHotkey(platform::Platform& platform, const model::SlotTable& slots, int identifier) {
    if (identifier == 0) return Dispatched::Nothing;  // only a failed registration stores 0
    Dispatched result = Dispatched::Nothing;
    for (int k = 1; k <= model::kRowCount; ++k) {
        if (identifier == slots.row(k).hotkeyId) {
            platform.playMp3(1, {slots.row(k).songPath});
            result = Dispatched::Song;
        }
    }
    if (identifier == slots.escHotkeyId) result = Dispatched::Restart;
    return result;
}

}  // namespace hotkeys
