// While the user is in a game: the keys that switch packs, what the program
// tells about a game its keys cannot reach or its overlay cannot show over,
// and the restart with administrator rights; on the headless platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "model/key_names.h"
#include "model/texts.h"
#include "options/settings_store.h"
#include "packs/pack_keys.h"
#include "platform/rights_rule.h"
#include "menu_fixture.h"

namespace {

using platform::Foreground;
using platform::RightsQuery;

constexpr int kF1 = 112, kF2 = 113, kF3 = 114, kF9 = 120, kF10 = 121, kF11 = 122;

// The documented rule, which Wine cannot show (it runs every program elevated).
TEST(RightsRule, AnElevatedWindowsKeysAreKeptFromAProgramThatIsNot) {
    struct Case {
        bool weAreElevated;
        RightsQuery query;
        bool elevated;
        bool kept;
    } cases[] = {
        {false, RightsQuery::Read, false, false},
        {false, RightsQuery::Read, true, true},
        // Denied says nothing: other users' processes, services and games whose
        // anti-cheat driver strips handle rights are refused as well.
        {false, RightsQuery::TokenDenied, false, false},
        {false, RightsQuery::ProcessDenied, false, false},
        {false, RightsQuery::Failed, false, false},        // gone: nothing to tell
        {true, RightsQuery::Read, true, false},
        {true, RightsQuery::TokenDenied, false, false},
        {true, RightsQuery::ProcessDenied, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::keysKeptFromUs(c.weAreElevated, c.query, c.elevated), c.kept)
            << c.weAreElevated << " " << static_cast<int>(c.query) << " " << c.elevated;
}

// Three packs of one row each, armed at the start: A plays the 3-second song
// on F1, B row1.mp3 on F2, C row2.mp3 on F3; F9 and F11 switch packs.
class InGame : public Options {
protected:
    void SetUp() override {
        Options::SetUp();
        std::ofstream(sim.hostPath("C:\\Games\\Tool\\player.exe")) << "MZ";
        place("pz.ini", pack("A", kF1, song("long3s.mp3")) + pack("B", kF2, song("row1.mp3")) +
                            pack("C", kF3, song("row2.mp3")));
        place("jukebox.ini", "[keys]\r\npreviousPack=120\r\nnextPack=122\r\n");
    }
    static std::string pack(const std::string& name, int key, const std::string& path) {
        return "[" + name + "]\r\n" + packs::keyCodeKey(1) + "=" + std::to_string(key) + "\r\n" +
               packs::songPathKey(1) + "=" + path + "\r\n";
    }
    std::string shownPack() { return sim.text(model::kPackList); }
    std::string joined(const char* const (&lines)[4]) {
        std::string text;
        for (const char* line : lines) text += line;
        return text;
    }
};

TEST_F(InGame, PackKeysSwitchInARingArmTheNewPackAndLetTheSongPlayOn) {
    load();
    ASSERT_EQ(shownPack(), "A");
    sim.pressHotkey(kF1);
    sim.advanceClock(100);
    const std::string a = sim.audibleSong();
    ASSERT_FALSE(a.empty());
    const int plays = sim.playCalls();
    sim.pressHotkey(kF11);
    EXPECT_EQ(shownPack(), "B");
    EXPECT_EQ(sim.text(platform::editBox(1)), std::to_string(kF2));  // the rows show B
    EXPECT_EQ(sim.text(platform::editBox(26)), "row1.mp3");
    EXPECT_TRUE(sim.heldByUs(kF2));                                  // and B's keys are armed
    EXPECT_FALSE(sim.heldByUs(kF1));
    EXPECT_TRUE(sim.heldByUs(kF9) && sim.heldByUs(kF11));
    sim.advanceClock(500);
    EXPECT_EQ(sim.audibleSong(), a);  // A's song goes on
    EXPECT_EQ(sim.playCalls(), plays);
    sim.pressHotkey(kF2);
    sim.advanceClock(100);
    EXPECT_EQ(sim.audibleSong(), slots.row(1).songPath);

    struct Step {
        int key;
        const char* pack;
    } steps[] = {{kF9, "A"}, {kF9, "C"}, {kF11, "A"}, {kF11, "B"}};
    for (const Step& step : steps) {
        sim.pressHotkey(step.key);
        EXPECT_EQ(shownPack(), step.pack);
    }
    sim.holdHotkey(kF11, 6);  // held: switches once
    sim.releaseHotkey(kF11);
    EXPECT_EQ(shownPack(), "C");

    sim.click(model::kStartButton);  // released: the pack keys go with the rest
    EXPECT_FALSE(sim.heldByUs(kF9) || sim.heldByUs(kF11) || sim.heldByUs(kF3));
    EXPECT_FALSE(sim.followingForeground());
}

TEST_F(InGame, APackKeyThatCannotBeHeldIsNamedInTheTitle) {
    sim.holdElsewhere(kF11);
    load();
    EXPECT_EQ(sim.title(), std::string(texts::kKeysNotArmed) + texts::kNextPack + texts::kKey + " F11");
    sim.pressHotkey(kF9);
    EXPECT_EQ(shownPack(), "C");
    EXPECT_EQ(sim.title(), std::string(texts::kKeysNotArmed) + texts::kNextPack + texts::kKey + " F11");
}

TEST_F(InGame, PackKeysAreSetFromTheMenuLikeThePushToTalkKey) {
    place("jukebox.ini", "");
    load();
    EXPECT_EQ(checked(texts::kNextPack), std::vector<std::string>{texts::kNone});
    choose({texts::kNextPack, texts::kSetKey});
    EXPECT_EQ(sim.title(), texts::kPressNextPackKey);
    sim.typeKey(kF10);
    EXPECT_EQ(sim.title(), "");
    EXPECT_EQ(options::readSettings(sim).nextPack, kF10);
    EXPECT_EQ(checked(texts::kNextPack), std::vector<std::string>{"F10"});
    EXPECT_TRUE(sim.heldByUs(kF10));  // armed now, with the rest
    choose({texts::kPreviousPack, texts::kSetKey});
    EXPECT_EQ(sim.title(), texts::kPressPreviousPackKey);
    sim.typeKey(kF9);
    EXPECT_EQ(options::readSettings(sim).previousPack, kF9);
    sim.pressHotkey(kF9);
    EXPECT_EQ(shownPack(), "C");
    choose({texts::kNextPack, texts::kNone});
    EXPECT_FALSE(sim.heldByUs(kF10));
    EXPECT_EQ(bytes("jukebox.ini"), "[keys]\r\nnextPack=0\r\npreviousPack=120\r\n");
}

// In the overlay the names change, with the pack's name above them for two
// seconds, in the shape as well as on the screen.
TEST_F(InGame, InTheOverlayThePacksNameShowsAboveTheNamesAWhile) {
    load();
    sim.click(model::kGameButton);
    const auto above = [&] {
        const auto& shape = sim.windowShapes().back();
        return std::any_of(shape.begin(), shape.end(), [](const platform::Run& r) { return r.y < 20; });
    };
    EXPECT_FALSE(above());
    sim.pressHotkey(kF11);
    EXPECT_EQ(sim.text(platform::songLabel(1)), "row1.mp3");
    ASSERT_EQ(sim.windowLines().size(), 1u);
    EXPECT_EQ(sim.windowLines()[0].text, "B");
    EXPECT_EQ(sim.windowLines()[0].top, 0);
    EXPECT_EQ(sim.windowLines()[0].colour, platform::Colour::Yellow);
    EXPECT_TRUE(above());
    EXPECT_EQ(platform::keptRuns(sim.captureWindow(), 0xFF00FF), sim.windowShapes().back());
    sim.advanceClock(1900);
    EXPECT_TRUE(above());
    sim.pressHotkey(kF11);  // another switch shows its name two seconds afresh
    sim.advanceClock(1900);
    EXPECT_EQ(sim.windowLines()[0].text, "C");
    sim.advanceClock(200);
    EXPECT_TRUE(sim.windowLines().empty());
    EXPECT_FALSE(above());
    EXPECT_EQ(sim.text(platform::songLabel(1)), "row2.mp3");
}

TEST_F(InGame, AnElevatedGameIsToldOnceWhereTheUserLooksWithACue) {
    load();
    EXPECT_TRUE(sim.followingForeground());
    const std::string told = joined(texts::kElevatedGameLines);
    sim.focusWindow(Foreground{0x500, true, false});
    EXPECT_EQ(sim.title(), told);
    EXPECT_EQ(sim.cues(), 1);
    sim.focusWindow(Foreground{0x600, false, false});  // another program without trouble
    EXPECT_EQ(sim.title(), "");
    sim.focusWindow(Foreground{0x500, true, false});  // the same game again: told already
    EXPECT_EQ(sim.title(), "");
    EXPECT_EQ(sim.cues(), 1);
    sim.focusWindow(Foreground{0x700, true, false});  // another elevated game
    EXPECT_EQ(sim.title(), told);
    EXPECT_EQ(sim.cues(), 2);

    // In the overlay: the lines below the names, in yellow, in the shape too.
    sim.click(model::kGameButton);
    ASSERT_EQ(sim.windowLines().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(sim.windowLines()[i].text, texts::kElevatedGameLines[i]);
        EXPECT_EQ(sim.windowLines()[i].top, 280 + 20 * static_cast<int>(i));
        EXPECT_EQ(sim.windowLines()[i].colour, platform::Colour::Yellow);
    }
    EXPECT_EQ(platform::keptRuns(sim.captureWindow(), 0xFF00FF), sim.windowShapes().back());
    sim.focusWindow(Foreground{0x600, false, false});
    EXPECT_TRUE(sim.windowLines().empty());
}

TEST_F(InGame, AGameInExclusiveFullScreenIsToldOnceAndNothingWhileReleased) {
    load();
    sim.focusWindow(Foreground{0x500, false, true});
    EXPECT_EQ(sim.title(), joined(texts::kFullScreenGameLines));
    EXPECT_EQ(sim.cues(), 1);
    sim.click(model::kStartButton);  // released: the foreground is no longer followed, nothing stands
    EXPECT_EQ(sim.title(), "");
    EXPECT_FALSE(sim.followingForeground());
    sim.focusWindow(Foreground{0x800, true, true});
    EXPECT_EQ(sim.title(), "");
    EXPECT_EQ(sim.cues(), 1);
}

// Windows starts an elevated program in the system folder, whatever folder
// it is given (Wine honours the folder, so no end-to-end test can see this):
// the program starts itself by its full path, told which process to wait
// for, and only then does this one end.
TEST_F(InGame, RestartAsAdministratorStartsTheProgramByItsFullPathAndEndsOnlyOnceItStarted) {
    load();
    ASSERT_NE(item({texts::kRestartElevated}), nullptr);
    choose({texts::kRestartElevated});
    ASSERT_EQ(sim.startedPrograms().size(), 1u);
    EXPECT_TRUE(sim.startedPrograms()[0].elevated);
    EXPECT_EQ(sim.startedPrograms()[0].commandLine, "\"C:\\Games\\Tool\\player.exe\" /replace 4242");
    EXPECT_EQ(sim.startedPrograms()[0].workingDirectory, "C:\\Windows\\system32");
    EXPECT_FALSE(std::filesystem::exists(sim.hostPath("C:\\Games\\Tool\\Restart.bat")));
    EXPECT_EQ(sim.terminatedProcesses(), std::vector<unsigned>{platform::sim::SimSystem::kProcessId});
    EXPECT_TRUE(sim.messageBoxes().empty());
}

TEST_F(InGame, ADeclinedPromptChangesNothingAndAFailureIsTold) {
    load();
    sim.answerElevation(platform::Platform::ElevatedStart::Declined);
    choose({texts::kRestartElevated});
    EXPECT_TRUE(sim.terminatedProcesses().empty());
    EXPECT_TRUE(sim.messageBoxes().empty());
    EXPECT_EQ(sim.text(model::kStartButton), texts::kChangeHotkeys);
    sim.answerElevation(platform::Platform::ElevatedStart::Failed);
    choose({texts::kRestartElevated});
    EXPECT_TRUE(sim.terminatedProcesses().empty());
    ASSERT_EQ(sim.messageBoxes().size(), 1u);
    EXPECT_EQ(sim.messageBoxes()[0].text, texts::kElevatedNotStarted);
}

TEST_F(InGame, AnElevatedProgramHasNoElevatedRestart) {
    sim.runElevated(true);
    load();
    EXPECT_EQ(item({texts::kRestartElevated}), nullptr);
    EXPECT_NE(item({texts::kPressAgainStops}), nullptr);
}

TEST_F(InGame, ArmedRowsHandTheirSongsToThePlayerToGetReadyFor) {
    // Each time rows are armed, the player hears of their songs, so that it
    // may start what their formats need before the first press.
    load();
    ASSERT_FALSE(sim.songsPrepared().empty());
    EXPECT_EQ(sim.songsPrepared().back(), std::vector<std::string>{slots.row(1).songPath});
    const std::string a = slots.row(1).songPath;
    sim.pressHotkey(kF11);
    ASSERT_EQ(shownPack(), "B");
    EXPECT_EQ(sim.songsPrepared().back(), std::vector<std::string>{slots.row(1).songPath});
    EXPECT_NE(slots.row(1).songPath, a);
    // Released rows ask for nothing.
    const std::size_t asked = sim.songsPrepared().size();
    sim.click(model::kStartButton);
    EXPECT_EQ(sim.songsPrepared().size(), asked);
}

}  // namespace
