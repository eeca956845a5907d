// The microphone through the jukebox into the voice output, on the real
// program: a tone fed into the "Microphone" sink (Wine hears its monitor as a
// microphone) arrives in the cable mixed with the songs, never on the user's
// own device, lowered or muted while a song plays as chosen, and comes back
// after the microphone was pulled out and plugged in again; nothing it
// captures waits while the voice output is away; a microphone that hears the
// voice output is refused, or muted when found later.
#include <gtest/gtest.h>

#include "tests/e2e/driver.h"
#include "tests/e2e/songs.h"
#include "tests/e2e/sound.h"
#include "tests/e2e/test_folder.h"

namespace {

constexpr int kVoice = 500;   // the tone fed into the microphone
constexpr int kSong = 1000;   // long3s.mp3, three seconds on F5

std::string jukeboxIni(int whileSong) {
    return "[sound]\r\nvoice=" + std::string(e2e::kCable) + "\r\nvoiceId=" + e2e::deviceId(e2e::kCable) +
           "\r\nmicrophone=" + e2e::kMicrophone + "\r\nmicWhileSong=" + std::to_string(whileSong) + "\r\n";
}

std::unique_ptr<e2e::Player> startPlayer(int whileSong) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + "long3s.mp3"}));
    e2e::writeFile(folder + "jukebox.ini", jukeboxIni(whileSong));
    auto player = std::make_unique<e2e::Player>(folder);
    e2e::bringDesktopToFront();
    return player;
}

TEST(Microphone, ArrivesInTheCableSoonNeverOnTheUsersDeviceAndMixesWithTheSong) {
    auto player = startPlayer(0);
    Sleep(500);
    e2e::SoundCapture microphone("JUKEBOX_MIC_FILE"), cable("JUKEBOX_CABLE_FILE"), speakers;
    e2e::feedMicrophone(kVoice, 8);
    ASSERT_TRUE(cable.waitUntilHeard(kVoice, 500, 5000)) << e2e::describe(cable.runs());
    // The delay from the microphone to the cable, both recorded from the same moment.
    const int delay = cable.onset(kVoice) - microphone.onset(kVoice);
    EXPECT_GE(delay, 0);
    // Soon: not the 0.6 s and more of Windows' "Listen to this device" (the
    // figure itself is scripts/bench.sh's, measured against a passthrough).
    EXPECT_LE(delay, 200);
    e2e::pressKey(VK_F5);
    Sleep(3500);
    const int songAt = cable.onset(kSong);
    ASSERT_GE(songAt, 0) << e2e::describe(cable.runs());  // -1: never heard; 0: from the first window on
    Sleep(1000);  // the voice alone again after the song, over a second
    const double voiceAlone = cable.level(kVoice, songAt + 3300, songAt + 4300);
    EXPECT_GT(voiceAlone, 6000) << "song at " << songAt << " ms; " << e2e::describe(cable.runs());
    EXPECT_NEAR(cable.level(kVoice, songAt + 300, songAt + 2500), voiceAlone, voiceAlone * 0.2);  // mixed, as it is
    EXPECT_GT(cable.level(kSong, songAt + 300, songAt + 2500), 8000) << e2e::describe(cable.runs());
    EXPECT_EQ(speakers.heard(kVoice), 0) << e2e::describe(speakers.runs());  // no echo path
    EXPECT_GT(speakers.heard(kSong), 2500);
    EXPECT_EQ(e2e::messageBoxText(player->processId(), 100), "") << "a real microphone taken for a loop";
}

TEST(Microphone, WhileASongPlaysItIsLoweredOrMutedAsChosen) {
    struct Case {
        int whileSong;
        double ratio;  // of the voice's level while the song plays to its level alone
    } cases[] = {{1, 0.25}, {2, 0.0}};
    for (const Case& c : cases) {
        auto player = startPlayer(c.whileSong);
        Sleep(500);
        e2e::SoundCapture cable("JUKEBOX_CABLE_FILE");
        e2e::feedMicrophone(kVoice, 7);
        ASSERT_TRUE(cable.waitUntilHeard(kVoice, 500, 5000)) << e2e::describe(cable.runs());
        e2e::pressKey(VK_F5);
        Sleep(4000);
        const int songAt = cable.onset(kSong);
        ASSERT_GT(songAt, 0);
        // The voice as it is after the song, over a second (the sound system drops a little now and then).
        const double after = cable.level(kVoice, songAt + 3300, songAt + 4300);
        const double during = cable.level(kVoice, songAt + 300, songAt + 2500);
        EXPECT_GT(after, 6000) << c.whileSong;
        EXPECT_NEAR(during / after, c.ratio, 0.06) << c.whileSong << ": song at " << songAt << " ms; " << e2e::describe(cable.runs());
    }
}

