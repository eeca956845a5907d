// Hot keys pressed in another program play the rows' songs, as heard on the
// tests' sound system, which plays in real time.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cctype>

#include "tests/e2e/driver.h"
#include "tests/e2e/songs.h"
#include "tests/e2e/sound.h"
#include "tests/e2e/test_folder.h"

namespace {

using e2e::ToneRun;


// Starts the program with a pack whose row k is on F(k + 4) and sings songs[k - 1]
// (a name in the songs folder; empty for no song).
std::unique_ptr<e2e::Player> startWithSongs(const std::vector<std::string>& songs) {
    const std::string folder = e2e::testFolder();
    std::vector<std::string> paths;
    for (const auto& song : songs) paths.push_back(song.empty() ? "" : e2e::songsFolder() + song);
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("Test", paths));
    auto player = std::make_unique<e2e::Player>(folder);
    e2e::bringDesktopToFront();  // another program has the focus, as in a game
    return player;
}

class Sound : public ::testing::Test {
protected:
    // Rows 1 to 5 on F5 to F9: row1.mp3, row2.mp3, long3s.mp3, no song, a missing file.
    std::unique_ptr<e2e::Player> player_ =
        startWithSongs({"row1.mp3", "row2.mp3", "long3s.mp3", "", "missing.mp3"});
};

// Milliseconds of `frequency` heard once the song `first` has begun: a song
// that went on after it was cut off. The song begins with its first run of
// 100 ms or more: a single window where two other tones meet can read as it.
int heardAfter(const std::vector<ToneRun>& runs, int first, int frequency) {
    bool begun = false;
    int total = 0;
    for (const auto& run : runs) {
        begun |= run.frequency == first && run.milliseconds >= 100;
        if (begun && run.frequency == frequency) total += run.milliseconds;
    }
    return total;
}

TEST_F(Sound, ARowKeyPlaysItsSongOnceToTheEnd) {
    e2e::SoundCapture capture;
    e2e::pressKey(VK_F5);
    Sleep(2500);
    const auto runs = capture.runs();
    EXPECT_NEAR(capture.heard(300), 1000, 120) << e2e::describe(runs);
    EXPECT_EQ(capture.heard(400) + capture.heard(1000), 0) << e2e::describe(runs);
}

// The 3-second song (F7) is cut at the moment of the next press: the sinks
// play in real time, so it is heard for as long as the presses lie apart.
TEST_F(Sound, AnotherKeyCutsTheSongOffWhenItIsPressed) {
    for (DWORD apart : {300, 700, 1200}) {
        e2e::SoundCapture capture;
        e2e::pressKey(VK_F7);
        const DWORD first = GetTickCount();
        Sleep(apart);
        e2e::pressKey(VK_F6);
        const DWORD between = GetTickCount() - first;
        Sleep(1500);
        const auto runs = capture.runs();
        EXPECT_NEAR(capture.heard(1000), static_cast<int>(between), 60) << e2e::describe(runs);
        EXPECT_NEAR(capture.heard(400), 1000, 120) << e2e::describe(runs);
        EXPECT_LE(heardAfter(runs, 400, 1000), 0) << e2e::describe(runs);
    }
}

TEST_F(Sound, TheSameKeyAgainStartsTheSongOver) {
    e2e::SoundCapture capture;
    e2e::pressKey(VK_F7);
    ASSERT_TRUE(capture.waitUntilHeard(1000, 300));
    e2e::pressKey(VK_F7);
    Sleep(4000);
    // What was heard of the first press, then the whole song again from its beginning.
    const int heard = capture.heard(1000);
    EXPECT_GT(heard, 3250) << e2e::describe(capture.runs());
    EXPECT_LT(heard, 5900) << e2e::describe(capture.runs());
}

TEST_F(Sound, ARowWithoutSongOrWithAMissingFileSilencesTheSong) {
    for (WORD silencer : {WORD{VK_F8}, WORD{VK_F9}}) {
        e2e::SoundCapture capture;
        e2e::pressKey(VK_F7);
        ASSERT_TRUE(capture.waitUntilHeard(1000, 200));
        e2e::pressKey(silencer);
        Sleep(3500);
        EXPECT_LT(capture.heard(1000), 2000) << e2e::describe(capture.runs());  // the whole song: 3000
        EXPECT_TRUE(IsWindow(player_->window()));
    }
}

