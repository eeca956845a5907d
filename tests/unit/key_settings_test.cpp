// The key settings against a hurried user: keys that no key setting may
// hold, a wait for a key that ends when it should, the push-to-talk key and
// the rows' keys kept apart, one device chosen twice.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/texts.h"
#include "options/settings_store.h"
#include "menu_fixture.h"

namespace {

constexpr int kF1 = 112, kF2 = 113, kF9 = 120;

// Rows 1 and 2 on F1 and F2, armed, with songs.
class KeySettings : public Options {
protected:
    void start(const std::string& jukeboxIni = "") {
        std::ofstream(sim.hostPath("C:\\Games\\Tool\\player.exe")) << "MZ";
        if (!jukeboxIni.empty()) place("jukebox.ini", jukeboxIni);
        place("pz.ini", "[P]\r\n\xbf\xec\xbd\xdd\xbc\xfc" "1=112\r\n\xbf\xec\xbd\xdd\xbc\xfc" "2=113\r\n"
                        "\xc2\xb7\xbe\xb6" "1=" + song("row1.mp3") + "\r\n\xc2\xb7\xbe\xb6" "2=" + song("long3s.mp3") + "\r\n");
        load();
    }
};

// Each key pressed while 设置… waits for the push-to-talk key.
TEST_F(KeySettings, OnlyAKeyThatCanBeHeldIsTakenEscCancelsAndAltGoesOn) {
    struct Case {
        const char* what;
        int key, modifiers;
        bool waits;          // still waiting afterwards
        std::string title;
        int saved;           // the setting afterwards
    } cases[] = {
        {"Alt alone (Alt+Space, Alt+Tab begin so)", 18, 0, true, texts::kPressPushToTalkKey, 0},
        {"left Shift alone", 160, 0, true, texts::kPressPushToTalkKey, 0},
        {"the Windows key", 91, 0, true, texts::kPressPushToTalkKey, 0},
        {"a key with Alt", 32, 4, true, texts::kPressPushToTalkKey, 0},
        {"a row's key", kF2, 0, true,
         std::string(texts::kKeyTakenOpen) + texts::kRowKeyOpen + "2" + texts::kRowKeyClose + texts::kKeyTakenClose, 0},
        {"Cancel (a mouse code)", 3, 0, true, texts::kKeyNotAllowed, 0},
        {"keypad 0, kept as itself", 96, 0, false, "", 96},
    };
    start();
    sim.click(model::kStartButton);  // released: the rows' keys reach the window as keys
    for (const Case& c : cases) {
        choose({texts::kPushToTalk, texts::kSetKey});
        sim.typeKeyIn(model::kStartButton, c.key, c.modifiers);
        EXPECT_EQ(sim.title(), c.title) << c.what;
        EXPECT_EQ(options::readSettings(sim).pushToTalk, c.saved) << c.what;
        if (c.waits) {
            sim.typeKeyIn(model::kStartButton, 27);  // Esc, the program's hot key: the wait ends, nothing saved
            EXPECT_TRUE(sim.terminatedProcesses().empty()) << c.what;
            EXPECT_EQ(sim.title(), "") << c.what;
            EXPECT_EQ(options::readSettings(sim).pushToTalk, 0) << c.what;
        }
    }
    EXPECT_EQ(checked(texts::kPushToTalk), std::vector<std::string>{std::string(texts::kKeypad) + "0"});
    sim.click(model::kStartButton);
    sim.pressHotkey(kF1);
    sim.advanceClock(100);
    EXPECT_EQ(sim.sentKeys().front(), std::make_pair(96, true));  // the keypad's own key goes to the game
}

// A pack key set in the menu on a key something else holds: the title names what.
TEST_F(KeySettings, APackKeyOnAKeyHeldElsewhereIsRefusedNamingWhatHoldsIt) {
    start("[sound]\r\npushToTalk=120\r\n[keys]\r\npreviousPack=121\r\n");  // F9, F10
    const auto taken = [](const std::string& holder) {
        return std::string(texts::kKeyTakenOpen) + holder + texts::kKeyTakenClose;
    };
    struct Case {
        int key;
        std::string title;
    } cases[] = {
        {120, taken(texts::kPushToTalk)},
        {121, taken(std::string(texts::kPreviousPack) + texts::kKey)},
        {kF2, taken(std::string(texts::kRowKeyOpen) + "2" + texts::kRowKeyClose)},
    };
    sim.click(model::kStartButton);  // released: the rows' keys reach the window as keys
    choose({texts::kNextPack, texts::kSetKey});
    for (const Case& c : cases) {
        sim.typeKeyIn(model::kStartButton, c.key);
        EXPECT_EQ(sim.title(), c.title) << c.key;
        EXPECT_EQ(options::readSettings(sim).nextPack, 0) << c.key;
    }
    sim.typeKeyIn(model::kStartButton, 122);  // F11: free
    EXPECT_EQ(options::readSettings(sim).nextPack, 122);
}

TEST_F(KeySettings, AnyChoiceOfTheMenuEndsTheWait) {
    start();
    choose({texts::kPushToTalk, texts::kSetKey});
    choose({texts::kPushToTalk, texts::kNone});
    EXPECT_EQ(sim.title(), "");
    sim.typeKeyIn(model::kPackNameBox, 'A');  // typed into the pack name: a letter, not the key
    EXPECT_EQ(options::readSettings(sim).pushToTalk, 0);
}

// jukebox.ini with a key no key setting may hold: none, said once at start.
TEST_F(KeySettings, AnUnfitPushToTalkKeyFromTheFileIsNoneAndToldOnce) {
    struct Case {
        int key;
        bool refused;
    } cases[] = {{16, true}, {17, true}, {18, true}, {91, true}, {27, true}, {1, true}, {2, true}, {4, true},
                 {5, true},  {6, true},  {kF2, true}, {kF9, false}};
    for (const Case& c : cases) {
        platform::sim::SimPlatform fresh;
        app::MainWindow program{fresh};
        std::filesystem::create_directories(fresh.hostPath("C:\\Games\\Tool"));
        std::ofstream(fresh.hostPath("C:\\Games\\Tool\\jukebox.ini")) << "[sound]\r\npushToTalk=" << c.key << "\r\n";
        std::filesystem::create_directories(fresh.hostPath("D:\\"));
        std::filesystem::copy_file(std::string(TEST_SONGS_DIR) + "/row1.mp3", fresh.hostPath("D:\\row1.mp3"));
        std::ofstream(fresh.hostPath("C:\\Games\\Tool\\pz.ini"))
            << "[P]\r\n\xbf\xec\xbd\xdd\xbc\xfc" "2=113\r\n\xc2\xb7\xbe\xb6" "2=D:\\row1.mp3\r\n";
        fresh.loadWindow(app::mainForm(), program);
        EXPECT_EQ(fresh.messageBoxes().size(), c.refused ? 1u : 0u) << c.key;
        if (c.refused) {
            EXPECT_EQ(fresh.messageBoxes()[0].text.rfind(std::string(texts::kKeysRefused) + texts::kPushToTalk, 0), 0u)
                << c.key;
        }
        fresh.pressHotkey(kF2);
        fresh.advanceClock(50);
        bool sent = false;
        for (const auto& k : fresh.sentKeys()) sent |= k.first == c.key;
        EXPECT_EQ(sent, !c.refused) << c.key;
    }
}

// Key settings from jukebox.ini, started with rows 1 and 2 on F1 and F2: one
// that cannot be used is none for the session, named in one message at start
// with what keeps it; a pack key on a row's key stands aside while that row is
// armed, and the title names the row.
TEST(KeySettingsFromTheFile, EachThatCannotBeUsedIsNamedWithWhatKeepsIt) {
    const std::string previous = "\xc9\xcf\xd2\xbb\xb8\xf6\xd2\xf4\xc0\xd6\xb0\xfc\xbc\xfc";  // 上一个音乐包键
    const std::string next = "\xcf\xc2\xd2\xbb\xb8\xf6\xd2\xf4\xc0\xd6\xb0\xfc\xbc\xfc";      // 下一个音乐包键
    const std::string talk = texts::kPushToTalk;
    const std::string unfit = texts::kUnfitKeyReason;
    const std::string isRow2 = "\xa3\xa8\xd2\xd1\xca\xc7\xb5\xda 2 \xd0\xd0\xb5\xc4\xc8\xc8\xbc\xfc\xa3\xa9";  // （已是第 2 行的热键）
    const auto is = [](const std::string& holder) { return "\xa3\xa8\xd2\xd1\xca\xc7" + holder + "\xa3\xa9"; };  // （已是…）
    const std::string refused = texts::kKeysRefused, notArmed = texts::kKeysNotArmed, also = texts::kListSeparator;
    struct Case {
        std::string ini, told, title;
        int talk, previous, next;  // the keys the session holds; 0: none
    } cases[] = {
        {"[keys]\r\nnextPack=27\r\n", refused + next + " Esc" + unfit, "", 0, 0, 0},
        {"[keys]\r\nnextPack=16\r\npreviousPack=1\r\n",
         refused + previous + " \xbc\xfc" "1" + unfit + also + next + " Shift" + unfit, "", 0, 0, 0},
        {"[sound]\r\npushToTalk=16\r\n", refused + talk + " Shift" + unfit, "", 0, 0, 0},
        {"[sound]\r\npushToTalk=113\r\n", refused + talk + " F2" + isRow2, "", 0, 0, 0},
        {"[sound]\r\npushToTalk=120\r\n[keys]\r\npreviousPack=120\r\nnextPack=120\r\n",
         refused + previous + " F9" + is(talk) + also + next + " F9" + is(talk), "", kF9, 0, 0},
        {"[keys]\r\npreviousPack=121\r\nnextPack=121\r\n", refused + next + " F10" + is(previous), "", 0, 121, 0},
        {"[keys]\r\npreviousPack=113\r\nnextPack=122\r\n", "", notArmed + previous + " F2" + isRow2, 0, 0, 122},
        {"[keys]\r\npreviousPack=123\r\nnextPack=122\r\n", "", "", 0, 123, 122},
    };
    for (const Case& c : cases) {
        platform::sim::SimPlatform fresh;
        app::MainWindow program{fresh};
        std::filesystem::create_directories(fresh.hostPath("C:\\Games\\Tool"));
        std::ofstream(fresh.hostPath("C:\\Games\\Tool\\jukebox.ini")) << c.ini;
        std::filesystem::create_directories(fresh.hostPath("D:\\"));
        std::filesystem::copy_file(std::string(TEST_SONGS_DIR) + "/row1.mp3", fresh.hostPath("D:\\row1.mp3"));
        std::ofstream(fresh.hostPath("C:\\Games\\Tool\\pz.ini"))
            << "[P]\r\n\xbf\xec\xbd\xdd\xbc\xfc" "1=112\r\n\xbf\xec\xbd\xdd\xbc\xfc" "2=113\r\n"
               "\xc2\xb7\xbe\xb6" "1=D:\\row1.mp3\r\n";
        fresh.loadWindow(app::mainForm(), program);
        std::vector<std::string> told;
        for (const auto& box : fresh.messageBoxes()) told.push_back(box.text);
        EXPECT_EQ(told, c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.told}) << c.ini;
        EXPECT_EQ(fresh.title(), c.title) << c.ini;
        EXPECT_TRUE(fresh.heldByUs(kF1) && fresh.heldByUs(kF2)) << c.ini;  // the rows keep their keys
        for (int key : {1, 16, 120, 121, 122, 123}) {  // Esc is the program's own
            EXPECT_EQ(fresh.heldByUs(key), key == c.previous || key == c.next) << c.ini << " " << key;
        }
        fresh.pressHotkey(kF1);
        fresh.advanceClock(50);
        int talked = 0;
        for (const auto& k : fresh.sentKeys()) talked = k.first;
        EXPECT_EQ(talked, c.talk) << c.ini;
    }
}