TEST(Microphone, PulledOutTheSongsGoOnAndPluggedInItIsTakenUpAgain) {
    auto player = startPlayer(0);
    Sleep(500);
    e2e::changeSoundSystem(e2e::SoundChange::Unplug, "mic");
    Sleep(1500);
    {
        e2e::SoundCapture cable("JUKEBOX_CABLE_FILE");
        e2e::pressKey(VK_F5);
        EXPECT_TRUE(cable.waitUntilHeard(kSong, 1500, 5000)) << e2e::describe(cable.runs());
    }
    e2e::changeSoundSystem(e2e::SoundChange::Plug, "mic");
    Sleep(2500);  // looked for once a second
    e2e::SoundCapture cable("JUKEBOX_CABLE_FILE");
    e2e::feedMicrophone(kVoice, 4);
    EXPECT_TRUE(cable.waitUntilHeard(kVoice, 1000, 6000)) << e2e::describe(cable.runs());
}

// The voice output pulled out and plugged in again and again while the
// microphone hears a steady tone (fan noise, the game): what the microphone
// said meanwhile is dropped, not queued, so after the last return the tone
// stops in the cable as soon as in the microphone, and the next one comes
// with the usual delay.
TEST(Microphone, TheVoiceOutputsChurnLeavesNoBacklog) {
    constexpr int kNext = 700;
    auto player = startPlayer(0);
    Sleep(500);
    e2e::feedMicrophone(kVoice, 30);
    {
        e2e::SoundCapture cable("JUKEBOX_CABLE_FILE");
        ASSERT_TRUE(cable.waitUntilHeard(kVoice, 500, 5000)) << e2e::describe(cable.runs());
    }
    for (int cycle = 0; cycle < 12; ++cycle) {
        e2e::changeSoundSystem(e2e::SoundChange::Unplug, "cable");
        Sleep(400);
        e2e::changeSoundSystem(e2e::SoundChange::Plug, "cable");
        Sleep(400);
    }
    Sleep(2500);  // looked for once a second
    e2e::SoundCapture microphone("JUKEBOX_MIC_FILE"), cable("JUKEBOX_CABLE_FILE");
    e2e::feedMicrophone(kNext, 3);  // in place of the steady tone
    ASSERT_TRUE(cable.waitUntilHeard(kNext, 1000, 8000)) << e2e::describe(cable.runs());
    const int delay = cable.onset(kNext) - microphone.onset(kNext);
    EXPECT_GE(delay, 0);
    EXPECT_LE(delay, 200) << e2e::describe(cable.runs());
    // The steady tone goes on in the cable no longer than in the microphone, give or take the delay.
    EXPECT_LE(cable.heard(kVoice), microphone.heard(kVoice) + 200)
        << e2e::describe(microphone.runs()) << "/ " << e2e::describe(cable.runs());
}

// The voice output's own other end chosen as the microphone (a mistake of
// the cable's setup): the voice check's tone finds that it hears the voice
// output, so it is refused, the message says why, and the microphone chosen
// before stays. A real microphone is taken without a word.
TEST(Microphone, OneThatHearsTheVoiceOutputIsRefusedWhenChosen) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + "long3s.mp3"}));
    e2e::writeFile(folder + "jukebox.ini",
                   "[sound]\r\nvoice=" + std::string(e2e::kCable) + "\r\nvoiceId=" + e2e::deviceId(e2e::kCable) + "\r\n");
    e2e::Player player(folder);
    e2e::chooseFromWindowMenu(e2e::WindowMenuItem::Microphone, e2e::inputEntry(e2e::kMicrophone));
    EXPECT_EQ(e2e::messageBoxText(player.processId(), 2500), "");  // the check's tone, heard for
    const std::string taken = std::string("microphone=") + e2e::kMicrophone + "\r\n";
    EXPECT_NE(e2e::readFile(folder + "jukebox.ini").find(taken), std::string::npos) << e2e::readFile(folder + "jukebox.ini");
    const int monitor = e2e::inputEntry(std::string("Monitor of ") + e2e::kCable);
    ASSERT_GT(monitor, 0);
    e2e::chooseFromWindowMenu(e2e::WindowMenuItem::Microphone, monitor);
    const std::string message = e2e::messageBoxText(player.processId(), 5000);
    EXPECT_NE(message.find(e2e::cp936("这个麦克风听得到语音输出")), std::string::npos) << message;
    e2e::closeMessageBox(player.processId());
    EXPECT_NE(e2e::readFile(folder + "jukebox.ini").find(taken), std::string::npos) << e2e::readFile(folder + "jukebox.ini");
}

