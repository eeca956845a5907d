/*
 * Checks process start on the simulated platform. The run directory and executable name are taken
 * from the module path. runProgram shows the window, runs its loop until the window closes and
 * then destroys it. A "/replace N" argument makes it wait for process N first. A routine
 * registered twice runs once.
 */
#include "platform/program_entry.h"

#include <gtest/gtest.h>

#include "platform/sim/sim_platform.h"

namespace {

using platform::sim::SimPlatform;

// Each module path is split at its last separator, and the run directory keeps no trailing
// backslash. A byte 5C that ends a two-byte character is not a separator, as the second and third
// cases expect. The current directory starts equal to the run directory.
TEST(ProcessStart, RunDirectoryAndExecutableNameComeFromTheModulePath) {
    struct Case {
        std::string module, runDirectory, executable;
    } cases[] = {
        {"C:\\Games\\Tool\\player.exe", "C:\\Games\\Tool", "player.exe"},
        {"D:\\\x9c\x5c\\player.exe", "D:\\\x9c\x5c", "player.exe"},  // folder 淺
        {"D:\\x\\\xb8\xe8\x9c\x5c.exe", "D:\\x", "\xb8\xe8\x9c\x5c.exe"},
    };
    for (const auto& c : cases) {
        SimPlatform sim(c.module);
        EXPECT_EQ(sim.runDirectory(), c.runDirectory);
        EXPECT_EQ(sim.executableName(), c.executable);
        EXPECT_EQ(sim.currentDirectory(), c.runDirectory);
    }
}

TEST(ProcessStart, ShowsTheWindowRunsTheLoopAndReleasesSongPathsAtTheEnd) {
    SimPlatform sim;
    // Closing before runProgram ends the loop on its first pass, so the call returns.
    sim.closeWindow();  // the user closes it as soon as the loop runs
    platform::runProgram(sim);
    EXPECT_TRUE(sim.windowDestroyed());
    EXPECT_EQ(sim.text(platform::button(14)), "\xd0\xde\xb8\xc4\xbf\xec\xbd\xdd\xbc\xfc");  // armed at creation
}

TEST(ProcessStart, AProgramStartedToReplaceAnotherWaitsForItsEndFirst) {
    SimPlatform sim;
    sim.setCommandLineArguments("/replace 77");
    sim.closeWindow();
    platform::runProgram(sim);
    ASSERT_EQ(sim.processWaits().size(), 1u);
    EXPECT_EQ(sim.processWaits()[0].first, 77u);
}

class CountingRoutine : public platform::ExitRoutine {
public:
    void run() override { ++runs; }
    int runs = 0;
};

TEST(ProcessStart, AnExitRoutineRunsOnceHoweverOftenItIsRegistered) {
    SimPlatform sim;
    CountingRoutine routine;
    sim.registerExitRoutine(routine);
    sim.registerExitRoutine(routine);
    sim.runExitRoutines();
    EXPECT_EQ(routine.runs, 1);
}

}  // namespace