// 再按一次停止 chosen in the window menu: the playing row's key stops its
// song when pressed, and starts it again after.
TEST_F(Sound, WithPressAgainToStopTheSameKeyStopsTheSong) {
    player_->bringToFront();
    e2e::chooseFromWindowMenu(e2e::WindowMenuItem::PressAgainStops);
    EXPECT_EQ(e2e::readFile(player_->folder() + "jukebox.ini"), "[keys]\r\npressAgainStops=1\r\n");
    e2e::bringDesktopToFront();
    e2e::SoundCapture capture;
    e2e::pressKey(VK_F7);
    ASSERT_TRUE(capture.waitUntilHeard(1000, 100));
    const DWORD first = GetTickCount();
    Sleep(600);
    e2e::pressKey(VK_F7);
    const DWORD between = GetTickCount() - first;
    Sleep(1000);
    EXPECT_NEAR(capture.heard(1000), static_cast<int>(between) + 100, 80) << e2e::describe(capture.runs());
    e2e::SoundCapture again;
    e2e::pressKey(VK_F7);
    EXPECT_TRUE(again.waitUntilHeard(1000, 500)) << e2e::describe(again.runs());
}

TEST_F(Sound, ManyRapidPressesLeaveOnlyTheLastSong) {
    e2e::SoundCapture capture;
    for (int i = 0; i < 200; ++i) {
        e2e::pressKey(i % 2 ? VK_F5 : VK_F7);
        Sleep(10);
    }
    e2e::pressKey(VK_F6);
    Sleep(2500);
    const auto runs = capture.runs();
    EXPECT_NEAR(capture.heard(400), 1000, 150) << e2e::describe(runs);
    EXPECT_LE(heardAfter(runs, 400, 300) + heardAfter(runs, 400, 1000), 40) << e2e::describe(runs);
    EXPECT_TRUE(IsWindow(player_->window()));
}

}  // namespace

namespace {

TEST(SoundOfEveryKindOfFile, PlaysWhatHoldsFramesAndNothingElse) {
    // All sing 440 Hz; cbr.mp3 and the files made from it last two seconds.
    // notmp3.mp3 is a WAV under an MP3's name: it plays as what it holds.
    auto player = startWithSongs({"vbr.mp3", "bigtag.mp3", "junk.mp3", "id3v1.mp3", "truncated.mp3", "notmp3.mp3",
                                  "empty.mp3", "text.mp3"});
    struct Case {
        WORD key;
        int milliseconds, tolerance;
    } cases[] = {
        {VK_F5, 2000, 150}, {VK_F6, 2000, 150}, {VK_F7, 2000, 150}, {VK_F8, 2000, 150},
        {VK_F9, 47 * 26, 150},  // the whole frames of the first 20000 bytes
        {VK_F10, 2000, 150},    {VK_F11, 0, 0},        {VK_F12, 0, 0},
    };
    for (const auto& c : cases) {
        e2e::SoundCapture capture;
        e2e::pressKey(c.key);
        Sleep(static_cast<DWORD>(c.milliseconds + 800));
        EXPECT_NEAR(capture.heard(440), c.milliseconds, c.tolerance) << c.key << ": " << e2e::describe(capture.runs());
        EXPECT_TRUE(IsWindow(player->window()));
    }
}

TEST(SoundFromADoubleBytePath, PlaysASongWhoseNameHasA5CSecondByte) {
    // 歌\a淺.mp3: the second byte of 淺 is a backslash when read byte by byte.
    const std::string folder = e2e::freshFolder("double-byte-song");
    const std::string songFolder = folder + e2e::cp936("歌") + "\\";
    CreateDirectoryA(songFolder.c_str(), nullptr);
    const std::string song = songFolder + e2e::cp936("a淺.mp3");
    ASSERT_TRUE(CopyFileA((e2e::songsFolder() + "row3.mp3").c_str(), song.c_str(), FALSE));
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {song}));
    e2e::Player player(folder);
    EXPECT_EQ(player.text(platform::editBox(26)), e2e::cp936("a淺.mp3"));
    e2e::bringDesktopToFront();
    e2e::SoundCapture capture;
    e2e::pressKey(VK_F5);
    Sleep(1500);
    EXPECT_NEAR(capture.heard(500), 1000, 150) << e2e::describe(capture.runs());
}

