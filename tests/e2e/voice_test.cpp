// Into the voice chat: a chosen output device, a second output at its own
// volume, and the push-to-talk key, on the real program, with devices that
// come and go. The sound system lists "PulseAudio" (its default), then
// "Speakers" (the default sink), "Headset" and "CABLE Input (VB-Audio
// Virtual Cable)", a name longer than waveOut's 31 characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/e2e/driver.h"
#include "tests/e2e/songs.h"
#include "tests/e2e/sound.h"
#include "tests/e2e/test_folder.h"

namespace {

using e2e::keyDown;
using e2e::SoundChange;
using e2e::WindowMenuItem;

constexpr WORD kPushToTalk = VK_F20;

// Row k on F(k + 4): a 1-second 300 Hz song, the 3-second 1000 Hz song, no
// song, a missing file, 8 seconds of 440 Hz.
std::unique_ptr<e2e::Player> startPlayer(const std::string& folder, const std::string& jukeboxIni = "") {
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + "row1.mp3",
                                                             e2e::songsFolder() + "long3s.mp3", "",
                                                             e2e::songsFolder() + "missing.mp3",
                                                             e2e::songsFolder() + "tone8s.mp3"}));
    if (!jukeboxIni.empty()) e2e::writeFile(folder + "jukebox.ini", jukeboxIni);
    return std::make_unique<e2e::Player>(folder);
}

TEST(VoiceOutput, ChosenInTheMenuBothDevicesHearTheSongTogetherTheVoiceAtItsVolumeAndACutStopsBoth) {
    const std::string folder = e2e::testFolder();
    auto player = startPlayer(folder);
    ASSERT_GT(e2e::deviceEntry(e2e::kHeadset), 0);
    ASSERT_GT(e2e::deviceEntry(e2e::kCable), 0);
    e2e::chooseFromWindowMenu(WindowMenuItem::OutputDevice, e2e::deviceEntry(e2e::kHeadset));
    e2e::chooseFromWindowMenu(WindowMenuItem::VoiceOutput, e2e::deviceEntry(e2e::kCable));
    e2e::chooseFromWindowMenu(WindowMenuItem::VoiceVolume, 2);  // 100%, 75%, 50%
    // Each device by its whole name and its endpoint.
    EXPECT_EQ(e2e::readFile(folder + "jukebox.ini"),
              "[sound]\r\ndevice=Headset\r\ndeviceId=" + e2e::deviceId(e2e::kHeadset) + "\r\nvoice=" + e2e::kCable +
                  "\r\nvoiceId=" + e2e::deviceId(e2e::kCable) + "\r\nvoiceVolume=50\r\n");
    EXPECT_EQ(e2e::readFile(folder + "pz.ini").find("[sound]"), std::string::npos);

    e2e::bringDesktopToFront();
    {
        e2e::SoundCapture headset("JUKEBOX_HEADSET_FILE"), cable("JUKEBOX_CABLE_FILE"), speakers;
        e2e::pressKey(VK_F5);
        Sleep(1700);
        EXPECT_NEAR(headset.heard(300), 1000, 120) << e2e::describe(headset.runs());
        EXPECT_NEAR(cable.heard(300), 1000, 120) << e2e::describe(cable.runs());
        EXPECT_EQ(speakers.heard(300), 0) << e2e::describe(speakers.runs());
        ASSERT_GT(headset.loudness(300), 0);
        EXPECT_NEAR(cable.loudness(300) / headset.loudness(300), 0.5, 0.03);
        ASSERT_GE(headset.onset(300), 0);
        EXPECT_NEAR(cable.onset(300), headset.onset(300), 20);  // the two copies start together
    }
    {
        e2e::SoundCapture headset("JUKEBOX_HEADSET_FILE"), cable("JUKEBOX_CABLE_FILE");
        e2e::pressKey(VK_F6);
        const DWORD pressed = GetTickCount();
        Sleep(800);
        e2e::pressKey(VK_F7);  // a row without a song: both fall silent at once
        const DWORD between = GetTickCount() - pressed;
        Sleep(2500);
        EXPECT_NEAR(headset.heard(1000), static_cast<int>(between), 60) << e2e::describe(headset.runs());
        EXPECT_NEAR(cable.heard(1000), static_cast<int>(between), 60) << e2e::describe(cable.runs());
    }
}

TEST(VoiceOutput, AChoiceSurvivesTheRestartAndAMissingDeviceFallsBackUntilAnotherIsChosen) {
    const std::string folder = e2e::testFolder();
    // As an older version wrote it: names only, the cable's cut at 31 bytes.
    const std::string ini = "[sound]\r\ndevice=Out: unplugged\r\nvoice=CABLE Input (VB-Audio Virtual C\r\nvoiceVolume=25\r\n";
    auto player = startPlayer(folder, ini);
    e2e::pressKey(VK_ESCAPE);  // the restart reads the file again
    ASSERT_TRUE(player->waitForExit(5000));
    const HWND restarted = e2e::restartedPlayerWindow(player->processId());
    ASSERT_TRUE(restarted != nullptr);
    e2e::bringDesktopToFront();
    e2e::SoundCapture speakers, cable("JUKEBOX_CABLE_FILE");
    e2e::pressKey(VK_F5);
    Sleep(1700);
    EXPECT_NEAR(speakers.heard(300), 1000, 120) << e2e::describe(speakers.runs());  // the default device
    EXPECT_NEAR(cable.heard(300), 1000, 120) << e2e::describe(cable.runs());
    EXPECT_NEAR(cable.loudness(300) / speakers.loudness(300), 0.25, 0.03);
    EXPECT_EQ(e2e::readFile(folder + "jukebox.ini"), ini);
    e2e::endProcessOf(restarted);
}

