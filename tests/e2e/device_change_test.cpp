// Devices that come and go while the program plays, as USB and Bluetooth
// headsets do all evening: the tests' sound system pulls a sink out and
// plugs it back in while the real player.exe runs.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/e2e/driver.h"
#include "tests/e2e/songs.h"
#include "tests/e2e/sound.h"
#include "tests/e2e/test_folder.h"

namespace {

using e2e::keyDown;
using e2e::SoundChange;

constexpr WORD kPushToTalk = VK_F20;

// Pulls a sink out for the test; it is back at the end, whatever happened.
class Unplugged {
public:
    explicit Unplugged(const char* sink) : sink_(sink) { e2e::changeSoundSystem(SoundChange::Unplug, sink_); }
    ~Unplugged() { plugBack(); }
    void plugBack() {
        if (sink_) e2e::changeSoundSystem(SoundChange::Plug, sink_);
        sink_ = nullptr;
    }

private:
    const char* sink_;
};

// F5: a 1-second 300 Hz song; F6: 3 seconds of 1000 Hz; F7: 8 seconds of 440 Hz.
std::unique_ptr<e2e::Player> startPlayer(const std::string& jukeboxIni) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + "row1.mp3",
                                                             e2e::songsFolder() + "long3s.mp3",
                                                             e2e::songsFolder() + "tone8s.mp3"}));
    e2e::writeFile(folder + "jukebox.ini", jukeboxIni);
    auto player = std::make_unique<e2e::Player>(folder);
    e2e::bringDesktopToFront();
    return player;
}

TEST(DeviceChanges, AnUnpluggedHeadsetEndsItsSongLetsTheKeyUpAndSongsGoToTheDefaultUntilItIsBack) {
    auto player = startPlayer("[sound]\r\ndevice=Headset\r\npushToTalk=" + std::to_string(kPushToTalk) + "\r\n");
    const std::string ini = e2e::readFile(player->folder() + "jukebox.ini");
    {
        e2e::SoundCapture headset("JUKEBOX_HEADSET_FILE");
        e2e::pressKey(VK_F6);
        ASSERT_TRUE(headset.waitUntilHeard(1000, 300));
        ASSERT_TRUE(keyDown(kPushToTalk));
    }
    Unplugged unplugged("headset");
    const DWORD pulled = GetTickCount();
    ASSERT_TRUE(e2e::waitUntil([] { return !keyDown(kPushToTalk); }, 1000)) << "the microphone stays open";
    const DWORD keyUp = GetTickCount() - pulled;
    {
        e2e::SoundCapture speakers;
        const DWORD pressed = GetTickCount();
        e2e::pressKey(VK_F5);
        EXPECT_TRUE(speakers.waitUntilHeard(300, 20, 1000)) << "the next key is silent";
        const DWORD heard = GetTickCount() - pressed;
        std::printf("unplugged mid-song: push-to-talk up after %lu ms; the next key heard on the default device "
                    "%lu ms after it was pressed\n",
                    keyUp, heard);
        Sleep(1200);
        EXPECT_NEAR(speakers.heard(300), 1000, 120) << e2e::describe(speakers.runs());
        EXPECT_FALSE(keyDown(kPushToTalk));
    }
    unplugged.plugBack();
    const DWORD plugged = GetTickCount();
    {
        // Back without a restart: the player looks for it again every second.
        e2e::SoundCapture headset("JUKEBOX_HEADSET_FILE"), speakers;
        DWORD back = 0;
        for (int attempt = 0; attempt < 5 && !back; ++attempt) {
            Sleep(500);
            e2e::pressKey(VK_F5);
            if (headset.waitUntilHeard(300, 100, 600)) back = GetTickCount() - plugged;
        }
        ASSERT_NE(back, 0u) << "songs never went back to the headset";
        std::printf("plugged back: songs on the headset again %lu ms after\n", back);
        Sleep(1200);
        EXPECT_EQ(speakers.heard(300), 0) << e2e::describe(speakers.runs());
    }
    EXPECT_EQ(e2e::readFile(player->folder() + "jukebox.ini"), ini);  // the choice is kept throughout
}

// Pulled out while nothing plays: the stream that rests on it fails at the
// next key, which is heard all the same, on the default device, and the
// push-to-talk key is not left down. (A device that hangs without a word is
// given up the same way on Windows; Wine's sound system goes on taking sound
// from a hung sink, so the unit table of the stall rule shows that case.)
TEST(DeviceChanges, AHeadsetPulledWhileIdleDoesNotMakeTheNextKeySilent) {
    auto player = startPlayer("[sound]\r\ndevice=Headset\r\npushToTalk=" + std::to_string(kPushToTalk) + "\r\n");
    {
        e2e::SoundCapture headset("JUKEBOX_HEADSET_FILE");
        e2e::pressKey(VK_F5);  // the stream has run, and rests
        ASSERT_TRUE(headset.waitUntilHeard(300, 900));
        Sleep(500);
    }
    Unplugged gone("headset");
    e2e::SoundCapture speakers;
    e2e::pressKey(VK_F5);
    Sleep(2000);
    EXPECT_NEAR(speakers.heard(300), 1000, 120) << e2e::describe(speakers.runs());
    EXPECT_FALSE(keyDown(kPushToTalk));
}

TEST(DeviceChanges, AnUnpluggedVoiceOutputLeavesTheUsersSongAloneAndComesBackForTheNextSong) {
    auto player = startPlayer(std::string("[sound]\r\ndevice=Headset\r\nvoice=") + e2e::kCable + "\r\n");
    {
        e2e::SoundCapture headset("JUKEBOX_HEADSET_FILE");
        e2e::pressKey(VK_F7);  // 8 seconds
        ASSERT_TRUE(headset.waitUntilHeard(440, 500));
        {
            Unplugged unplugged("cable");
            Sleep(1500);
        }
        Sleep(7000);
        const auto runs = headset.runs();
        EXPECT_NEAR(headset.heard(440), 8000, 150) << e2e::describe(runs);
        int pieces = 0;
        for (const auto& run : runs) pieces += run.frequency == 440;
        EXPECT_EQ(pieces, 1) << "the user's song broke off: " << e2e::describe(runs);
    }
    e2e::SoundCapture headset("JUKEBOX_HEADSET_FILE"), cable("JUKEBOX_CABLE_FILE");
    e2e::pressKey(VK_F5);
    Sleep(1600);
    EXPECT_NEAR(headset.heard(300), 1000, 120) << e2e::describe(headset.runs());
    EXPECT_NEAR(cable.heard(300), 1000, 120) << "the voice copy did not come back: " << e2e::describe(cable.runs());
}

}  // namespace
