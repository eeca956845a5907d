/*
 * Hands out increasing identifiers, registers keys under them and forwards hot-key messages to the
 * target control's feedback event.
 */
#include "hotkeys/hotkey_facility.h"

#include "platform/hotkey_flags.h"

namespace hotkeys {

int HotkeyFacility::registerHotkey(platform::WindowHandle window, platform::ControlId target, int modifiers,
                                   int keyCode) {
    target_ = target;
    // The window procedure is hooked on the first registration only; windows passed in later are
    // not hooked.
    if (!hooked_) {
        platform_.hookWindowProcedure(window, *this);
        hooked_ = true;
    }
    const int identifier = ++counter_;
    return platform_.registerHotKey(window, identifier, modifiers | platform::kHotkeyNoRepeat, keyCode) ? identifier : 0;
}

void HotkeyFacility::unregisterHotkey(platform::WindowHandle window, int identifier) {
    platform_.unregisterHotKey(window, identifier);
}

void HotkeyFacility::hotkeyMessage(int identifier) {
    // Identifiers outside those handed out are ignored.
    if (identifier >= kFirstIdentifier && identifier <= counter_) platform_.sendFeedback(target_, identifier, 0);
}

}  // namespace hotkeys