// Whether the key is down, every 5 ms for `milliseconds`, from now.
std::vector<bool> watchKey(WORD key, DWORD milliseconds) {
    std::vector<bool> down;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        const std::size_t due = (GetTickCount() - start) / 5;
        while (down.size() <= due) down.push_back(keyDown(key));
        Sleep(2);
    }
    return down;
}

TEST(PushToTalk, IsDownExactlyWhileTheSongIsHeard) {
    auto player = startPlayer(e2e::testFolder(), "[sound]\r\npushToTalk=" + std::to_string(kPushToTalk) + "\r\n");
    e2e::bringDesktopToFront();
    e2e::SoundCapture speakers;
    const DWORD captured = GetTickCount();
    e2e::pressKey(VK_F5);  // the 1-second song to its end
    const DWORD pressed = GetTickCount() - captured;
    const std::vector<bool> down = watchKey(kPushToTalk, 2000);
    const auto first = std::find(down.begin(), down.end(), true);
    ASSERT_NE(first, down.end());
    const auto last = std::find(first, down.end(), false);
    ASSERT_NE(last, down.end());
    EXPECT_EQ(std::find(last, down.end(), true), down.end());  // held once, without a break
    const int from = static_cast<int>(pressed) + 5 * static_cast<int>(first - down.begin());
    const int to = static_cast<int>(pressed) + 5 * static_cast<int>(last - down.begin());
    const int onset = speakers.onset(300);
    const int end = onset + speakers.heard(300);
    EXPECT_NEAR(from, onset, 60) << "key " << from << "-" << to << " ms, song " << onset << "-" << end << " ms";
    EXPECT_NEAR(to, end, 100) << "key " << from << "-" << to << " ms, song " << onset << "-" << end << " ms";
}

TEST(PushToTalk, IsDownWhileASongPlaysAndUpAfterwardsHoweverItEnds) {
    auto player = startPlayer(e2e::testFolder(), "[sound]\r\npushToTalk=" + std::to_string(kPushToTalk) + "\r\n");
    e2e::bringDesktopToFront();
    ASSERT_FALSE(keyDown(kPushToTalk));
    e2e::pressKey(VK_F5);  // the 1-second song to its end
    EXPECT_TRUE(e2e::waitUntil([] { return keyDown(kPushToTalk); }, 1000));
    EXPECT_TRUE(e2e::waitUntil([] { return !keyDown(kPushToTalk); }, 3000));

    for (WORD cut : {WORD{VK_F7}, WORD{VK_F8}}) {  // cut by a row without a song, by a missing file
        e2e::pressKey(VK_F6);
        ASSERT_TRUE(e2e::waitUntil([] { return keyDown(kPushToTalk); }, 1000));
        Sleep(300);
        e2e::pressKey(cut);
        EXPECT_TRUE(e2e::waitUntil([] { return !keyDown(kPushToTalk); }, 1000)) << cut;
    }
    e2e::pressKey(VK_F8);  // a file that will not play never holds it
    Sleep(500);
    EXPECT_FALSE(keyDown(kPushToTalk));

    e2e::pressKey(VK_F6);  // Esc in the middle of a song: the restart lets it up
    ASSERT_TRUE(e2e::waitUntil([] { return keyDown(kPushToTalk); }, 1000));
    e2e::pressKey(VK_ESCAPE);
    ASSERT_TRUE(player->waitForExit(5000));
    EXPECT_FALSE(keyDown(kPushToTalk));
    const HWND restarted = e2e::restartedPlayerWindow(player->processId());
    ASSERT_TRUE(restarted != nullptr);
    e2e::endProcessOf(restarted);
}

TEST(PushToTalk, IsSetFromTheMenuByTheNextKeyAndTheClosedWindowLetsItUp) {
    const std::string folder = e2e::testFolder();
    auto player = startPlayer(folder);
    e2e::chooseFromWindowMenu(WindowMenuItem::PushToTalk, 1);  // 无, 设置…
    EXPECT_EQ(player->text(player->window()), e2e::cp936("按下一个键作为按住说话键"));
    e2e::pressKey(VK_F21);
    EXPECT_TRUE(e2e::waitUntil([&] { return player->text(player->window()).empty(); }));
    EXPECT_EQ(e2e::readFile(folder + "jukebox.ini"), "[sound]\r\npushToTalk=" + std::to_string(VK_F21) + "\r\n");
    e2e::bringDesktopToFront();
    e2e::pressKey(VK_F6);
    ASSERT_TRUE(e2e::waitUntil([] { return keyDown(VK_F21); }, 1000));
    player->close();
    ASSERT_TRUE(player->waitForExit(5000));
    EXPECT_FALSE(keyDown(VK_F21));
}

}  // namespace
