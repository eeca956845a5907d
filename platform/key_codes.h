#pragma once
// Key codes as the key-down notification delivers them: the low byte of the
// virtual-key code, with the numeric keypad's digits, minus, point and slash
// turned into those of the main keyboard.

namespace platform {

// Virtual-key codes the program names.
constexpr int kTabKey = 9;
constexpr int kEnterKey = 13;
constexpr int kShiftKey = 16;
constexpr int kControlKey = 17;
constexpr int kAltKey = 18;
constexpr int kCapsLockKey = 20;
constexpr int kEscKey = 27;

constexpr int kModifierCtrl = 1;
constexpr int kModifierShift = 2;
constexpr int kModifierAlt = 4;

constexpr int deliveredKeyCode(int virtualKey) {
    const int key = virtualKey & 0xFF;
    if (key >= 96 && key <= 105) return '0' + (key - 96);  // keypad 0 to 9
    if (key == 109) return 189;                            // keypad minus
    if (key == 110) return 190;                            // keypad point
    if (key == 111) return 191;                            // keypad slash
    return key;
}

}  // namespace platform
