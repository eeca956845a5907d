#include "hotkeys/dispatch.h"

#include "restart/self_restart.h"

namespace hotkeys {

void dispatchHotkey(platform::Platform& platform, const app::SlotTable& slots, int identifier) {
    if (identifier == 0) return;  // only a failed registration stores 0
    for (int k = 1; k <= app::kRowCount; ++k)
        if (identifier == slots.row(k).hotkeyId) platform.playMp3(1, {slots.row(k).songPath});
    if (identifier == slots.escHotkeyId) restart::restoreButtonClicked(platform);
}

}  // namespace hotkeys