TEST(SoundOfAnotherFormat, PlaysAtItsOwnPitchAndSpeedThroughTheOneDevice) {
    // 22.05 kHz mono and 8 kHz mono, 440 Hz for two seconds each, then a
    // 44.1 kHz stereo song: all go out at 44.1 kHz stereo.
    auto player = startWithSongs({"mpeg2.mp3", "mpeg25.mp3", "row1.mp3"});
    struct Case {
        WORD key;
        int frequency, milliseconds;
    } cases[] = {{VK_F5, 440, 2000}, {VK_F6, 440, 2000}, {VK_F7, 300, 1000}};
    for (const auto& c : cases) {
        e2e::SoundCapture capture;
        e2e::pressKey(c.key);
        Sleep(static_cast<DWORD>(c.milliseconds + 700));
        EXPECT_NEAR(capture.heard(c.frequency), c.milliseconds, 120) << c.key << ": " << e2e::describe(capture.runs());
    }
    EXPECT_FALSE(player->waitForExit(0));
}

struct ToneCase {
    WORD key;
    int frequency;
};

// Each key's song, 1.5 s of a tone, is heard for its length at its pitch,
// with no click at either end.
void expectEachPlaysAsATone(const std::vector<ToneCase>& cases) {
    for (const auto& c : cases) {
        e2e::SoundCapture capture;
        e2e::pressKey(c.key);
        Sleep(1500 + 700);
        const auto runs = capture.runs();
        // To the sample, the unit tests pin it; here the sound system's 20 ms
        // windows and its dropouts count too, as for every song.
        EXPECT_NEAR(capture.heard(c.frequency), 1500, 150) << c.key << ": " << e2e::describe(runs);
        // A click at either end would be heard as a window of some other
        // sound, once the tone has begun (before it, the last song may end).
        int other = 0;
        bool begun = false;
        for (const ToneRun& run : runs) {
            begun |= run.frequency == c.frequency;
            if (begun && run.frequency != 0 && run.frequency != c.frequency) other += run.milliseconds;
        }
        EXPECT_LE(other, 20) << c.key << ": " << e2e::describe(runs);
    }
}

TEST(SoundOfEveryFormat, PlaysEachForItsLengthAtItsPitchWithoutAClick) {
    // 1.5 s of 1000 Hz (800 Hz when mono), each format at either rate, width
    // and channel count; the file's name decides nothing.
    auto player = startWithSongs({"formats/tone-44100-2ch-16.flac", "formats/tone-48000-1ch-24.flac",
                                  "formats/tone-48000-2ch-24.wav", "formats/tone-float32.wav",
                                  "formats/renamed-flac.mp3"});
    expectEachPlaysAsATone({{VK_F5, 1000}, {VK_F6, 800}, {VK_F7, 1000}, {VK_F8, 1000}, {VK_F9, 1000}});
    EXPECT_FALSE(player->waitForExit(0));
}

TEST(SoundOfEveryFormat, M4aPlaysForItsLengthAtItsPitchWithoutAClick) {
    // AAC through the system's decoder; the encoder's delay and padding are
    // not heard (they would lengthen the tone by 23 ms and more).
    auto player = startWithSongs({"formats/tone-44100-2ch.m4a", "formats/tone-44100-1ch.m4a",
                                  "formats/tone-48000-2ch.m4a", "formats/tone-48000-1ch.m4a"});
    expectEachPlaysAsATone({{VK_F5, 1000}, {VK_F6, 800}, {VK_F7, 1000}, {VK_F8, 800}});
    EXPECT_FALSE(player->waitForExit(0));
}

TEST(SoundOfEveryFormat, BrokenM4aStaysQuietAndHoldsUpNoOtherKey) {
    // F5: row1.mp3 (300 Hz for a second). Then M4A files with no sound track
    // (video only, no track at all), cut before their index, of no bytes; and
    // one cut inside its sound (1000 Hz), which plays what it has until cut.
    auto player = startWithSongs({"row1.mp3", "formats/video-only.m4a", "formats/no-tracks.m4a",
                                  "formats/truncated.m4a", "formats/empty.m4a", "formats/truncated-indexed.m4a"});
    struct Case {
        WORD key;
        bool quiet;
    } cases[] = {{VK_F6, true}, {VK_F7, true}, {VK_F8, true}, {VK_F9, true}, {VK_F10, false}};
    for (const auto& c : cases) {
        e2e::SoundCapture capture;
        e2e::pressKey(c.key);
        Sleep(100);
        e2e::pressKey(VK_F5);
        Sleep(1000 + 900);
        const auto runs = capture.runs();
        EXPECT_NEAR(capture.heard(300), 1000, 150) << c.key << ": " << e2e::describe(runs);
        if (c.quiet) {
            EXPECT_LE(capture.heard(1000), 20) << c.key << ": " << e2e::describe(runs);
        }
        EXPECT_TRUE(IsWindow(player->window()));
    }
    EXPECT_FALSE(player->waitForExit(0));
}

