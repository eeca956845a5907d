// Into the voice chat: a chosen output device, a second output at its own
// volume, and the push-to-talk key, on the real program. Wine lists three
// output devices here: "Out: default", "Out: cable" and "Out: headset".
#include <gtest/gtest.h>

#include "tests/e2e/driver.h"
#include "tests/e2e/songs.h"
#include "tests/e2e/sound.h"
#include "tests/e2e/test_folder.h"

namespace {

using e2e::WindowMenuItem;

constexpr WORD kPushToTalk = VK_F20;

// Row k on F(k + 4): a 1-second 300 Hz song, the 3-second 1000 Hz song, no song, a missing file.
std::unique_ptr<e2e::Player> startPlayer(const std::string& folder, const std::string& jukeboxIni = "") {
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + "row1.mp3",
                                                             e2e::songsFolder() + "long3s.mp3", "",
                                                             e2e::songsFolder() + "missing.mp3"}));
    if (!jukeboxIni.empty()) e2e::writeFile(folder + "jukebox.ini", jukeboxIni);
    return std::make_unique<e2e::Player>(folder);
}

bool keyDown(WORD key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

// The entry of a device in the 输出设备 and 语音输出 submenus: after 默认设备 or 无,
// the devices in the system's order.
int deviceEntry(const std::string& name) {
    for (UINT i = 0; i < waveOutGetNumDevs(); ++i) {
        WAVEOUTCAPSA caps = {};
        if (waveOutGetDevCapsA(i, &caps, sizeof caps) == MMSYSERR_NOERROR && name == caps.szPname)
            return static_cast<int>(i) + 1;
    }
    return -1;
}

TEST(VoiceOutput, ChosenInTheMenuBothDevicesHearTheSongTheVoiceAtItsVolumeAndACutStopsBoth) {
    const std::string folder = e2e::testFolder();
    auto player = startPlayer(folder);
    ASSERT_GT(deviceEntry("Out: headset"), 0);
    ASSERT_GT(deviceEntry("Out: cable"), 0);
    e2e::chooseFromWindowMenu(WindowMenuItem::OutputDevice, deviceEntry("Out: headset"));
    e2e::chooseFromWindowMenu(WindowMenuItem::VoiceOutput, deviceEntry("Out: cable"));
    e2e::chooseFromWindowMenu(WindowMenuItem::VoiceVolume, 2);  // 100%, 75%, 50%
    EXPECT_EQ(e2e::readFile(folder + "jukebox.ini"),
              "[sound]\r\ndevice=Out: headset\r\nvoice=Out: cable\r\nvoiceVolume=50\r\n");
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
    }
    {
        e2e::SoundCapture headset("JUKEBOX_HEADSET_FILE"), cable("JUKEBOX_CABLE_FILE");
        e2e::pressKey(VK_F6);
        ASSERT_TRUE(headset.waitUntilHeard(1000, 200));
        e2e::pressKey(VK_F7);  // a row without a song: both fall silent
        Sleep(3500);
        EXPECT_LT(headset.heard(1000), 2000) << e2e::describe(headset.runs());
        EXPECT_LT(cable.heard(1000), 2000) << e2e::describe(cable.runs());
        EXPECT_NEAR(cable.heard(1000), headset.heard(1000), 100);
    }
}

TEST(VoiceOutput, AChoiceSurvivesTheRestartAndAMissingDeviceFallsBackUntilAnotherIsChosen) {
    const std::string folder = e2e::testFolder();
    const std::string ini = "[sound]\r\ndevice=Out: unplugged\r\nvoice=Out: cable\r\nvoiceVolume=25\r\n";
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
