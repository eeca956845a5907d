// Faults a hostile user meets on the real program: files that hold up the
// player, a player that never idles, restarts that cannot go ahead or meet a
// %, names that save into other packs, pz.ini in UTF-8, a backup in the way,
// keys another program holds, a held key, and Esc kept for the game. (A song
// named outside code page 936: code_page_test.cpp.)
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/e2e/driver.h"
#include "tests/e2e/songs.h"
#include "tests/e2e/sound.h"
#include "tests/e2e/test_folder.h"

namespace {

using e2e::cp936;
using platform::button;
using platform::comboBox;
using platform::editBox;

// A file of `size` bytes whose start is `head` and whose rest reads as zeros
// (sparse where the file system allows).
void writeSparse(const std::string& path, const std::string& head, long long size) {
    e2e::writeFile(path, head);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = size;
    SetFilePointerEx(file, end, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    CloseHandle(file);
}

TEST(Hostile, NoFileHoldsUpTheNextKey) {
    const std::string folder = e2e::testFolder();
    const std::string song = e2e::readFile(e2e::songsFolder() + "row1.mp3");
    writeSparse(folder + "huge.mp3", "", 5LL << 30);             // 5 GB that is no MP3
    writeSparse(folder + "tail.mp3", song, song.size() + (1LL << 30));  // a song, then 1 GB of zeros
    // F5 to F8: the huge file, the song with the long tail, an endless stream, a song.
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {folder + "huge.mp3", folder + "tail.mp3", "Z:\\dev\\zero",
                                                             e2e::songsFolder() + "row2.mp3"}));
    e2e::Player player(folder);
    e2e::bringDesktopToFront();
    for (WORD hostile : {WORD{VK_F5}, WORD{VK_F6}, WORD{VK_F7}}) {
        e2e::SoundCapture capture;
        e2e::pressKey(hostile);
        Sleep(500);
        const DWORD pressed = GetTickCount();
        e2e::pressKey(VK_F8);
        EXPECT_TRUE(capture.waitUntilHeard(400, 100, 1000)) << hostile << ": " << e2e::describe(capture.runs());
        std::printf("key %u, then a song: heard %lu ms after its key\n", hostile, GetTickCount() - pressed);
        Sleep(1500);
    }
    EXPECT_FALSE(player.waitForExit(0));
}

TEST(Hostile, AfterASongThePlayerWritesNothingMore) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + "row1.mp3"}));
    e2e::Player player(folder);
    e2e::bringDesktopToFront();
    e2e::SoundCapture capture;
    e2e::pressKey(VK_F5);
    ASSERT_TRUE(capture.waitUntilHeard(300, 100));
    EXPECT_EQ(e2e::runningStreams(), 1);  // the song's
    ASSERT_TRUE(capture.waitUntilHeard(300, 900));
    Sleep(1000);  // the song has ended and the device is at rest
    EXPECT_EQ(e2e::runningStreams(), 0) << "a stream runs while nothing plays";
}

TEST(Hostile, ARestartThatCannotWriteItsBatchKeepsTheProgramAndGivesTheNormalWindowBack) {
    const std::string folder = e2e::testFolder();
    CreateDirectoryA((folder + "Restart.bat").c_str(), nullptr);  // a folder in the way
    e2e::Player player(folder);
    player.click(button(17));
    ASSERT_TRUE(player.waitForOverlay());
    Sleep(500);
    e2e::pressKey(VK_ESCAPE);
    EXPECT_EQ(e2e::messageBoxText(player.processId()), cp936("无法重新启动：程序所在的文件夹里写不进 Restart.bat。"
                                                            "请把程序移到一个可以写入的文件夹（例如桌面上的新文件夹）再运行。"));
    EXPECT_FALSE(player.waitForExit(0));
    EXPECT_TRUE(GetWindowLongA(player.window(), GWL_STYLE) & WS_CAPTION);  // the normal window, in place
    EXPECT_TRUE(player.visible(button(14)));
    e2e::closeMessageBox(player.processId());
    e2e::pressKey(VK_ESCAPE);  // told once
    Sleep(1000);
    EXPECT_EQ(e2e::messageBoxText(player.processId(), 0), "");
    EXPECT_FALSE(player.waitForExit(0));
}

