/*
 * Checks, on the simulated platform, how the hot key facility numbers its registrations and where
 * activations go. Numbers start at 33001, and every attempt takes one whether or not it succeeds.
 * An activation reaches the target only while the facility's own registration for that key is
 * outstanding.
 */
#include "hotkeys/hotkey_facility.h"

#include <gtest/gtest.h>

#include "platform/sim/sim_platform.h"

namespace {

using platform::sim::SimPlatform;

class Facility : public ::testing::Test {
protected:
    SimPlatform sim;
    // Members are built in the order they are declared, so sim exists before the facility that is
    // handed it here.
    hotkeys::HotkeyFacility facility{sim};
    const platform::WindowHandle window = SimPlatform::kMainWindow;
};

TEST_F(Facility, HandsOutIdentifiersInOrderAndUsesUpFailedOnes) {
    sim.holdElsewhere(113);
    EXPECT_EQ(facility.registerHotkey(window, platform::label(1), 0, 112), 33001);
    EXPECT_EQ(facility.registerHotkey(window, platform::label(1), 0, 112), 0);  // already ours
    EXPECT_EQ(facility.registerHotkey(window, platform::label(1), 0, 113), 0);  // another program's
    // Each call spends the next number: 33002 went to the duplicate and 33003 to the key held
    // elsewhere, so this success gets 33004.
    EXPECT_EQ(facility.registerHotkey(window, platform::label(1), 0, 114), 33004);
    facility.unregisterHotkey(window, 33001);
    EXPECT_EQ(facility.registerHotkey(window, platform::label(1), 0, 112), 33005);  // never reused
    EXPECT_EQ(sim.hookCount(), 1);
}

TEST_F(Facility, DeliversEveryActivationOfAnOutstandingRegistrationToTheTarget) {
    const int f1 = facility.registerHotkey(window, platform::label(1), 0, 112);
    const int f2 = facility.registerHotkey(window, platform::label(1), 0, 113);
    sim.pressHotkey(113);
    sim.pressHotkey(112);
    sim.pressHotkey(112);
    sim.pressHotkey(114);  // not registered: the system keeps it
    sim.registerHotKey(window, 5, 0, 120);  // registered around the facility
    sim.pressHotkey(120);
    facility.unregisterHotkey(window, f1);
    sim.pressHotkey(112);
    using Log = std::vector<std::pair<platform::ControlId, int>>;
    // Only facility registrations show up, in press order. F3 (114), the key 120 registered
    // directly with the platform, and F1 pressed after its release leave no entry.
    EXPECT_EQ(sim.feedbackLog(), (Log{{platform::label(1), f2}, {platform::label(1), f1}, {platform::label(1), f1}}));
}

}  // namespace
