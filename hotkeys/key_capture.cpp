/*
 * Records a key box's key code, using Caps Lock's state as the recording switch, and moves the
 * focus onward after Enter.
 */
#include "hotkeys/key_capture.h"

#include "platform/ansi_text.h"
#include "platform/key_codes.h"

namespace hotkeys {
namespace {

constexpr int kRecordingWait = 200;
constexpr int kSwitchingWait = 100;

}  // namespace

platform::ControlId nextRowTarget(int row) {
    // Row 13 hands on to the start button; row 5 hands on to row 6's key box.
    return row < model::kRowCount ? model::keyBoxOf(row + 1) : model::kStartButton;
}

void captureKeyCode(platform::Platform& platform, const model::SlotTable& slots, int row, int keyCode) {
    const platform::ControlId box = slots.row(row).keyBox;
    if (platform.isCapsLockOn()) {
        platform.delayWithEvents(kRecordingWait);
        platform.setText(box, "");
        platform.setText(box, ansi::decimal(keyCode));
        if (keyCode == platform::kEnterKey) platform.setFocus(nextRowTarget(row));
    } else {
        platform.pressCapsLock();
        platform.delayWithEvents(kSwitchingWait);
        // The press that switched Caps Lock on records nothing: the box is left empty.
        platform.setText(box, "");
    }
}

void releaseCapsLock(platform::Platform& platform) {
    if (platform.isCapsLockOn()) platform.pressCapsLock();
}

}  // namespace hotkeys