// A row given the push-to-talk key later stands aside, and the title says why.
TEST_F(KeySettings, ARowOnThePushToTalkKeyIsNotArmedAndSaysWhy) {
    start("[sound]\r\npushToTalk=120\r\n");
    sim.click(model::kStartButton);
    sim.setText(platform::editBox(1), std::to_string(kF9));
    sim.click(model::kStartButton);
    EXPECT_FALSE(sim.heldByUs(kF9));
    EXPECT_EQ(sim.title(), std::string(texts::kKeysNotArmed) + "F9" + texts::kIsPushToTalk);
    EXPECT_EQ(sim.control(platform::label(1)).textColour, platform::Colour::Red);
    choose({texts::kPushToTalk, texts::kNone});  // another push-to-talk key: the row plays again
    EXPECT_TRUE(sim.heldByUs(kF9));
    EXPECT_EQ(sim.title(), "");
}

// One device as output and voice output: refused in the menu, and from the file.
TEST_F(KeySettings, OneDeviceIsNeverBothOutputs) {
    start("[sound]\r\ndevice=Out: cable\r\ndeviceId=" + device("Out: cable").id + "\r\nvoice=Out: cable\r\nvoiceId=" +
          device("Out: cable").id + "\r\n");
    ASSERT_EQ(sim.messageBoxes().size(), 1u);
    EXPECT_EQ(sim.messageBoxes()[0].text, texts::kSameDeviceTwice);
    EXPECT_TRUE(sim.soundOutputs().voice.empty());
    choose({texts::kVoiceOutput, "Out: headset"});
    choose({texts::kOutputDevice, "Out: headset"});
    ASSERT_EQ(sim.messageBoxes().size(), 2u);
    EXPECT_EQ(sim.soundOutputs().device, chosen("Out: headset"));
    EXPECT_TRUE(sim.soundOutputs().voice.empty());
    EXPECT_TRUE(options::readSettings(sim).voice.empty());
}

}  // namespace

