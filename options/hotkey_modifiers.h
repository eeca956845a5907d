#pragma once
// 热键修饰键: the modifiers the row keys and the pack keys are held with, as
// the window menu offers them, in its order. Each but none holds Ctrl or
// Alt: only those bring a hot key through while an elevated game has the
// focus and the program runs with normal rights (Shift alone does not).
#include <algorithm>
#include <iterator>

#include "platform/hotkey_flags.h"

namespace options {

constexpr int kModifierChoices[] = {
    0,
    platform::kHotkeyCtrl,
    platform::kHotkeyAlt,
    platform::kHotkeyCtrl | platform::kHotkeyShift,
    platform::kHotkeyAlt | platform::kHotkeyShift,
    platform::kHotkeyCtrl | platform::kHotkeyAlt,
};

// Whether jukebox.ini's value is one of the choices; any other reads as none.
inline bool modifiersAllowed(int modifiers) {
    return std::find(std::begin(kModifierChoices), std::end(kModifierChoices), modifiers) != std::end(kModifierChoices);
}

}  // namespace options
