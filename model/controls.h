#pragma once
// The controls of the main window that the program addresses by name, and
// the controls of each of the thirteen rows.
#include "platform/control_id.h"

namespace model {

constexpr int kRowCount = 13;

constexpr platform::ControlId kStartButton = platform::button(14);
constexpr platform::ControlId kSaveButton = platform::button(15);
constexpr platform::ControlId kLoadButton = platform::button(16);
constexpr platform::ControlId kGameButton = platform::button(17);
constexpr platform::ControlId kRestoreButton = platform::button(18);
constexpr platform::ControlId kPackNameBox = platform::editBox(27);
constexpr platform::ControlId kPackNameLabel = platform::label(14);
constexpr platform::ControlId kCreditLabel = platform::label(15);
constexpr platform::ControlId kPackList = platform::comboBox(1);
constexpr platform::ControlId kSongDialog = platform::fileDialog(1);
constexpr platform::ControlId kHotkeyTarget = platform::label(1);

// Places in the form that the overlay changes and gives back.
constexpr int kGameButtonLeft = 16, kGameButtonTop = 496;
constexpr int kSongLabelLeft = 176, kSongLabelTop = 10, kSongLabelWidth = 168, kSongLabelHeight = 20;

// Row k runs from 1 (top) to 13.
constexpr int rowTop(int k) { return 35 + 30 * (k - 1); }
constexpr platform::ControlId rowLabelOf(int k) { return platform::label(k); }
constexpr platform::ControlId keyBoxOf(int k) { return platform::editBox(k); }
constexpr platform::ControlId songBoxOf(int k) { return platform::editBox(27 - k); }
constexpr platform::ControlId browseButtonOf(int k) { return platform::button(k); }
constexpr platform::ControlId songLabelOf(int k) { return platform::songLabel(k); }
// The row whose browse button or key box `control` is; 0 for any other control.
constexpr int rowOf(platform::ControlKind kind, platform::ControlId control) {
    return control.kind == kind && control.number >= 1 && control.number <= kRowCount ? control.number : 0;
}
constexpr int rowOfBrowseButton(platform::ControlId control) { return rowOf(platform::ControlKind::Button, control); }
constexpr int rowOfKeyBox(platform::ControlId control) { return rowOf(platform::ControlKind::EditBox, control); }

}  // namespace model
