#pragma once
// What the window does with a key pressed in one of its controls, before the
// control sees it. Both backends route every key-down of a control here.
#include "platform/platform.h"

namespace platform {

// The window's side of the routing.
class KeyRoutingWindow {
public:
    virtual ~KeyRoutingWindow() = default;
    // Moves the focus to the next tab stop, or the previous one.
    virtual void moveFocus(bool backwards) = 0;
    // Window messages handled so far; the waits of a handler add to it.
    virtual unsigned long messagesHandled() const = 0;
};

// The modifier state a key-down reports: the held modifiers (1 Ctrl, 2 Shift,
// 4 Alt) without the one the key itself is.
int modifiersOfKey(int virtualKey, int heldModifiers);

// Tab and Shift+Tab move the focus; any other key goes to the key-down event
// as its delivered key code. True when the key message then goes on to the
// control: the handler let it pass and handled no window message meanwhile.
bool routeKeyDown(KeyRoutingWindow& window, WindowEvents& events, ControlId control, int virtualKey,
                  int heldModifiers);

}  // namespace platform
