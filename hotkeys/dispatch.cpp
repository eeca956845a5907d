#include "hotkeys/dispatch.h"

#include "restart/self_restart.h"

namespace hotkeys {

void dispatchHotkey(platform::Platform& platform, const app::SlotTable& slots, int identifier) {
    if (identifier == 0) return;  // only a failed registration stores 0
    if (identifier == slots.escHotkeyId) restart::restoreButtonClicked(platform);
}

}  // namespace hotkeys
