#pragma once
// Key codes as the key-down notification delivers them: the low byte of the
// virtual-key code, with the numeric keypad's digits, minus, point and slash
// turned into those of the main keyboard.

namespace platform {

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
