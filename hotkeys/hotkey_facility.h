#pragma once
// Every hot key of the program is registered here and delivered from here.
// Identifiers run 33001, 33002, ... in the order of the attempts and are never
// handed out twice; a failed attempt uses up its identifier and returns 0.
// Each hot-key message of an identifier handed out reaches the target's
// feedback event as (identifier, 0). Every key is registered without the
// keyboard's repeats (the held-key rule of the backends stays, for systems
// that repeat all the same).
#include "platform/platform.h"

namespace hotkeys {

class HotkeyFacility : private platform::HotkeyHook {
public:
    explicit HotkeyFacility(platform::Platform& platform) : platform_(platform) {}

    int registerHotkey(platform::WindowHandle window, platform::ControlId target, int modifiers, int keyCode);
    void unregisterHotkey(platform::WindowHandle window, int identifier);

    static constexpr int kFirstIdentifier = 33001;

private:
    void hotkeyMessage(int identifier) override;

    platform::Platform& platform_;
    platform::ControlId target_ = platform::label(1);
    int counter_ = kFirstIdentifier - 1;
    bool hooked_ = false;
};

}  // namespace hotkeys