namespace {

// Settings that would silently not stick: a jukebox.ini that cannot be
// written is told once; one saved by Notepad as UTF-8 is read, converted and kept.
TEST_F(KeySettings, AJukeboxIniThatCannotBeWrittenIsToldOnce) {
    start("[sound]\r\nvoiceVolume=50\r\n");
    sim.makeReadOnly("C:\\Games\\Tool\\jukebox.ini");
    choose({texts::kVoiceVolume, "75%"});
    choose({texts::kOverlayKeys});
    ASSERT_EQ(sim.messageBoxes().size(), 1u);
    EXPECT_EQ(sim.messageBoxes()[0].text, texts::kSettingsNotWritten);
    EXPECT_EQ(sim.soundOutputs().voicePercent, 75);  // the choice holds for the session
}

// The same for the songs' measured loudness: told once, however many songs
// are measured and not kept.
TEST_F(KeySettings, LoudnessThatCannotBeKeptIsToldOnce) {
    start("[sound]\r\nnormalize=2\r\n");
    EXPECT_TRUE(sim.messageBoxes().empty());
    sim.failToKeepLoudness();
    sim.failToKeepLoudness();
    ASSERT_EQ(sim.messageBoxes().size(), 1u);
    EXPECT_EQ(sim.messageBoxes()[0].text, texts::kLoudnessNotWritten);
    EXPECT_EQ(sim.messageBoxes()[0].caption, texts::kInfoCaption);
}

TEST_F(KeySettings, AJukeboxIniInUtf8IsReadAsPzIniIs) {
    const std::string utf8 = "[sound]\r\ndevice=\xe6\x89\xac\xe5\xa3\xb0\xe5\x99\xa8\r\n";  // 扬声器
    start(utf8);
    EXPECT_EQ(sim.soundOutputs().device.name, "\xd1\xef\xc9\xf9\xc6\xf7");  // in code page 936
    EXPECT_EQ(bytes("jukebox.ini.utf8"), utf8);
    ASSERT_EQ(sim.messageBoxes().size(), 1u);
    EXPECT_EQ(sim.messageBoxes()[0].text, std::string(texts::kJukeboxUtf8Converted) + "jukebox.ini.utf8");
}

}  // namespace

