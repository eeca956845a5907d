// The window menu's choices, jukebox.ini, and the push-to-talk key, on the
// headless platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/texts.h"
#include "options/settings_store.h"
#include "options/voice_check_report.h"
#include "platform/output_devices.h"
#include "menu_fixture.h"

namespace {

using platform::MenuItem;

constexpr int kF9 = 120, kF10 = 121;

TEST(SettingsStore, ReadsWhatMakesSenseAndDefaultsTheRest) {
    struct Case {
        std::string file;
        platform::DeviceChoice device, voice;
        int volume, key;
    } cases[] = {
        {"", {}, {}, 100, 0},
        {"[sound]\r\ndevice=Out: cable\r\nvoice=Out: headset\r\nvoiceVolume=25\r\npushToTalk=120\r\n",
         {"", "Out: cable"}, {"", "Out: headset"}, 25, 120},
        {"[sound]\r\ndevice=Out: cable\r\ndeviceId={a}\r\nvoiceId={b}\r\n", {"{a}", "Out: cable"}, {"{b}", ""}, 100, 0},
        {"[sound]\r\nvoiceVolume=abc\r\npushToTalk=999\r\n", {}, {}, 100, 0},
        {"[sound]\r\nvoiceVolume=150\r\npushToTalk=-5\r\n", {}, {}, 100, 0},
        {"[sound]\r\nvoiceVolume=0\r\npushToTalk=0\r\n", {}, {}, 0, 0},
        {"[Sound]\r\ndevice=\xc9\xf9\xbf\xa8 1\r\n", {"", "\xc9\xf9\xbf\xa8 1"}, {}, 100, 0},  // 声卡 1, any letter case
    };
    for (const auto& c : cases) {
        platform::sim::SimPlatform sim;
        std::filesystem::create_directories(sim.hostPath("C:\\Games\\Tool"));
        std::ofstream(sim.hostPath("C:\\Games\\Tool\\jukebox.ini"), std::ios::binary) << c.file;
        const model::Settings s = options::readSettings(sim);
        EXPECT_EQ(s.device.id, c.device.id) << c.file;
        EXPECT_EQ(s.device.name, c.device.name) << c.file;
        EXPECT_EQ(s.voice.id, c.voice.id) << c.file;
        EXPECT_EQ(s.voice.name, c.voice.name) << c.file;
        EXPECT_EQ(s.voiceVolume, c.volume) << c.file;
        EXPECT_EQ(s.pushToTalk, c.key) << c.file;
    }
}

// The keys that switch packs are read as the push-to-talk key is: a key code, or none.
TEST(SettingsStore, PackKeysAreKeyCodesOrNone) {
    struct Case {
        std::string keys;
        int previous, next;
    } cases[] = {
        {"previousPack=120\r\nnextPack=122", 120, 122},
        {"previousPack=0\r\nnextPack=", 0, 0},
        {"previousPack=255\r\nnextPack=-1", 0, 0},
        {"previousPack=F9\r\nnextPack=1222222", 0, 0},
        {"previousPack= 120\r\nnextPack=0x7A", 120, 0},  // the profile functions trim the blank
    };
    for (const auto& c : cases) {
        platform::sim::SimPlatform sim;
        std::filesystem::create_directories(sim.hostPath("C:\\Games\\Tool"));
        std::ofstream(sim.hostPath("C:\\Games\\Tool\\jukebox.ini"), std::ios::binary) << "[keys]\r\n" + c.keys + "\r\n";
        const model::Settings s = options::readSettings(sim);
        EXPECT_EQ(s.previousPack, c.previous) << c.keys;
        EXPECT_EQ(s.nextPack, c.next) << c.keys;
    }
}

// The device found again, wherever it stands in the list now.
TEST(OutputDevices, AChoiceIsFoundByWhatItIsNotWhereItStands) {
    const std::string cable = "CABLE Input (VB-Audio Virtual Cable)";
    const std::string cable16 = "CABLE-16 Input (VB-Audio Virtual Cable)";
    const std::vector<platform::OutputDevice> devices = {
        {"{h1}", "Headset", true},  {"{s}", "Speakers", true},     {"{c}", cable, true},
        {"{h2}", "Headset", true},  {"{c16}", cable16, true},
    };
    struct Case {
        platform::DeviceChoice chosen;
        int found;
    } cases[] = {
        {{"{c}", cable}, 2},
        {{"{h2}", "Headset"}, 3},                     // two devices of one name: the chosen one
        {{"{h9}", "Headset"}, 0},                     // a new identifier (another port): by its name
        {{"", "Speakers"}, 1},                        // a file written before identifiers were kept
        {{"", "CABLE Input (VB-Audio Virtual C"}, 2},  // ... with the name cut at 31 bytes
        {{"", "CABLE-16 Input (VB-Audio Virtua"}, 4},
        {{"", "CABLE Input"}, -1},                     // a shorter name is no cut name
        {{"{gone}", "Gone"}, -1},
        {{"", "speakers"}, -1},
        {{}, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::findDevice(devices, c.chosen), c.found) << c.chosen.name;
}

TEST_F(Options, WithoutAFileTheMenuShowsTheDefaultsAndNothingIsWritten) {
    load();
    EXPECT_EQ(checked(texts::kOutputDevice), std::vector<std::string>{texts::kDefaultDevice});
    EXPECT_EQ(checked(texts::kVoiceOutput), std::vector<std::string>{texts::kNone});
    EXPECT_EQ(checked(texts::kVoiceVolume), std::vector<std::string>{"100%"});
    EXPECT_EQ(checked(texts::kPushToTalk), std::vector<std::string>{texts::kNone});
    ASSERT_NE(item({texts::kOutputDevice, "Out: headset"}), nullptr);  // every device, by its name
    EXPECT_TRUE(sim.soundOutputs().device.empty());
    EXPECT_TRUE(sim.soundOutputs().voice.empty());
    EXPECT_FALSE(std::filesystem::exists(sim.hostPath("C:\\Games\\Tool\\jukebox.ini")));
}

TEST_F(Options, EachChoiceGoesToThePlayerAndIntoJukeboxIniButNeverIntoPzIni) {
    const std::string pack = "[Rock]\r\nx=1\r\n";
    place("pz.ini", pack);
    load();
    choose({texts::kOutputDevice, "Out: headset"});
    choose({texts::kVoiceOutput, "Out: cable"});
    choose({texts::kVoiceVolume, "50%"});
    EXPECT_EQ(sim.soundOutputs().device, chosen("Out: headset"));
    EXPECT_EQ(sim.soundOutputs().voice, chosen("Out: cable"));
    EXPECT_EQ(sim.soundOutputs().voicePercent, 50);
    EXPECT_EQ(checked(texts::kVoiceOutput), std::vector<std::string>{"Out: cable"});
    EXPECT_EQ(bytes("jukebox.ini"), "[sound]\r\ndevice=Out: headset\r\ndeviceId=" + device("Out: headset").id +
                                        "\r\nvoice=Out: cable\r\nvoiceId=" + device("Out: cable").id +
                                        "\r\nvoiceVolume=50\r\n");
    EXPECT_EQ(bytes("pz.ini"), pack);
    choose({texts::kVoiceOutput, texts::kNone});
    choose({texts::kOutputDevice, texts::kDefaultDevice});
    EXPECT_EQ(bytes("jukebox.ini"), "[sound]\r\ndevice=\r\ndeviceId=\r\nvoice=\r\nvoiceId=\r\nvoiceVolume=50\r\n");
    EXPECT_TRUE(sim.soundOutputs().voice.empty());
}

TEST_F(Options, AChoiceSurvivesARestart) {
    load();
    choose({texts::kVoiceOutput, "Out: cable"});
    choose({texts::kVoiceVolume, "25%"});
    platform::sim::SimPlatform again("C:\\Games\\Tool\\player.exe", sim.hostRoot());
    app::MainWindow window2(again);
    again.loadWindow(app::mainForm(), window2);
    EXPECT_EQ(again.soundOutputs().voice, chosen("Out: cable"));
    EXPECT_EQ(again.soundOutputs().voicePercent, 25);
}

TEST_F(Options, TwoDevicesOfOneNameTheChosenOneIsCheckedAndPlays) {
    sim.setOutputDevices({device("Out: default"), {"{left}", "Headset", true}, {"{right}", "Headset", true}});
    load();
    const MenuItem* menu = item({texts::kOutputDevice});  // 默认设备, Out: default, Headset, Headset
    ASSERT_TRUE(menu && menu->items.size() == 4);
    sim.chooseMenu(menu->items[3].command);
    EXPECT_EQ(sim.soundOutputs().device, (platform::DeviceChoice{"{right}", "Headset"}));
    menu = item({texts::kOutputDevice});
    ASSERT_TRUE(menu && menu->items.size() == 4);
    EXPECT_FALSE(menu->items[2].checked);
    EXPECT_TRUE(menu->items[3].checked);
}

TEST_F(Options, AMissingDeviceIsShownNotConnectedAndKeptUntilAnotherIsChosen) {
    place("jukebox.ini", "[sound]\r\ndevice=Out: gone\r\nvoice=Out: unplugged\r\n");
    load();
    const std::string gone = std::string("Out: gone") + texts::kNotConnected;
    EXPECT_EQ(checked(texts::kOutputDevice), std::vector<std::string>{gone});
    EXPECT_EQ(checked(texts::kVoiceOutput), std::vector<std::string>{std::string("Out: unplugged") + texts::kNotConnected});
    // The saved names go to the player, which plays on the default device and on no voice output.
    EXPECT_EQ(sim.soundOutputs().device, (platform::DeviceChoice{"", "Out: gone"}));
    choose({texts::kOutputDevice, gone});  // choosing it again changes nothing
    choose({texts::kVoiceVolume, "75%"});
    EXPECT_EQ(bytes("jukebox.ini"), "[sound]\r\ndevice=Out: gone\r\nvoice=Out: unplugged\r\nvoiceVolume=75\r\n");
    // Listed, but it failed the player and has not come back: still not connected, and checked.
    sim.setOutputDevices({device("Out: default"), device("Out: gone", false)});
    EXPECT_EQ(checked(texts::kOutputDevice), std::vector<std::string>{gone});
    // Plugged in again: listed by its name and checked.
    sim.setOutputDevices({device("Out: default"), device("Out: gone")});
    EXPECT_EQ(checked(texts::kOutputDevice), std::vector<std::string>{"Out: gone"});
    choose({texts::kOutputDevice, texts::kDefaultDevice});
    EXPECT_TRUE(options::readSettings(sim).device.empty());
}

// Rows 1 to 4 on F1 to F4: a 1-second song, the 3-second song, a file that is
// no MP3, no song.
class PushToTalk : public Options {
protected:
    void SetUp() override {
        Options::SetUp();
        const std::string exe = sim.hostPath("C:\\Games\\Tool\\player.exe");
        std::ofstream(exe) << "MZ";
        place("jukebox.ini", "[sound]\r\npushToTalk=" + std::to_string(kF9) + "\r\n");
        load();
        sim.click(model::kStartButton);
        for (int k = 1; k <= 4; ++k) sim.setText(platform::editBox(k), std::to_string(111 + k));
        const char* songs[] = {"row1.mp3", "long3s.mp3", "notmp3.mp3"};
        for (int k = 1; k <= 3; ++k) slots.setSongPath(k, song(songs[k - 1]));
        sim.click(model::kStartButton);
    }
    using Keys = std::vector<std::pair<int, bool>>;
};

TEST_F(PushToTalk, IsHeldFromEachSongsStartUntilNothingPlays) {
    // One after the other: what each step sends.
    struct Case {
        const char* what;
        std::vector<int> presses;  // hot keys pressed 100 ms apart
        unsigned then;             // milliseconds that pass after
        Keys keys;
    } cases[] = {
        {"a song to its end", {112}, 1200, {{kF9, true}, {kF9, false}}},
        {"a song cut by another: held on, pressed again as it starts", {112, 113}, 100, {{kF9, true}, {kF9, true}}},
        {"and that one's end", {}, 3000, {{kF9, false}}},
        {"a song cut by one that will not play", {113, 114}, 0, {{kF9, true}, {kF9, false}}},
        {"a song that will not play", {114}, 1000, {}},
        {"a song cut by a row without a song", {113, 115}, 0, {{kF9, true}, {kF9, false}}},
    };
    for (const auto& c : cases) {
        const std::size_t before = sim.sentKeys().size();
        for (int key : c.presses) {
            sim.pressHotkey(key);
            sim.advanceClock(100);
        }
        sim.advanceClock(c.then);
        EXPECT_EQ(Keys(sim.sentKeys().begin() + static_cast<long>(before), sim.sentKeys().end()), c.keys) << c.what;
    }
}

// 再按一次停止 (press again to stop): the key of the row that plays stops it,
// another row's key still cuts over to its song, a held key counts once.
TEST_F(PushToTalk, WithPressAgainToStopTheRowsOwnKeyStopsItsSong) {
    const auto press = [&](int key) {
        sim.pressHotkey(key);
        sim.advanceClock(100);
    };
    press(113);
    press(113);  // off: the song starts over
    EXPECT_EQ(sim.audibleSong(), slots.row(2).songPath);
    choose({texts::kPressAgainStops});
    EXPECT_TRUE(item({texts::kPressAgainStops})->checked);
    EXPECT_NE(bytes("jukebox.ini").find("[keys]\r\npressAgainStops=1\r\n"), std::string::npos);

    press(113);  // stops
    EXPECT_EQ(sim.audibleSong(), "");
    EXPECT_EQ(sim.sentKeys().back(), std::make_pair(kF9, false));  // push-to-talk let up
    press(113);  // plays again
    EXPECT_EQ(sim.audibleSong(), slots.row(2).songPath);
    press(112);  // another row cuts over
    EXPECT_EQ(sim.audibleSong(), slots.row(1).songPath);
    sim.holdHotkey(112, 5);  // held, repeated: counts once, and stops
    sim.advanceClock(100);
    sim.releaseHotkey(112);
    sim.advanceClock(100);
    EXPECT_EQ(sim.audibleSong(), "");
}

TEST_F(PushToTalk, IsLetUpWhenTheProgramEndsOrRestarts) {
    sim.pressHotkey(113);
    sim.advanceClock(100);
    ASSERT_EQ(sim.sentKeys(), (Keys{{kF9, true}}));
    sim.pressHotkey(27);  // Esc: the restart ends this process
    EXPECT_EQ(sim.sentKeys(), (Keys{{kF9, true}, {kF9, false}}));

    sim.pressHotkey(113);
    sim.advanceClock(100);
    sim.runExitRoutines();  // the window closed
    EXPECT_EQ(sim.sentKeys().back(), (std::pair<int, bool>{kF9, false}));
}

TEST_F(PushToTalk, SetFromTheMenuByTheNextKeyPressed) {
    choose({texts::kPushToTalk, texts::kSetKey});
    EXPECT_EQ(sim.title(), texts::kPressPushToTalkKey);
    sim.typeKey(kF10);
    EXPECT_EQ(sim.title(), "");
    EXPECT_EQ(options::readSettings(sim).pushToTalk, kF10);
    EXPECT_EQ(checked(texts::kPushToTalk), std::vector<std::string>{"F10"});  // by its name, as the overlay shows it
    EXPECT_EQ(sim.text(model::kStartButton), texts::kChangeHotkeys);          // the key did nothing else
    // A key changed while a song holds the old one lets the old one up.
    sim.pressHotkey(113);
    sim.advanceClock(100);
    choose({texts::kPushToTalk, texts::kNone});
    EXPECT_EQ(sim.sentKeys(), (Keys{{kF10, true}, {kF10, false}}));
    EXPECT_EQ(options::readSettings(sim).pushToTalk, 0);
}

}  // namespace

namespace {

// 音量均衡: off without a setting (nothing measured, nothing costs); on, the
// armed pack's songs are measured, and each song chosen or pack switched to.
TEST_F(Options, NormalizingMeasuresTheArmedSongsOnlyWhileItIsOn) {
    std::ofstream(sim.hostPath("C:\\Games\\Tool\\player.exe")) << "MZ";
    place("pz.ini", "[P]\r\n\xbf\xec\xbd\xdd\xbc\xfc" "1=112\r\n\xc2\xb7\xbe\xb6" "1=D:\\a.mp3\r\n"
                    "\xc2\xb7\xbe\xb6" "3=D:\\c.mp3\r\n");
    load();
    EXPECT_EQ(sim.normalize(), platform::Platform::Normalize::Off);
    EXPECT_EQ(checked(texts::kNormalize), std::vector<std::string>{texts::kNormalizeOff});
    EXPECT_TRUE(sim.loudnessRequests().empty());

    choose({texts::kNormalize, texts::kNormalizeVoice});
    EXPECT_EQ(sim.normalize(), platform::Platform::Normalize::VoiceOnly);
    EXPECT_EQ(bytes("jukebox.ini"), "[sound]\r\nnormalize=1\r\n");
    ASSERT_EQ(sim.loudnessRequests().size(), 1u);
    EXPECT_EQ(sim.loudnessRequests()[0], (std::vector<std::string>{"D:\\a.mp3", "D:\\c.mp3"}));

    sim.answerDialog(song("row2.mp3"));
    sim.click(platform::button(2));  // row 2's song chosen
    ASSERT_EQ(sim.loudnessRequests().size(), 2u);
    EXPECT_EQ(sim.loudnessRequests()[1], (std::vector<std::string>{"D:\\a.mp3", "D:\\row2.mp3", "D:\\c.mp3"}));

    choose({texts::kNormalize, texts::kNormalizeBoth});
    EXPECT_EQ(sim.normalize(), platform::Platform::Normalize::Both);
    choose({texts::kNormalize, texts::kNormalizeOff});
    const std::size_t requests = sim.loudnessRequests().size();
    sim.click(model::kStartButton);
    sim.click(model::kStartButton);  // armed again: off, so nothing to measure
    EXPECT_EQ(sim.loudnessRequests().size(), requests);
    EXPECT_EQ(options::readSettings(sim).normalize, 0);
}

}  // namespace

namespace {

// 麦克风 lists the input devices; the microphone chosen and 唱歌时麦克风 go
// to the player and into jukebox.ini; 无 captures nothing.
TEST_F(Options, AMicrophoneIsChosenFromTheInputDevices) {
    sim.setInputDevices({device("In: headset mic"), device("In: webcam")});
    load();
    EXPECT_TRUE(sim.microphone().empty());
    EXPECT_EQ(checked(texts::kMicrophone), std::vector<std::string>{texts::kNone});
    EXPECT_EQ(item({texts::kMicrophone, "Out: cable"}), nullptr);  // outputs are no microphones
    choose({texts::kMicrophone, "In: webcam"});
    choose({texts::kMicWhileSong, texts::kMicLower});
    EXPECT_EQ(sim.microphone(), chosen("In: webcam"));
    EXPECT_EQ(sim.micWhileSong(), 1);
    EXPECT_EQ(checked(texts::kMicrophone), std::vector<std::string>{"In: webcam"});
    EXPECT_EQ(checked(texts::kMicWhileSong), std::vector<std::string>{texts::kMicLower});
    EXPECT_EQ(bytes("jukebox.ini"), "[sound]\r\nmicrophone=In: webcam\r\nmicrophoneId=" + device("In: webcam").id +
                                        "\r\nmicWhileSong=1\r\n");
    // Unplugged: kept, and shown as not connected.
    sim.setInputDevices({device("In: headset mic")});
    EXPECT_EQ(checked(texts::kMicrophone), std::vector<std::string>{std::string("In: webcam") + texts::kNotConnected});
    choose({texts::kMicrophone, texts::kNone});
    EXPECT_TRUE(sim.microphone().empty());
    EXPECT_TRUE(options::readSettings(sim).microphone.empty());
}

}  // namespace

namespace {

// 测试语音's message: where the tone arrived (or that it arrived nowhere), an
// echo path only when a microphone is chosen, and the push-to-talk key.
TEST(VoiceCheckReport, SaysWhereTheToneArrivedAboutTheEchoAndThePushToTalkKey) {
    struct Case {
        platform::VoiceCheck result;
        bool microphone;
        int pushToTalk;
        std::vector<std::string> says, never;
    } cases[] = {
        {{"Monitor of CABLE Input", false}, false, 0,
         {std::string(texts::kToneArrived) + "\r\nMonitor of CABLE Input\r\n" + texts::kChooseItInVoiceApp,
          texts::kNoPushToTalk},
         {texts::kEchoPath, texts::kNoEchoPath, texts::kToneLost}},
        {{"", false}, true, 120, {texts::kToneLost, texts::kNoEchoPath, std::string(texts::kPushToTalkIs) + "F9"},
         {texts::kToneArrived, texts::kEchoPath}},
        {{"CABLE Output", true}, true, 96, {texts::kEchoPath, std::string(texts::kPushToTalkIs) + texts::kKeypad + "0"},
         {texts::kNoEchoPath, texts::kNoPushToTalk}},
    };
    for (const Case& c : cases) {
        model::Settings settings;
        if (c.microphone) settings.microphone = chosen("In: headset mic");
        settings.pushToTalk = c.pushToTalk;
        const std::string report = options::voiceCheckReport(c.result, settings);
        for (const std::string& text : c.says) EXPECT_NE(report.find(text), std::string::npos) << report;
        for (const std::string& text : c.never) EXPECT_EQ(report.find(text), std::string::npos) << report;
    }
}

// From the menu: without a voice output it asks for one first; with one it
// checks that output against the chosen microphone and tells what it found.
TEST_F(Options, CheckVoiceTestsTheVoiceOutputChosenAndTellsWhatItFound) {
    load();
    choose({texts::kCheckVoice});
    ASSERT_EQ(sim.messageBoxes().size(), 1u);
    EXPECT_EQ(sim.messageBoxes()[0].text, texts::kChooseVoiceFirst);
    EXPECT_TRUE(sim.voiceChecks().empty());
    choose({texts::kVoiceOutput, "Out: cable"});
    choose({texts::kCheckVoice});
    ASSERT_EQ(sim.voiceChecks().size(), 1u);
    EXPECT_EQ(sim.voiceChecks()[0].first, chosen("Out: cable"));
    sim.finishVoiceCheck({"In: cable output", false});
    ASSERT_EQ(sim.messageBoxes().size(), 2u);
    EXPECT_EQ(sim.messageBoxes()[1].text, options::voiceCheckReport({"In: cable output", false}, options::readSettings(sim)));
}

}  // namespace

namespace {

// A microphone chosen while a voice output is chosen is taken only once the
// voice check's tone says it does not hear the voice output: one that hears
// it (the cable's other end) is refused, and the user told why. The user's
// own 测试语音 still reports. A loop the mixer finds later is told once.
TEST_F(Options, AMicrophoneThatHearsTheVoiceOutputIsRefusedAndALaterLoopIsToldOnce) {
    sim.setInputDevices({device("In: headset mic"), device("In: cable output")});
    load();
    choose({texts::kVoiceOutput, "Out: cable"});
    choose({texts::kMicrophone, "In: cable output"});
    ASSERT_EQ(sim.voiceChecks().size(), 1u);
    EXPECT_EQ(sim.voiceChecks()[0].first, chosen("Out: cable"));
    EXPECT_EQ(sim.voiceChecks()[0].second, chosen("In: cable output"));
    EXPECT_TRUE(sim.microphone().empty()) << "not before the check";
    sim.finishVoiceCheck({"In: cable output", true});
    EXPECT_TRUE(sim.microphone().empty());
    EXPECT_TRUE(options::readSettings(sim).microphone.empty());
    ASSERT_EQ(sim.messageBoxes().size(), 1u);
    EXPECT_EQ(sim.messageBoxes()[0].text, texts::kMicrophoneHearsVoice);

    choose({texts::kMicrophone, "In: headset mic"});
    choose({texts::kCheckVoice});  // asked while the choice waits: each answer goes where it was asked
    ASSERT_EQ(sim.voiceChecks().size(), 3u);
    sim.finishVoiceCheck({"In: cable output", false});
    EXPECT_EQ(sim.microphone(), chosen("In: headset mic"));
    EXPECT_EQ(options::readSettings(sim).microphone, chosen("In: headset mic"));
    EXPECT_EQ(sim.messageBoxes().size(), 1u);
    sim.finishVoiceCheck({"In: cable output", false});
    ASSERT_EQ(sim.messageBoxes().size(), 2u);
    EXPECT_EQ(sim.messageBoxes()[1].text,
              options::voiceCheckReport({"In: cable output", false}, options::readSettings(sim)));

    sim.loopMicrophone();
    sim.loopMicrophone();
    ASSERT_EQ(sim.messageBoxes().size(), 3u);
    EXPECT_EQ(sim.messageBoxes()[2].text, texts::kMicrophoneLooped);
}

}  // namespace
