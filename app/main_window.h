#pragma once
// The main window's event handlers: each event of a control goes to the
// routine that owns it.
#include "hotkeys/hotkey_facility.h"
#include "model/slot_table.h"
#include "platform/platform.h"

namespace app {

class MainWindow : public platform::WindowEvents {
public:
    explicit MainWindow(platform::Platform& platform) : platform_(platform), hotkeys_(platform) {}

    model::SlotTable& slots() { return slots_; }

    void created() override;
    void clicked(platform::ControlId control) override;
    bool keyDown(platform::ControlId control, int keyCode, int modifiers) override;
    void gotFocus(platform::ControlId control) override;
    void listItemSelected(platform::ControlId control) override;
    void feedback(platform::ControlId control, int first, int second) override;

private:
    void initMainWindow();

    platform::Platform& platform_;
    model::SlotTable slots_;
    hotkeys::HotkeyFacility hotkeys_;
};

}  // namespace app
