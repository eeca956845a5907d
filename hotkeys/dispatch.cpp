#include "hotkeys/dispatch.h"

namespace hotkeys {

Dispatched dispatchHotkey(platform::Platform& platform, const model::SlotTable& slots, int identifier) {
    Dispatched result;
    if (identifier == 0) return result;  // only a failed registration stores 0
    for (int k = 1; k <= model::kRowCount; ++k)
        if (identifier == slots.row(k).hotkeyId)
            result = {Dispatched::Song, k, platform.playMp3(1, {slots.row(k).songPath})};
    if (identifier == slots.escHotkeyId) result.kind = Dispatched::Restart;
    return result;
}

}  // namespace hotkeys
