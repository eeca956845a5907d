#pragma once
#include <string>
#include <vector>

#include "hotkeys/hotkey_facility.h"
#include "model/slot_table.h"
#include "platform/platform.h"

namespace hotkeys {

// The start button's caption is the arming state: 启动 released, 修改快捷键 armed.
// Arming registers each row's key code afresh and greys the key boxes;
// disarming frees the key boxes and releases the registrations. A row on
// `reservedKey` (the push-to-talk key, which the program itself holds down
// during songs) is not registered: holding it would play that row. Each key
// is held with `modifiers` (RegisterHotKey's flags; 0: the key alone).
void toggleHotkeys(platform::Platform& platform, HotkeyFacility& facility, model::SlotTable& slots,
                   int reservedKey = 0, int modifiers = 0);

// The rows' key codes as their key boxes show them (0 for none).
std::vector<int> rowKeys(platform::Platform& platform, const model::SlotTable& slots);

// Whether the keys are armed (the start button says 修改快捷键).
bool armed(platform::Platform& platform);

// Registers the rows' keys afresh while armed, as after loading another pack.
void rearm(platform::Platform& platform, HotkeyFacility& facility, model::SlotTable& slots, int reservedKey = 0,
           int modifiers = 0);

// Shows the rows whose key (a key code above 0) the last arming could not
// register, because another program holds it or another row of ours, where
// the user sees them: their row labels in red; none while released. The
// reason, for the title bar: the keys' names (with their modifiers) and why;
// empty when every key is held. A row on `reservedKey` is named with 按住说话键.
std::string markUnregisteredRows(platform::Platform& platform, const model::SlotTable& slots, int reservedKey = 0,
                                 int modifiers = 0);

// Key-down notification of the start button: Enter toggles once and keeps the
// focus. Whether it toggled.
bool startButtonKeyDown(platform::Platform& platform, HotkeyFacility& facility, model::SlotTable& slots,
                        int keyCode, int reservedKey = 0, int modifiers = 0);

}  // namespace hotkeys
