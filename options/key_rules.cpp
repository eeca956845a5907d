#include "options/key_rules.h"

#include <algorithm>

#include "platform/key_codes.h"

namespace options {

bool isModifierKey(int virtualKey) {
    switch (virtualKey) {
        case 16: case 17: case 18:                          // Shift, Ctrl, Alt
        case 91: case 92:                                   // the Windows keys
        case 160: case 161: case 162: case 163: case 164: case 165:  // their left and right sides
            return true;
        default:
            return false;
    }
}

bool keyAllowed(int virtualKey, const std::vector<int>& rowKeys) {
    constexpr int kLastMouseButton = 6;  // the buttons, and Cancel (3) among them
    if (virtualKey <= kLastMouseButton || virtualKey >= 255 || virtualKey == platform::kEscKey ||
        isModifierKey(virtualKey))
        return false;
    return std::find(rowKeys.begin(), rowKeys.end(), virtualKey) == rowKeys.end();
}

}  // namespace options