// The same loop made behind the program's back (jukebox.ini names the
// cable's other end): the first song shows it; the microphone is muted
// within a second, the user told once, and nothing goes round afterwards.
TEST(Microphone, ALoopFoundLaterIsMutedAndToldOnce) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + "long3s.mp3"}));
    e2e::writeFile(folder + "jukebox.ini", "[sound]\r\nvoice=" + std::string(e2e::kCable) + "\r\nvoiceId=" +
                                               e2e::deviceId(e2e::kCable) + "\r\nmicrophone=Monitor of " +
                                               e2e::kCable + "\r\n");
    e2e::Player player(folder);
    Sleep(1500);
    e2e::SoundCapture cable("JUKEBOX_CABLE_FILE");
    const DWORD pressed = GetTickCount();
    e2e::pressKey(VK_F5);
    const std::string message = e2e::messageBoxText(player.processId(), 4000);
    const DWORD told = GetTickCount() - pressed;
    EXPECT_NE(message.find(e2e::cp936("麦克风听到了语音输出的声音")), std::string::npos) << message;
    EXPECT_LT(told, 1500u);
    e2e::closeMessageBox(player.processId());
    Sleep(5000);  // the song is over
    const int songAt = cable.onset(kSong);
    ASSERT_GE(songAt, 0) << e2e::describe(cable.runs());  // -1: never heard; 0: from the first window on
    EXPECT_LT(cable.level(kSong, songAt + 4000, songAt + 6000), 100) << e2e::describe(cable.runs());
    EXPECT_EQ(e2e::messageBoxText(player.processId(), 100), "");
}

// 测试语音 with the voice output on the cable: the tone arrives on the
// cable's other end, which the message names, and the user hears nothing.
TEST(CheckVoice, FindsTheCablesOtherEndAndPlaysNothingOnTheUsersDevice) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + "long3s.mp3"}));
    e2e::writeFile(folder + "jukebox.ini", "[sound]\r\nvoice=" + std::string(e2e::kCable) + "\r\nvoiceId=" +
                                               e2e::deviceId(e2e::kCable) + "\r\npushToTalk=120\r\n");
    e2e::Player player(folder);
    e2e::SoundCapture speakers, cable("JUKEBOX_CABLE_FILE");
    const DWORD asked = GetTickCount();
    e2e::chooseFromWindowMenu(e2e::WindowMenuItem::CheckVoice);
    const std::string message = e2e::messageBoxText(player.processId(), 5000);
    const DWORD took = GetTickCount() - asked;
    EXPECT_NE(message.find(e2e::cp936("测试音从语音输出传到了这个输入设备：") + "\r\nMonitor of " + e2e::kCable),
              std::string::npos)
        << message;
    EXPECT_NE(message.find(e2e::cp936("按住说话键：F9")), std::string::npos) << message;
    EXPECT_LT(took, 2000u + 1000u) << "the check, and the menu's own second";
    e2e::closeMessageBox(player.processId());
    EXPECT_GT(cable.level(1750, 0, static_cast<int>(took)), 1000);
    EXPECT_LT(speakers.level(1750, 0, static_cast<int>(took)), 100);
}

// Without a voice output there is nothing to test: the message says what to choose first.
TEST(CheckVoice, WithoutAVoiceOutputSaysToChooseOne) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + "long3s.mp3"}));
    e2e::Player player(folder);
    e2e::chooseFromWindowMenu(e2e::WindowMenuItem::CheckVoice);
    EXPECT_NE(e2e::messageBoxText(player.processId(), 5000).find(e2e::cp936("请先在窗口菜单的“语音输出”里选")),
              std::string::npos);
    e2e::closeMessageBox(player.processId());
}

}  // namespace
