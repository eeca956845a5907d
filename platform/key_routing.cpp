/*
 * Decides where a control's key-down goes: Tab without Ctrl or Alt moves the focus, and other keys
 * reach the key-down handler, then the control only if the handler passes them on.
 */
#include "platform/key_routing.h"

#include "platform/key_codes.h"

namespace platform {

int modifiersOfKey(int virtualKey, int heldModifiers) {
    int state = heldModifiers;
    if (virtualKey == kControlKey) state &= ~kModifierCtrl;
    if (virtualKey == kShiftKey) state &= ~kModifierShift;
    if (virtualKey == kAltKey) state &= ~kModifierAlt;
    return state;
}

bool routeKeyDown(KeyRoutingWindow& window, WindowEvents& events, ControlId control, int virtualKey,
                  int heldModifiers) {
    const int key = deliveredKeyCode(virtualKey);
    const int modifiers = modifiersOfKey(key, heldModifiers);
    if (key == kTabKey && !(modifiers & (kModifierCtrl | kModifierAlt))) {
        window.moveFocus((modifiers & kModifierShift) != 0);
        return false;
    }
    // The message count is taken around the handler, so a handler that waited and handled other
    // messages keeps the key from the control.
    const unsigned long before = window.messagesHandled();
    const bool passOn = events.keyDown(control, key, modifiers, virtualKey & 0xFF);
    return passOn && window.messagesHandled() == before;
}

}  // namespace platform
