/*
 * Checks restarting through a batch file written beside the executable. restartProgram writes
 * Restart.bat, starts the command interpreter on it in the run directory and then terminates its
 * own process. Its Restart value names the step that stopped it. The fixture places a stub
 * executable before each test, and batch() reads the written file back as raw bytes. Other tests
 * cover percent doubling in the batch text, endProcess, and the elevated restart that passes
 * "/replace" with a process id. They also cover awaitReplacedProcess, which parses that argument
 * in the new process.
 */
#include "restart/self_restart.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sim/sim_platform.h"

namespace {

using platform::sim::SimPlatform;

const std::string kSeconds = "\xc3\xeb\xca\xfd";  // 秒数

// Lines end in CRLF, except the last, which has none. The ping sends count echo requests as a
// delay. start gets an empty quoted title, so the quoted name is taken as the program. The batch
// then deletes itself.
std::string expectedBatch(const std::string& name, const std::string& count) {
    return "@echo off \r\n@ping 127.0.0.1 -n " + count + " >nul\r\nstart \"\" \"" + name + "\"\r\ndel Restart.bat";
}

class Restart : public ::testing::Test {
protected:
    // The default module puts the run directory at C:\Games\Tool; derived fixtures pass other
    // paths.
    explicit Restart(const std::string& module = "C:\\Games\\Tool\\player.exe") : sim(module) {}
    void SetUp() override { placeExecutable(); }
    // Writes a two-byte file where the executable should be, so restartProgram finds it.
    // RestartWithoutExecutable has no such file and expects nothing to happen.
    void placeExecutable() {
        const std::filesystem::path exe = sim.hostPath(sim.runDirectory() + "\\" + sim.executableName());
        std::filesystem::create_directories(exe.parent_path());
        std::ofstream(exe) << "MZ";
    }
    // Binary mode keeps the CRLF pairs intact for byte comparison. A missing file reads as an
    // empty string.
    std::string batch() {
        std::ifstream in(sim.hostPath(sim.runDirectory() + "\\Restart.bat"), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    SimPlatform sim;
};

TEST_F(Restart, WritesTheBatchStartsItHiddenAndEndsThisProcess) {
    EXPECT_EQ(restart::restartProgram(sim), restart::Restart::Ended);
    EXPECT_EQ(batch(), expectedBatch("player.exe", "2"));
    EXPECT_EQ(batch().size(), 77u);
    ASSERT_EQ(sim.startedPrograms().size(), 1u);
    // The interpreter by its full path, the batch by its bare name in the run directory.
    EXPECT_EQ(sim.startedPrograms()[0].commandLine, "\"C:\\Windows\\system32\\cmd.exe\" /c Restart.bat");
    // Unlike runDirectory(), the working directory ends in a backslash.
    EXPECT_EQ(sim.startedPrograms()[0].workingDirectory, "C:\\Games\\Tool\\");
    EXPECT_EQ(sim.terminatedProcesses(), std::vector<unsigned>{SimPlatform::kProcessId});
}

// No delay, or one below one, becomes 2; other values are used as given, so -3 gives "2" and 1
// gives "1". Each run rewrites Restart.bat, so batch() sees only the latest one.
TEST_F(Restart, TheDelayBelowOneIsTwo) {
    struct Case {
        std::optional<int> delay;
        std::string count;
    } cases[] = {{std::nullopt, "2"}, {0, "2"}, {-3, "2"}, {1, "1"}, {5, "5"}, {12, "12"}};
    for (const auto& c : cases) {
        restart::restartProgram(sim, c.delay);
        EXPECT_EQ(batch(), expectedBatch("player.exe", c.count));  // replaced, never appended
    }
}

// With a short name registered, the batch starts PLAYER~1.EXE. shortPathOf returns its input
// unchanged when the sim has no short name for it.
TEST_F(Restart, UsesTheShortNameAndFallsBackToTheName) {
    sim.setShortName("C:\\Games\\Tool\\player.exe", "C:\\Games\\Tool\\PLAYER~1.EXE");
    restart::restartProgram(sim);
    EXPECT_EQ(batch(), expectedBatch("PLAYER~1.EXE", "2"));
    EXPECT_EQ(restart::shortPathOf(sim, "C:\\nowhere.exe"), "C:\\nowhere.exe");
}

// The open dialog moves the current directory to D:\Music. The batch still names only the
// executable and is written and started from the run directory.
TEST_F(Restart, FindsTheExecutableInTheRunDirectoryWhereverTheCurrentDirectoryIs) {
    const std::filesystem::path song = sim.hostPath("D:\\Music\\a.mp3");
    std::filesystem::create_directories(song.parent_path());
    std::ofstream(song) << "ID3";
    sim.answerDialog("D:\\Music\\a.mp3");
    sim.showOpenDialog(platform::fileDialog(1));
    ASSERT_EQ(sim.currentDirectory(), "D:\\Music");
    restart::restartProgram(sim);
    EXPECT_EQ(batch(), expectedBatch("player.exe", "2"));
    EXPECT_EQ(sim.startedPrograms().size(), 1u);
}

// A write refused by the sim and a directory occupying the batch's name both give NotWritten.
// Nothing is started or terminated either way.
TEST_F(Restart, OnlyABatchWrittenAndStartedEndsTheProcess) {
    sim.refuseWrites(true);  // a folder without write access
    EXPECT_EQ(restart::restartProgram(sim), restart::Restart::NotWritten);
    EXPECT_TRUE(sim.startedPrograms().empty());
    EXPECT_TRUE(sim.terminatedProcesses().empty());
    sim.refuseWrites(false);
    // A folder named Restart.bat in the way.
    std::filesystem::create_directory(sim.hostPath("C:\\Games\\Tool\\Restart.bat"));
    EXPECT_EQ(restart::restartProgram(sim), restart::Restart::NotWritten);
    EXPECT_TRUE(sim.terminatedProcesses().empty());
}

// A plain TEST, so no executable is placed: no batch, no start, no termination.
TEST(RestartWithoutExecutable, DoesNothingAtAll) {
    SimPlatform sim;
    restart::restartProgram(sim);
    EXPECT_FALSE(std::filesystem::exists(sim.hostPath("C:\\Games\\Tool\\Restart.bat")));
    EXPECT_TRUE(sim.startedPrograms().empty());
    EXPECT_TRUE(sim.terminatedProcesses().empty());
}

class RestartFromADriveRoot : public Restart {
protected:
    RestartFromADriveRoot() : Restart("E:\\player.exe") {}
};

// A song chosen from E:\\music moves the current folder there; the restart
// still runs the batch beside the program, in E:\\.
TEST_F(RestartFromADriveRoot, RunsTheBatchInTheRootWhereverASongWasChosen) {
    const std::string song = "E:\\music\\song.mp3";
    std::filesystem::create_directories(std::filesystem::path(sim.hostPath(song)).parent_path());
    std::ofstream(sim.hostPath(song)) << "ID3";
    sim.answerDialog(song);
    ASSERT_TRUE(sim.showOpenDialog(platform::ControlId{platform::ControlKind::FileDialog, 1}));
    EXPECT_EQ(restart::restartProgram(sim), restart::Restart::Ended);
    ASSERT_EQ(sim.startedPrograms().size(), 1u);
    // For a drive root, the working directory is the drive and its backslash, not the song's
    // folder.
    EXPECT_EQ(sim.startedPrograms()[0].workingDirectory, "E:\\");
}

class RestartFromAFolderWithBlanks : public Restart {
protected:
    RestartFromAFolderWithBlanks() : Restart("C:\\Program Files\\Juke Box\\player.exe") {}
};

// Folder names with blanks appear only as the working directory. The command line names the batch
// bare and stays the same as for any folder.
TEST_F(RestartFromAFolderWithBlanks, NoFolderNameReachesTheCommandLine) {
    restart::restartProgram(sim);
    ASSERT_EQ(sim.startedPrograms().size(), 1u);
    EXPECT_EQ(sim.startedPrograms()[0].commandLine, "\"C:\\Windows\\system32\\cmd.exe\" /c Restart.bat");
    EXPECT_EQ(sim.startedPrograms()[0].workingDirectory, "C:\\Program Files\\Juke Box\\");
    EXPECT_EQ(batch(), expectedBatch("player.exe", "2"));
}

// The command interpreter expands %...% in a batch's lines: a % in the name is doubled.
TEST(RestartBatch, DoublesEveryPercentOfTheNameAndOnlyThose) {
    struct Case {
        std::string name, inBatch;
    } cases[] = {
        {"player.exe", "player.exe"},
        {"100%.exe", "100%%.exe"},
        {"a%OS%.exe", "a%%OS%%.exe"},
        {"\x9c\x5c%.exe", "\x9c\x5c%%.exe"},  // 淺%: the 5C is no backslash, the % is one
    };
    // restartBatch takes the name and the count and returns the text. Every % in the name is
    // doubled, so "a%OS%.exe" becomes "a%%OS%%.exe" and the interpreter does not expand %OS%.
    for (const auto& c : cases) EXPECT_EQ(restart::restartBatch(c.name, 2), expectedBatch(c.inBatch, "2")) << c.name;
}

class RestartNamedSeconds : public Restart {
protected:
    // The executable name embeds the kSeconds bytes. The test expects them copied whole into the
    // start line while the count still lands in the ping line.
    RestartNamedSeconds() : Restart("C:\\Games\\Tool\\a" + kSeconds + ".exe") {}
};

TEST_F(RestartNamedSeconds, KeepsTheNameWholeAndStillCountsInLineTwo) {
    restart::restartProgram(sim, 3);
    EXPECT_EQ(batch(), expectedBatch("a" + kSeconds + ".exe", "3"));
}

TEST(RestartBatch, ReplacesEachPlaceholderOnce) {
    // Angle-bracketed bytes in the name come through unchanged, and the count is filled in once.
    EXPECT_EQ(restart::restartBatch("x<\xce\xc4\xbc\xfe\xc3\xfb>.exe", 2),
              expectedBatch("x<\xce\xc4\xbc\xfe\xc3\xfb>.exe", "2"));
}

// With no id, endProcess ends the current process and returns true; for id 7 it returns false. The
// sim records both terminations in call order.
TEST(EndProcess, EndsTheNamedOrTheCurrentProcess) {
    SimPlatform sim;
    EXPECT_TRUE(restart::endProcess(sim));
    EXPECT_FALSE(restart::endProcess(sim, 7u));
    EXPECT_EQ(sim.terminatedProcesses(), (std::vector<unsigned>{SimPlatform::kProcessId, 7u}));
}

// Nothing in the elevated start depends on a working directory: Windows
// gives an elevated program the system folder, whatever it was given.
TEST(ElevatedRestart, StartsTheProgramByItsFullPathFromAnyFolder) {
    // Four modules: plain, drive root, blanks with a percent, and a two-byte folder. Each gets a
    // fresh sim and stub executable and is started by its quoted full path with "/replace 4242",
    // in the system folder.
    for (const std::string module :
         {"C:\\Games\\Tool\\player.exe", "E:\\player.exe", "C:\\Program Files\\Juke Box\\100%.exe",
          "D:\\\xb5\xe3\xb8\xe8\xbb\xfa\\\xb5\xe3\xb8\xe8.exe"}) {  // D:\点歌机\点歌.exe
        SimPlatform sim(module);
        std::filesystem::create_directories(std::filesystem::path(sim.hostPath(module)).parent_path());
        std::ofstream(sim.hostPath(module)) << "MZ";
        EXPECT_EQ(restart::restartElevated(sim), restart::Restart::Ended) << module;
        ASSERT_EQ(sim.startedPrograms().size(), 1u) << module;
        EXPECT_EQ(sim.startedPrograms()[0].commandLine, "\"" + module + "\" /replace 4242");
        EXPECT_EQ(sim.startedPrograms()[0].workingDirectory, SimPlatform::kSystemFolder);
        EXPECT_EQ(sim.terminatedProcesses(), std::vector<unsigned>{SimPlatform::kProcessId});
    }
    // Without the executable on disk, the result is NoExecutable, and nothing is started or ended.
    SimPlatform missing("C:\\Gone\\player.exe");
    EXPECT_EQ(restart::restartElevated(missing), restart::Restart::NoExecutable);
    EXPECT_TRUE(missing.startedPrograms().empty() && missing.terminatedProcesses().empty());
}

// The new program waits for the old one's end (which frees the hot keys)
// only when told so, exactly.
TEST(ElevatedRestart, TheNewProgramWaitsForTheProcessItReplaces) {
    // A wait happens only for "/replace" followed by a decimal number that fits 32 unsigned bits,
    // so 4294967295 is accepted. 4294967296 overflows and is refused, as are a missing number, a
    // trailing blank, non-digits, a minus sign and unrelated arguments.
    struct Case {
        const char* arguments;
        unsigned waitedFor;  // 0: no wait
    } cases[] = {
        {"/replace 4242", 4242}, {"/replace 4294967295", 4294967295u}, {"", 0}, {"/replace", 0},
        {"/replace ", 0},        {"/replace 12x", 0},                  {"/replace -4", 0},
        {"/replace 4294967296", 0}, {"song.mp3", 0},
    };
    for (const Case& c : cases) {
        SimPlatform sim;
        sim.setCommandLineArguments(c.arguments);
        restart::awaitReplacedProcess(sim);
        if (c.waitedFor == 0) {
            EXPECT_TRUE(sim.processWaits().empty()) << c.arguments;
        } else {
            ASSERT_EQ(sim.processWaits().size(), 1u) << c.arguments;
            EXPECT_EQ(sim.processWaits()[0].first, c.waitedFor);
            // The second member of each recorded wait is its time limit, which must be positive.
            EXPECT_GT(sim.processWaits()[0].second, 0);
        }
    }
}

}  // namespace
