#pragma once
#include "hotkeys/hotkey_facility.h"
#include "model/slot_table.h"
#include "platform/platform.h"

namespace hotkeys {

// The start button's caption is the arming state: 启动 released, 修改快捷键 armed.
// Arming registers each row's key code afresh and greys the key boxes;
// disarming frees the key boxes and releases the registrations.
void toggleHotkeys(platform::Platform& platform, HotkeyFacility& facility, model::SlotTable& slots);

// Key-down notification of the start button: Enter toggles once and keeps the focus.
void startButtonKeyDown(platform::Platform& platform, HotkeyFacility& facility, model::SlotTable& slots,
                        int keyCode);

}  // namespace hotkeys
