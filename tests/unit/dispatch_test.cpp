#include "hotkeys/dispatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sim_fixture.h"

namespace {

class Dispatch : public LoadedWindow {
protected:
    void SetUp() override {
        const std::filesystem::path exe = sim.hostPath("C:\\Games\\Tool\\player.exe");
        std::filesystem::create_directories(exe.parent_path());
        std::ofstream(exe) << "MZ";
        load();
    }
};

TEST_F(Dispatch, TheEscIdentifierRestartsInBothArmingStates) {
    sim.pressHotkey(27);
    EXPECT_EQ(sim.terminatedProcesses().size(), 1u);
    sim.click(app::kStartButton);  // released
    sim.pressHotkey(27);
    EXPECT_EQ(sim.terminatedProcesses().size(), 2u);
    EXPECT_EQ(sim.startedPrograms().size(), 2u);
}

TEST_F(Dispatch, ZeroAndUnknownIdentifiersDoNothing) {
    ASSERT_EQ(slots.row(1).hotkeyId, 0);  // failed registrations store 0
    hotkeys::dispatchHotkey(sim, slots, 0);
    hotkeys::dispatchHotkey(sim, slots, 33050);
    EXPECT_TRUE(sim.terminatedProcesses().empty());
}

}  // namespace