TEST(Hostile, APercentInTheNameOfTheProgramOrItsFolderRestartsAllTheSame) {
    for (const char* name : {"100%.exe", "a%OS%.exe"}) {
        const std::string folder = e2e::freshFolder(std::string("a%OS%b-") + (name[0] == '1' ? "1" : "2"));
        e2e::Player player(folder, name);
        e2e::pressKey(VK_ESCAPE);
        ASSERT_TRUE(player.waitForExit(5000)) << name;
        const HWND restarted = e2e::restartedPlayerWindow(player.processId());
        EXPECT_TRUE(restarted != nullptr) << name;
        if (restarted) e2e::endProcessOf(restarted);
        EXPECT_TRUE(e2e::waitUntil([&] { return !e2e::fileExists(folder + "Restart.bat"); }, 10000)) << name;
    }
}

TEST(Hostile, ANameThatDiffersOnlyInCaseOrBlanksSavesIntoThatPackAndBlanksAreRefused) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("Rock", {"C:\\r1.mp3", "C:\\r2.mp3"}) + "\r\n" +
                                          e2e::packOfSongs("Jazz", {"C:\\j1.mp3"}));
    e2e::Player player(folder);
    HWND list = player.control(comboBox(1));
    SendMessageA(list, CB_SETCURSEL, 1, 0);  // Jazz, as the user picks it
    SendMessageA(player.window(), WM_COMMAND, MAKEWPARAM(1000 + 100 * 4 + 1, CBN_SELENDOK), reinterpret_cast<LPARAM>(list));
    ASSERT_TRUE(e2e::waitUntil([&] { return player.text(editBox(26)) == "j1.mp3"; }));
    player.setText(editBox(27), "ROCK");
    player.click(button(15));
    Sleep(500);
    EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 2);  // Rock and Jazz, nothing more
    char value[64] = {};
    GetPrivateProfileStringA("Rock", (cp936("路径") + "1").c_str(), "", value, sizeof value, (folder + "pz.ini").c_str());
    EXPECT_STREQ(value, "C:\\j1.mp3");  // Rock now holds Jazz's rows, as 保存 under its name would
    player.setText(editBox(27), "   ");
    player.click(button(15));
    EXPECT_EQ(e2e::messageBoxText(player.processId()), cp936("名称不能为空"));
    e2e::closeMessageBox(player.processId());
    EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 2);
}

TEST(Hostile, AUtf8SettingsFileIsReadConvertedAndKept) {
    const std::string folder = e2e::testFolder();
    // 甲包 with 快捷键1=116 and 路径1=C:\歌\a.mp3, as Notepad saves it in UTF-8.
    const std::string utf8 = "[\xe7\x94\xb2\xe5\x8c\x85]\r\n\xe5\xbf\xab\xe6\x8d\xb7\xe9\x94\xae" "1=116\r\n"
                             "\xe8\xb7\xaf\xe5\xbe\x84" "1=C:\\\xe6\xad\x8c\\a.mp3\r\n";
    e2e::writeFile(folder + "pz.ini", utf8);
    e2e::Player player(folder);
    EXPECT_EQ(e2e::messageBoxText(player.processId()),
              cp936("pz.ini 是 UTF-8 编码的，已转换为本程序使用的 GBK 编码；原文件保留为 pz.ini.utf8"));
    e2e::closeMessageBox(player.processId());
    EXPECT_EQ(player.text(comboBox(1)), cp936("甲包"));
    EXPECT_EQ(player.text(editBox(1)), "116");
    EXPECT_EQ(player.text(editBox(26)), "a.mp3");
    EXPECT_EQ(e2e::readFile(folder + "pz.ini.utf8"), utf8);
    player.setText(editBox(27), cp936("甲包"));
    player.click(button(15));
    const std::string path = folder + "pz.ini";
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::readFile(path).find(cp936("路径") + "13=") != std::string::npos; }));
    char value[64] = {};
    for (int k = 1; k <= 13; ++k) {
        GetPrivateProfileStringA(cp936("甲包").c_str(), (cp936("快捷键") + std::to_string(k)).c_str(), "", value,
                                 sizeof value, path.c_str());
        EXPECT_STREQ(value, k == 1 ? "116" : "") << k;  // keys 1 to 9 stay apart
    }
}