namespace {

// Device names the profile functions would trim or unquote come back intact.
TEST_F(KeySettings, DeviceNamesWithQuotesOrBlanksAtTheirEndsComeBackIntact) {
    const std::vector<std::string> names = {"\"Quoted\"", "Trail  ", "  Lead", "'Single'", "Plain name"};
    std::vector<platform::OutputDevice> devices;
    for (const std::string& name : names) devices.push_back(device(name));
    sim.setOutputDevices(devices);
    start();
    for (const std::string& name : names) {
        choose({texts::kOutputDevice, name});
        EXPECT_EQ(options::readSettings(sim).device, chosen(name)) << name;
    }
}

// In a key box Alt, alone or with a key, is not recorded: Alt+Space goes on to open the menu.
TEST_F(KeySettings, AltInAKeyBoxIsNoKeyAndGoesOn) {
    start();
    sim.click(model::kStartButton);  // released: the key boxes take keys
    sim.setCapsLock(true);
    sim.typeKeyIn(platform::editBox(1), 18);
    sim.typeKeyIn(platform::editBox(1), 32, 4);
    EXPECT_EQ(sim.text(platform::editBox(1)), "112");
    sim.typeKeyIn(platform::editBox(1), 'Q');
    EXPECT_EQ(sim.text(platform::editBox(1)), "81");
}

}  // namespace
