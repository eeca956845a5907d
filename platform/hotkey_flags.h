#pragma once
// RegisterHotKey's modifier flags, as the program passes them and as
// jukebox.ini keeps the rows' and pack keys' modifiers ([keys] modifiers=).
namespace platform {

constexpr int kHotkeyAlt = 1;
constexpr int kHotkeyCtrl = 2;
constexpr int kHotkeyShift = 4;
constexpr int kHotkeyWin = 8;
// One message for a key held down, not one for each repeat of the keyboard.
constexpr int kHotkeyNoRepeat = 0x4000;

}  // namespace platform
