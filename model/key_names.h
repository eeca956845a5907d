#pragma once
// A key's name as a user calls it, for the overlay: F1, A, 7, 小键盘1, 空格,
// ←; a key without a common name is 键 and its code.
#include <string>

namespace model {

std::string keyName(int virtualKey);

}  // namespace model
