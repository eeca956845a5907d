#pragma once
// Win32 control identifiers (GetDlgCtrlID) of the form's controls: the kind in
// the hundreds, the form number below. Outside tools find controls by them.
#include "platform/control_id.h"

namespace platform {
namespace win32 {

constexpr int controlIdentifier(ControlId id) { return 1000 + 100 * static_cast<int>(id.kind) + id.number; }

inline bool controlFromIdentifier(int identifier, ControlId& id) {
    const int kind = (identifier - 1000) / 100;
    const int number = (identifier - 1000) % 100;
    if (identifier < 1000 || kind > static_cast<int>(ControlKind::FileDialog) || number == 0) return false;
    id = ControlId{static_cast<ControlKind>(kind), number};
    return true;
}

constexpr const char kMainWindowClass[] = "HotkeyJukeboxMain";

}  // namespace win32
}  // namespace platform
