// What a real Windows machine does that a forgiving Wine lets pass, shown on
// the real player.exe where Wine can be made to show it.
#include <gtest/gtest.h>

#include "tests/e2e/driver.h"
#include "tests/e2e/other_window.h"
#include "tests/e2e/songs.h"
#include "tests/e2e/test_folder.h"

namespace {

// A window of another program, with the focus, that notes the key-downs it
// gets (the key and its lParam), as a game or a voice app reads them.
class KeyWatcher {
public:
    KeyWatcher() : window_("JukeboxTestKeyWatcher", "voice app", &KeyWatcher::procedure, this, RECT{500, 100, 800, 300}) {
        window_.takeFocus();
    }
    HWND window() const { return window_.window(); }
    // The lParam of the first key-down of `key`; 0 while none came.
    LPARAM keyDown(WPARAM key) const {
        for (LONG i = 0; i < seen_; ++i)
            if (keys_[i] == key) return params_[i];
        return 0;
    }

private:
    static bool procedure(void* owner, HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
        auto& self = *static_cast<KeyWatcher*>(owner);
        if (message == WM_KEYDOWN && self.seen_ < kKept) {
            self.keys_[self.seen_] = wParam;
            self.params_[self.seen_] = lParam;
            ++self.seen_;
        }
        return false;
    }

    static constexpr LONG kKept = 64;
    volatile LONG seen_ = 0;
    WPARAM keys_[kKept] = {};
    LPARAM params_[kKept] = {};
    e2e::OtherWindow window_;  // last: its thread may call the procedure as soon as it is made
};

// Push-to-talk on a key of the extended part arrives as that key, not as its
// keypad twin (Insert without the extended flag is keypad 0).
TEST(WindowsAsItIs, PushToTalkOnAnExtendedKeyArrivesAsThatKey) {
    struct Case {
        WORD key;
        bool extended;
    } cases[] = {{VK_INSERT, true}, {VK_HOME, true}, {VK_DIVIDE, true}, {VK_F9, false}};
    for (const auto& c : cases) {
        const std::string folder = e2e::testFolder();
        e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + "row1.mp3"}));
        e2e::writeFile(folder + "jukebox.ini", "[sound]\r\npushToTalk=" + std::to_string(c.key) + "\r\n");
        e2e::Player player(folder);
        KeyWatcher app;
        ASSERT_TRUE(e2e::waitUntil([&] { return GetForegroundWindow() == app.window(); }, 2000));
        e2e::pressKey(VK_F5);
        const WPARAM seen = c.key;
        ASSERT_TRUE(e2e::waitUntil([&] { return app.keyDown(seen) != 0; }, 2000)) << c.key;
        const LPARAM lParam = app.keyDown(seen);
        EXPECT_EQ((lParam >> 16) & 0xFF, static_cast<LPARAM>(MapVirtualKeyA(c.key, 0) & 0xFF)) << c.key;
        EXPECT_EQ(((lParam >> 24) & 1) != 0, c.extended) << c.key;
        Sleep(1300);  // the song ends, the key goes up
    }
}

// The system's list of codec drivers without the MP3 codec for the test, as
// on a Windows N edition; Wine reads it from system.ini as Windows reads its
// Drivers32 key. Back as it was at the end.
class WithoutMp3Codec {
public:
    WithoutMp3Codec() {
        char folder[MAX_PATH] = {};
        GetWindowsDirectoryA(folder, MAX_PATH);
        path_ = std::string(folder) + "\\system.ini";
        original_ = e2e::readFile(path_);
        std::string changed = original_;
        const auto at = changed.find("msacm.l3acm=");
        if (at != std::string::npos) changed.insert(at, ";");
        e2e::writeFile(path_, changed);
    }
    ~WithoutMp3Codec() { e2e::writeFile(path_, original_); }
    bool removed() const { return e2e::readFile(path_) != original_; }

private:
    std::string path_, original_;
};

