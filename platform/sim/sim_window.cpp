// The main window itself: built from the form, its settings, its place.
#include "platform/coordinates.h"
#include "platform/dpi_scale.h"
#include "platform/sim/sim_platform.h"

namespace platform {
namespace sim {

// Keeps the events for later DPI notices, takes size and tab order from the form and centres the
// window; each control starts from its design, enabled, with its input method on and nothing
// selected, and created() runs before the window counts as shown.
void SimSystem::loadWindow(const FormSpec& form, WindowEvents& events) {
    events_ = &events;
    tabOrder_ = form.tabOrder;
    windowWidth_ = form.width;
    windowHeight_ = form.height;
    centreWindow();
    controls_.clear();
    for (const ControlSpec& design : form.controls)
        controls_.push_back(SimControl{design, design.text, design.visible, false, true, design.left, design.top, {}, -1,
                                       design.textColour, design.background});
    events.created();
    shown_ = true;
}

// The form's left is scaled to the window's DPI, passed through clampCoordinate, then measured
// from the corner of the user's monitor.
void SimSystem::setWindowLeft(int left) {
    windowLeft_ = userMonitor_.first + clampCoordinate(scaledToDpi(left, dpi_));
}

void SimSystem::setWindowTop(int top) { windowTop_ = userMonitor_.second + clampCoordinate(scaledToDpi(top, dpi_)); }

// Centres on the 1024 by 768 screen at the window's current DPI.
void SimSystem::centreWindow() {
    windowLeft_ = (kScreenWidth - scaledToDpi(windowWidth_, dpi_)) / 2;
    windowTop_ = (kScreenHeight - scaledToDpi(windowHeight_, dpi_)) / 2;
}

void SimPlatform::moveToMonitorOfDpi(int dpi) {
    dpi_ = usableDpi(dpi);
    if (events_) events_->dpiChanged();
}

// Marks the window destroyed, which ends the message loop, and takes it out of sight.
void SimPlatform::closeWindow() {
    destroyed_ = true;
    shown_ = false;
}

}  // namespace sim
}  // namespace platform
