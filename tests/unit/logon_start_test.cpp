// 开机时启动: the Run value and the logon task as the system holds them,
// the elevated copy that registers the task for a program without rights,
// a declined prompt, and an entry left by a program that was moved.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "model/texts.h"
#include "options/logon_start.h"
#include "platform/program_entry.h"

namespace {

using platform::Platform;

// The name both the Run value and the logon task are stored under; runValue and task below look
// each up by it.
constexpr char kName[] = "HotkeyJukebox";
constexpr char kHere[] = "C:\\Games\\Tool\\player.exe";
// The Run value the program writes: the full path in double quotes, while the task holds kHere
// bare, as the tests below compare them.
const std::string kRunHere = std::string("\"") + kHere + "\"";

// Each test starts from a loaded window with player.exe placed at kHere; runValue and task give
// nullopt when the system holds no entry under kName, which the tests tell apart from an entry
// that is empty.
class LogonStart : public Options {
protected:
    void SetUp() override {
        Options::SetUp();
        place("player.exe", "MZ");
        // The copy the system starts elevated is this program, run from its entry.
        sim.runElevatedCopiesAs([](Platform& copy) { platform::runProgram(copy); });
        load();
    }
    // The entries under logon start that carry a check mark; every test here expects exactly one.
    std::vector<std::string> checks() { return checked(texts::kLogonStart); }
    void choose(const char* entry) { Options::choose({texts::kLogonStart, entry}); }
    std::optional<std::string> runValue() {
        const auto found = sim.runValues().find(kName);
        return found == sim.runValues().end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    std::optional<std::string> task() {
        const auto found = sim.logonTasks().find(kName);
        return found == sim.logonTasks().end() ? std::nullopt : std::optional<std::string>(found->second);
    }
};

TEST_F(LogonStart, TheCheckMarkShowsWhatTheSystemHoldsNotASetting) {
    struct Case {
        std::optional<std::string> run, task;
        const char* checked;
    };
    // The check follows the system's entries alone: a Run value pointing to another folder still
    // checks On, a task checks the elevated entry even when its contents read empty, and with both
    // present the task wins.
    const Case cases[] = {
        {std::nullopt, std::nullopt, texts::kNormalizeOff},
        {kRunHere, std::nullopt, texts::kLogonStartOn},
        {"\"D:\\Elsewhere\\player.exe\"", std::nullopt, texts::kLogonStartOn},
        {std::nullopt, std::string(kHere), texts::kLogonStartElevated},
        {std::nullopt, std::string(), texts::kLogonStartElevated},  // a task we may not read is there all the same
        {kRunHere, std::string(kHere), texts::kLogonStartElevated},
    };
    for (const Case& c : cases) {
        // Each case writes its entries with rights, as an elevated program could, then drops them
        // so the menu is read as the program without rights sees it; refusals are lifted first so
        // the writes land.
        sim.refuseLogonChanges(false);
        sim.runElevated(true);
        sim.setLogonRunValue(kName, c.run);
        sim.setLogonTask(kName, c.task);
        sim.runElevated(false);
        EXPECT_EQ(checks(), std::vector<std::string>{c.checked}) << c.run.value_or("-") << " " << c.task.value_or("-");
    }
    // Reading the state writes no setting: jukebox.ini never appears.
    EXPECT_FALSE(sim.fileExists("C:\\Games\\Tool\\jukebox.ini"));
}

TEST_F(LogonStart, OnWritesTheQuotedFullPathAndOffRemovesIt) {
    choose(texts::kLogonStartOn);
    EXPECT_EQ(runValue(), kRunHere);
    EXPECT_EQ(checks(), std::vector<std::string>{texts::kLogonStartOn});
    EXPECT_TRUE(sim.startedPrograms().empty());  // no prompt for the user's own Run value
    choose(texts::kNormalizeOff);
    EXPECT_EQ(runValue(), std::nullopt);
    EXPECT_EQ(checks(), std::vector<std::string>{texts::kNormalizeOff});
    EXPECT_TRUE(sim.messageBoxes().empty());
    EXPECT_FALSE(sim.fileExists("C:\\Games\\Tool\\jukebox.ini"));
}

TEST_F(LogonStart, WithoutRightsAnElevatedCopyRegistersTheTaskAndTheRunValueGoes) {
    choose(texts::kLogonStartOn);
    choose(texts::kLogonStartElevated);
    ASSERT_EQ(sim.startedPrograms().size(), 1u);
    EXPECT_TRUE(sim.startedPrograms()[0].elevated);
    // By its full path: Windows starts it in the system folder.
    EXPECT_EQ(sim.startedPrograms()[0].commandLine, kRunHere + " /logon-task register");
    // The task holds the bare path, unlike the quoted Run value, and the Run value is removed:
    // only one of the two entries stands after the switch.
    EXPECT_EQ(task(), std::string(kHere));
    EXPECT_EQ(runValue(), std::nullopt);
    EXPECT_EQ(checks(), std::vector<std::string>{texts::kLogonStartElevated});
    EXPECT_FALSE(sim.runsElevated());

    // Leaving it takes another copy: the task is no one else's to delete.
    choose(texts::kLogonStartOn);
    ASSERT_EQ(sim.startedPrograms().size(), 2u);
    EXPECT_EQ(sim.startedPrograms()[1].commandLine, kRunHere + " /logon-task delete");
    EXPECT_EQ(task(), std::nullopt);
    // Once the copy has deleted the task, going back to On puts the Run value back.
    EXPECT_EQ(runValue(), kRunHere);
    EXPECT_TRUE(sim.messageBoxes().empty());
}

// With rights already held, no copy is started for either step: the program registers and deletes
// the task itself.
TEST_F(LogonStart, AnElevatedProgramRegistersTheTaskItselfWithoutAPrompt) {
    sim.runElevated(true);
    choose(texts::kLogonStartElevated);
    EXPECT_TRUE(sim.startedPrograms().empty());
    EXPECT_EQ(task(), std::string(kHere));
    choose(texts::kNormalizeOff);
    EXPECT_EQ(task(), std::nullopt);
}

TEST_F(LogonStart, ADeclinedPromptChangesNothingAndSaysNothing) {
    choose(texts::kLogonStartOn);
    sim.answerElevation(Platform::ElevatedStart::Declined);
    choose(texts::kLogonStartElevated);
    EXPECT_EQ(task(), std::nullopt);
    EXPECT_EQ(runValue(), kRunHere);
    EXPECT_TRUE(sim.messageBoxes().empty());

    // Started lets the copy run and register the task; only then is a decline tried on the way
    // off.
    sim.answerElevation(Platform::ElevatedStart::Started);
    choose(texts::kLogonStartElevated);
    sim.answerElevation(Platform::ElevatedStart::Declined);
    choose(texts::kNormalizeOff);  // the task stays, and so does the choice
    EXPECT_EQ(task(), std::string(kHere));
    EXPECT_EQ(checks(), std::vector<std::string>{texts::kLogonStartElevated});
    EXPECT_TRUE(sim.messageBoxes().empty());
}

TEST_F(LogonStart, WhatTheSystemRefusesIsToldAndWhatWasThereStays) {
    choose(texts::kLogonStartOn);
    // The copy runs but registers nothing (the scheduler refused it): the task is read back, not assumed.
    sim.runElevatedCopiesAs([](Platform&) {});
    choose(texts::kLogonStartElevated);
    EXPECT_EQ(task(), std::nullopt);
    EXPECT_EQ(runValue(), kRunHere);
    // Only the task step failed, so one message; the Run value written before is untouched.
    ASSERT_EQ(sim.messageBoxes().size(), 1u);
    EXPECT_EQ(sim.messageBoxes()[0].text, texts::kLogonStartNotChanged);
    sim.refuseLogonChanges(true);  // the registry too
    choose(texts::kNormalizeOff);
    EXPECT_EQ(runValue(), kRunHere);
    // A refused registry removal adds a second message, one per refused choice, and the Run value
    // still reads kRunHere.
    EXPECT_EQ(sim.messageBoxes().size(), 2u);
}

TEST_F(LogonStart, TheCopysSwitchDoesItsJobAndEndsWithoutAWindow) {
    // A bare platform with rights and the switch on its command line: runProgram does the register
    // or delete and returns, so one platform runs both switches in turn.
    platform::sim::SimPlatform copy;
    copy.runElevated(true);
    copy.setCommandLineArguments("/logon-task register");
    platform::runProgram(copy);
    EXPECT_EQ(copy.logonTask(kName), std::string(kHere));
    EXPECT_TRUE(copy.openWindowMenu().empty());  // no window was made
    copy.setCommandLineArguments("/logon-task delete");
    platform::runProgram(copy);
    EXPECT_EQ(copy.logonTask(kName), std::nullopt);
}

TEST_F(LogonStart, AnEntryForAnotherFolderIsToldOnceAndPointedHereOnYes) {
    struct Case {
        std::optional<std::string> run, task;
        bool yes;
        bool asked;
        std::optional<std::string> runAfter, taskAfter;
    };
    const std::string old = "D:\\Old\\player.exe";
    // An old path followed by arguments is replaced by kRunHere alone; a path differing from kHere
    // only in case counts as here and is not asked about; an empty task is left as it is and
    // brings no question.
    const Case cases[] = {
        {"\"" + old + "\"", std::nullopt, true, true, kRunHere, std::nullopt},
        {"\"" + old + "\"", std::nullopt, false, true, "\"" + old + "\"", std::nullopt},
        {old + " /quiet", std::nullopt, true, true, kRunHere, std::nullopt},
        {std::nullopt, old, true, true, std::nullopt, std::string(kHere)},
        {std::nullopt, old, false, true, std::nullopt, old},
        {kRunHere, std::nullopt, true, false, kRunHere, std::nullopt},
        {"\"c:\\games\\TOOL\\Player.EXE\"", std::nullopt, true, false, "\"c:\\games\\TOOL\\Player.EXE\"", std::nullopt},
        {std::nullopt, std::string(), true, false, std::nullopt, std::string()},  // unreadable: nothing to say
        {std::nullopt, std::nullopt, true, false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case gets its own platform, so no entry, answer or message carries over; no window
        // is loaded, and offerLogonStartHere is called on its own.
        platform::sim::SimPlatform start;
        std::filesystem::create_directories(start.hostPath("C:\\Games\\Tool"));
        start.writeFile(kHere, "MZ");
        // Elevated copies run the program, as in the fixture; this platform itself is never made
        // elevated.
        start.runElevatedCopiesAs([](Platform& copy) { platform::runProgram(copy); });
        if (c.run) start.putRunValue(kName, *c.run);
        if (c.task) start.putLogonTask(kName, *c.task);
        // Set before the offer, so the answer is ready for the one question, when there is one.
        start.answerYesNo(c.yes);
        options::offerLogonStartHere(start);
        const std::string about = c.run.value_or("-") + " " + c.task.value_or("-");
        ASSERT_EQ(start.messageBoxes().size(), c.asked ? 1u : 0u) << about;
        if (c.asked) {
            // In each asked case the question's text holds the old path.
            EXPECT_NE(start.messageBoxes()[0].text.find(old), std::string::npos) << about;
        }
        EXPECT_EQ(start.logonRunValue(kName), c.runAfter) << about;
        EXPECT_EQ(start.logonTask(kName), c.taskAfter) << about;
    }
}

}  // namespace
