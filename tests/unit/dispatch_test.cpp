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
    sim.click(model::kStartButton);  // released
    sim.pressHotkey(27);
    EXPECT_EQ(sim.terminatedProcesses().size(), 2u);
    EXPECT_EQ(sim.startedPrograms().size(), 2u);
}

// Rows 1 and 2 armed on F1 and F2 with songs from the test songs folder.
class Playback : public Dispatch {
protected:
    void SetUp() override {
        Dispatch::SetUp();
        sim.click(model::kStartButton);  // release
        sim.setText(platform::editBox(1), "112");
        sim.setText(platform::editBox(2), "113");
        sim.setText(platform::editBox(3), "114");
        slots.setSongPath(1, song("row1.mp3"));
        slots.setSongPath(2, song("long3s.mp3"));
        sim.click(model::kStartButton);  // arm
    }
};

TEST_F(Playback, ARowKeyPlaysItsSongOnceAndAnotherKeyCutsIt) {
    sim.pressHotkey(112);
    EXPECT_EQ(sim.audibleSong(), "D:\\row1.mp3");
    sim.advanceClock(500);
    sim.pressHotkey(113);
    EXPECT_EQ(sim.audibleSong(), "D:\\long3s.mp3");
    sim.advanceClock(2000);
    sim.pressHotkey(113);  // the same key again: from the beginning
    sim.advanceClock(2500);
    EXPECT_EQ(sim.audibleSong(), "D:\\long3s.mp3");
    sim.advanceClock(1000);
    EXPECT_EQ(sim.audibleSong(), "");  // ended by itself, not repeated
}

TEST_F(Playback, ARowWithoutSongOrWithAMissingFileSilences) {
    sim.pressHotkey(112);
    sim.pressHotkey(114);  // row 3 has no song
    EXPECT_EQ(sim.audibleSong(), "");
    sim.pressHotkey(112);
    slots.setSongPath(1, "D:\\gone.mp3");  // the next press plays the path it holds then
    sim.pressHotkey(112);
    EXPECT_EQ(sim.audibleSong(), "");
    EXPECT_EQ(sim.playCalls(), 4);
}

TEST_F(Playback, ASongChosenWhileArmedPlaysAtTheNextPress) {
    slots.setSongPath(1, song("long3s.mp3"));
    sim.pressHotkey(112);
    EXPECT_EQ(sim.audibleSong(), "D:\\long3s.mp3");
}

TEST_F(Playback, TheCountRulesOfThePlayer) {
    const std::string a = song("row1.mp3"), b = song("long3s.mp3"), bad = song("notmp3.mp3");
    struct Case {
        int count;
        std::vector<std::string> files;
        unsigned at;
        std::string heard;
    } cases[] = {
        {1, {a}, 100, a},
        {1, {a}, 1200, ""},
        {2, {a}, 1200, a},          // the second time round
        {-1, {a}, 60500, a},        // without end
        {-1, {bad}, 100, ""},       // nothing playable: silence, no spinning
        {0, {a}, 0, ""},            // stop only
        {1, {"", a, ""}, 100, a},   // empty names skipped
        {1, {bad, a}, 100, a},      // what cannot play is passed over
        {1, {a, b}, 1500, b},
        {1, {}, 0, ""},
    };
    for (const auto& c : cases) {
        sim.playMp3(c.count, c.files);
        sim.advanceClock(c.at);
        EXPECT_EQ(sim.audibleSong(), c.heard) << c.count << " at " << c.at;
    }
}

TEST_F(Dispatch, ZeroAndUnknownIdentifiersDoNothing) {
    ASSERT_EQ(slots.row(1).hotkeyId, 0);  // failed registrations store 0
    hotkeys::dispatchHotkey(sim, slots, 0);
    hotkeys::dispatchHotkey(sim, slots, 33050);
    EXPECT_TRUE(sim.terminatedProcesses().empty());
    EXPECT_EQ(sim.playCalls(), 0);
}

}  // namespace