TEST(Hostile, ABackupThatCannotBeMadeIsToldAndThePackSavedAllTheSame) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("A", {"C:\\a.mp3"}));
    CreateDirectoryA((folder + "pz.ini.bak").c_str(), nullptr);
    e2e::Player player(folder);
    player.setText(editBox(27), "B");
    player.click(button(15));
    EXPECT_EQ(e2e::messageBoxText(player.processId()), cp936("注意：无法写入备份 pz.ini.bak，这次保存没有备份。"));
    e2e::closeMessageBox(player.processId());
    EXPECT_NE(e2e::readFile(folder + "pz.ini").find("[B]"), std::string::npos);
}

TEST(Hostile, KeysAnotherProgramHoldsAreShownAndAHeldKeyPlaysOnce) {
    ASSERT_TRUE(RegisterHotKey(nullptr, 0x7001, 0, VK_F5));  // this program holds F5
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini",
                   e2e::packOfSongs("P", {e2e::songsFolder() + "row1.mp3", e2e::songsFolder() + "long3s.mp3"}));
    {
        e2e::Player player(folder);
        EXPECT_EQ(player.text(player.window()), cp936("这些热键无法使用（已被其他程序或另一行占用）：F5"));
    }
    UnregisterHotKey(nullptr, 0x7001);
    e2e::Player player(folder);
    EXPECT_EQ(player.text(player.window()), "");
    e2e::bringDesktopToFront();
    // F6 held down for half a second: the keyboard repeats it, the song starts once.
    e2e::SoundCapture capture;
    INPUT down = {};
    down.type = INPUT_KEYBOARD;
    down.ki.wVk = VK_F6;
    for (int i = 0; i < 15; ++i) {
        SendInput(1, &down, sizeof down);
        Sleep(33);
    }
    INPUT up = down;
    up.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &up, sizeof up);
    Sleep(4000);
    EXPECT_NEAR(capture.heard(1000), 3000, 150) << e2e::describe(capture.runs());
}

TEST(Hostile, WithEscKeptForTheGameEscReachesItUntilTheOverlayIsUp) {
    const std::string folder = e2e::testFolder();
    e2e::Player player(folder);
    EXPECT_FALSE(e2e::hotkeyFree(VK_ESCAPE));  // ours until the user asks
    player.bringToFront();
    e2e::chooseFromWindowMenu(e2e::WindowMenuItem::EscOnlyInOverlay);
    EXPECT_EQ(e2e::readFile(folder + "jukebox.ini"), "[keys]\r\nescOnlyInOverlay=1\r\n");
    EXPECT_TRUE(e2e::hotkeyFree(VK_ESCAPE));  // the game's
    player.click(button(17));
    ASSERT_TRUE(player.waitForOverlay());
    EXPECT_FALSE(e2e::hotkeyFree(VK_ESCAPE));  // ours while the overlay is up
    e2e::pressKey(VK_ESCAPE);
    ASSERT_TRUE(player.waitForExit(5000));
    const HWND restarted = e2e::restartedPlayerWindow(player.processId());
    ASSERT_TRUE(restarted != nullptr);
    EXPECT_TRUE(e2e::hotkeyFree(VK_ESCAPE));  // the game's again after the restart
    e2e::endProcessOf(restarted);
}

}  // namespace

namespace {

// Esc closes the window menu and a message box, as in every program; it
// restarts the program (and loses the rows edited since the last save) only
// when none of the program's own windows is open. Afterwards it is the
// restart again.
TEST(Hostile, EscClosesTheWindowMenuAndAMessageBoxWithoutARestart) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {"C:\\a.mp3"}));
    e2e::Player player(folder);
    player.bringToFront();
    ASSERT_TRUE(e2e::openWindowMenu());
    e2e::pressKey(VK_ESCAPE);
    EXPECT_FALSE(player.waitForExit(3000));  // the menu closed; the program stays

    player.setText(editBox(27), "   ");
    player.click(button(15));
    ASSERT_EQ(e2e::messageBoxText(player.processId()), cp936("名称不能为空"));
    e2e::pressKey(VK_ESCAPE);
    EXPECT_FALSE(player.waitForExit(3000));
    EXPECT_TRUE(e2e::messageBoxText(player.processId(), 500).empty());  // closed by Esc

    e2e::pressKey(VK_ESCAPE);  // nothing of ours open: the restart, as ever
    EXPECT_TRUE(player.waitForExit(5000));
    const HWND restarted = e2e::restartedPlayerWindow(player.processId());
    ASSERT_TRUE(restarted != nullptr);
    e2e::endProcessOf(restarted);
}

}  // namespace