TEST(WindowsAsItIs, WithoutAnMp3CodecTheUserIsToldWhatToInstall) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + "row1.mp3"}));
    {
        WithoutMp3Codec noCodec;
        ASSERT_TRUE(noCodec.removed());
        e2e::Player player(folder);
        EXPECT_EQ(e2e::messageBoxText(player.processId()),
                  e2e::cp936("这台电脑上没有 MP3 解码器，歌曲都放不出声音。Windows 的 N 版不带它：请从微软网站下载安装"
                             "“媒体功能包”（Media Feature Pack），然后重新打开点歌机。"));
        e2e::closeMessageBox(player.processId());
    }
    e2e::Player player(folder);  // with the codec: nothing to say
    EXPECT_EQ(e2e::messageBoxText(player.processId(), 1500), "");
}

// A program in a drive's root: a song chosen from E:\\music moves the
// current folder there, and Esc still restarts it from E:\\. (Wine takes the
// bare "E:" the old restart gave as the root, which Windows does not: the
// unit case of the restart pins that; this shows the whole journey.) The run
// script maps E: to a folder of the tests through the prefix's dosdevices.
TEST(WindowsAsItIs, EscRestartsAProgramInADrivesRootAfterASongFromASubfolder) {
    const std::string root = "E:\\";
    ASSERT_NE(GetFileAttributesA(root.c_str()), INVALID_FILE_ATTRIBUTES) << "no drive E:";
    for (const char* name : {"player.exe", "pz.ini", "Restart.bat", "pz.ini.bak"}) DeleteFileA((root + name).c_str());
    CreateDirectoryA((root + "music").c_str(), nullptr);
    e2e::writeFile(root + "music\\b.mp3", "ID3");
    e2e::Player player(root);
    player.chooseFile(platform::button(1), root + "music\\b.mp3");
    // Esc is the dialog's until the program has taken the file.
    ASSERT_TRUE(e2e::waitUntil([&] { return player.text(platform::editBox(26)) == "b.mp3"; }));
    e2e::pressKey(VK_ESCAPE);
    ASSERT_TRUE(player.waitForExit(5000));
    const HWND restarted = e2e::restartedPlayerWindow(player.processId());
    ASSERT_TRUE(restarted != nullptr) << "the program vanished";
    e2e::endProcessOf(restarted);
}

// Windows refuses to create afresh a hidden or system file with normal
// attributes, and to copy onto a hidden or read-only one; Wine lets both
// through, so the attributes the files carry afterwards show what was done.
TEST(WindowsAsItIs, AHiddenPzIniIsConvertedAndBackedUpAndStaysHidden) {
    const std::string folder = e2e::testFolder();
    const std::string settings = folder + "pz.ini";
    // 甲包 with 快捷键1=116, as Notepad saves it in UTF-8, and hidden.
    e2e::writeFile(settings, "[\xe7\x94\xb2\xe5\x8c\x85]\r\n\xe5\xbf\xab\xe6\x8d\xb7\xe9\x94\xae" "1=116\r\n");
    SetFileAttributesA(settings.c_str(), FILE_ATTRIBUTE_HIDDEN);
    e2e::Player player(folder);
    e2e::messageBoxText(player.processId());  // converted, and told so
    e2e::closeMessageBox(player.processId());
    EXPECT_EQ(e2e::readFile(settings).substr(0, 6), e2e::cp936("[甲包]"));
    EXPECT_TRUE(GetFileAttributesA(settings.c_str()) & FILE_ATTRIBUTE_HIDDEN) << "the user's attributes were cleared";
    for (int save = 0; save < 2; ++save) {
        player.setText(platform::editBox(27), e2e::cp936("甲包"));
        player.click(platform::button(15));
        EXPECT_EQ(e2e::messageBoxText(player.processId(), 1000), "") << "save " << save;
        const DWORD backup = GetFileAttributesA((settings + ".bak").c_str());
        ASSERT_NE(backup, INVALID_FILE_ATTRIBUTES) << "save " << save;
        EXPECT_FALSE(backup & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY))
            << "a backup Windows would refuse to replace";
    }
}

}  // namespace
