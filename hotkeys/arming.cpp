#include "hotkeys/arming.h"

#include "app/texts.h"
#include "hotkeys/key_code_text.h"

namespace hotkeys {
namespace {

constexpr int kEnter = 13;
constexpr int kNoModifiers = 0;

void releaseRows(platform::Platform& platform, HotkeyFacility& facility, const app::SlotTable& slots) {
    for (int k = 1; k <= app::kRowCount; ++k) facility.unregisterHotkey(platform.mainWindow(), slots.row(k).hotkeyId);
}

void setKeyBoxesDisabled(platform::Platform& platform, const app::SlotTable& slots, bool disabled) {
    for (int k = 1; k <= app::kRowCount; ++k) platform.setDisabled(slots.row(k).keyBox, disabled);
}

void arm(platform::Platform& platform, HotkeyFacility& facility, app::SlotTable& slots) {
    releaseRows(platform, facility, slots);
    for (int k = 1; k <= app::kRowCount; ++k) {
        const int key = keyCodeOfText(platform.text(slots.row(k).keyBox));
        slots.row(k).hotkeyId = facility.registerHotkey(platform.mainWindow(), app::kHotkeyTarget, kNoModifiers, key);
    }
    setKeyBoxesDisabled(platform, slots, true);
    platform.setText(app::kStartButton, texts::kChangeHotkeys);
}

void disarm(platform::Platform& platform, HotkeyFacility& facility, const app::SlotTable& slots) {
    setKeyBoxesDisabled(platform, slots, false);
    platform.setText(app::kStartButton, texts::kStart);
    releaseRows(platform, facility, slots);
}

}  // namespace

void toggleHotkeys(platform::Platform& platform, HotkeyFacility& facility, app::SlotTable& slots) {
    if (platform.text(app::kStartButton) == texts::kStart)
        arm(platform, facility, slots);
    else
        disarm(platform, facility, slots);
}

void startButtonKeyDown(platform::Platform& platform, HotkeyFacility& facility, app::SlotTable& slots,
                        int keyCode) {
    if (keyCode != kEnter) return;
    toggleHotkeys(platform, facility, slots);
    platform.setFocus(app::kStartButton);
}

}  // namespace hotkeys