// Whether the process has loaded a module whose name holds `part` (lower case).
bool loaded(DWORD process, const std::string& part) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process);
    EXPECT_NE(snapshot, INVALID_HANDLE_VALUE);
    MODULEENTRY32 entry{};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Module32First(snapshot, &entry); more && !found; more = Module32Next(snapshot, &entry)) {
        std::string name = entry.szModule;
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        found = name.find(part) != std::string::npos;
    }
    CloseHandle(snapshot);
    return found;
}

TEST(SoundOfEveryFormat, MediaFoundationIsLoadedOnlyForAPackThatHoldsAnM4a) {
    // A user who plays no M4A pays nothing for it: neither Media Foundation
    // nor, under Wine, GStreamer.
    {
        auto player = startWithSongs({"row1.mp3", "formats/tone-44100-2ch-16.flac"});
        e2e::SoundCapture capture;
        e2e::pressKey(VK_F5);
        ASSERT_TRUE(capture.waitUntilHeard(300, 300));
        e2e::pressKey(VK_F6);
        ASSERT_TRUE(capture.waitUntilHeard(1000, 300));
        for (const char* module : {"mfplat", "mfreadwrite", "winegstreamer"})
            EXPECT_FALSE(loaded(player->processId(), module)) << module;
        player->close();
        ASSERT_TRUE(player->waitForExit());
    }
    // A pack with one gets it ready as soon as its rows are armed, before any press.
    auto player = startWithSongs({"row1.mp3", "formats/tone-44100-2ch.m4a"});
    const DWORD start = GetTickCount();
    while (!loaded(player->processId(), "mfplat") && GetTickCount() - start < 5000) Sleep(50);
    EXPECT_TRUE(loaded(player->processId(), "mfplat"));
    e2e::SoundCapture capture;
    e2e::pressKey(VK_F6);
    EXPECT_TRUE(capture.waitUntilHeard(1000, 300));
    EXPECT_FALSE(player->waitForExit(0));
}

TEST(SoundOfEveryFormat, AKeyPressedWhileAnM4aOpensPlaysInstead) {
    // An M4A takes the system a while to open, longest the first of a run
    // (under Wine, GStreamer is loaded then; this one's name does not say
    // M4A, so nothing gets ready for it when it is armed): another key
    // meanwhile plays its song whole, and the M4A is not heard after it
    // (before it, only for as long as the presses lie apart).
    const std::string folder = e2e::testFolder();
    const std::string unnamed = folder + "tone-of-no-known-ending.song";
    ASSERT_TRUE(CopyFileA((e2e::songsFolder() + "formats/tone-44100-2ch.m4a").c_str(), unnamed.c_str(), FALSE));
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("Test", {e2e::songsFolder() + "row1.mp3", unnamed}));
    auto player = std::make_unique<e2e::Player>(folder);
    e2e::bringDesktopToFront();
    for (DWORD apart : {0, 20, 60}) {
        e2e::SoundCapture capture;
        e2e::pressKey(VK_F6);
        Sleep(apart);
        e2e::pressKey(VK_F5);
        EXPECT_TRUE(capture.waitUntilHeard(300, 900, 3000)) << apart;
        Sleep(300);
        const auto runs = capture.runs();
        EXPECT_NEAR(capture.heard(300), 1000, 120) << apart << ": " << e2e::describe(runs);
        EXPECT_LE(capture.heard(1000), static_cast<int>(apart) + 40) << apart << ": " << e2e::describe(runs);
        EXPECT_LE(heardAfter(runs, 300, 1000), 0) << apart << ": " << e2e::describe(runs);
    }
    EXPECT_FALSE(player->waitForExit(0));
}

}  // namespace
