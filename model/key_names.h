#pragma once
// A key's name as a user calls it, for the overlay: F1, A, 7, 小键盘1, 空格,
// ←; a key without a common name is 键 and its code.
#include <string>

namespace model {

std::string keyName(int virtualKey);

// Hot-key modifier flags (platform/hotkey_flags.h) as a user writes them,
// Ctrl+Alt+Shift in that order; empty for none.
std::string modifiersName(int hotkeyModifiers);
// The whole combination: Ctrl+F1; the key alone without modifiers.
std::string hotkeyName(int hotkeyModifiers, int virtualKey);

}  // namespace model
