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

// Keys that sit on the extended part of the keyboard: a synthetic press must
// say so, or games and voice apps, which read scan codes, take another key
// (Insert without it is keypad 0). Keypad Enter shares Enter's code and is
// never sent; Right Ctrl and Right Alt are the extended sides.
constexpr bool isExtendedKey(int virtualKey) {
    switch (virtualKey & 0xFF) {
    case 33: case 34: case 35: case 36:  // Page Up, Page Down, End, Home
    case 37: case 38: case 39: case 40:  // the arrows
    case 44: case 45: case 46:           // Print Screen, Insert, Delete
    case 91: case 92: case 93:           // the Windows keys, Menu
    case 111:                            // keypad slash
    case 144:                            // Num Lock
    case 163: case 165:                  // Right Ctrl, Right Alt
        return true;
    default:
        return false;
    }
}

}  // namespace platform
