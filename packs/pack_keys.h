#pragma once
#include <string>

#include "model/texts.h"

namespace packs {

// The two keys of row k in a pack's section: 快捷键k and 路径k.
inline std::string keyCodeKey(int k) { return texts::kHotkey + std::to_string(k); }
inline std::string songPathKey(int k) { return texts::kPath + std::to_string(k); }

}  // namespace packs
