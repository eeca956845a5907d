// Faults from outside while the program runs: song files changed under a
// playing song, pz.ini rewritten by another program, a second copy of the
// program, and a storm of hot keys. Nothing crashes, hangs or loses a pack.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/e2e/driver.h"
#include "tests/e2e/songs.h"
#include "tests/e2e/sound.h"
#include "tests/e2e/test_folder.h"

namespace {

using e2e::cp936;

// Each F5 here replays the pack's only row, so every press after a change to song.mp3 reopens the
// file as it now stands: cut to 6000 bytes, then replaced by notmp3.mp3, then gone.
TEST(Faults, ASongFileTruncatedDeletedOrReplacedWhileItPlays) {
    const std::string folder = e2e::testFolder();
    const std::string song = folder + "song.mp3";
    CopyFileA((e2e::songsFolder() + "long3s.mp3").c_str(), song.c_str(), FALSE);
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {song}));
    e2e::Player player(folder);
    e2e::bringDesktopToFront();

    e2e::pressKey(VK_F5);
    Sleep(300);
    {  // cut short by another program
        // The share flags let this open succeed while the player may still hold the file open for
        // reading.
        HANDLE file = CreateFileA(song.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        // Moving the pointer to byte 6000 and setting the end there keeps only the first 6000
        // bytes.
        SetFilePointer(file, 6000, nullptr, FILE_BEGIN);
        SetEndOfFile(file);
        CloseHandle(file);
    }
    Sleep(500);
    e2e::pressKey(VK_F5);  // plays what is left
    Sleep(300);
    e2e::writeFile(song, e2e::readFile(e2e::songsFolder() + "notmp3.mp3"));  // replaced by something else
    Sleep(300);
    e2e::pressKey(VK_F5);
    Sleep(300);
    DeleteFileA(song.c_str());
    e2e::pressKey(VK_F5);
    Sleep(500);
    // A zero wait only asks whether the process is still alive at this moment.
    EXPECT_FALSE(player.waitForExit(0));
    // A valid song back under the same path must play again, so none of the broken files left the
    // player stuck.
    CopyFileA((e2e::songsFolder() + "row2.mp3").c_str(), song.c_str(), FALSE);
    e2e::SoundCapture capture;
    e2e::pressKey(VK_F5);
    Sleep(1600);
    EXPECT_NEAR(capture.heard(400), 1000, 150) << e2e::describe(capture.runs());
}

TEST(Faults, ASettingsFileRewrittenByAnotherProgramIsReadAfresh) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("A", {"C:\\a.mp3"}));
    e2e::Player player(folder);
    // Edit box 26 holds row 1's song as a bare file name: C:\a.mp3 shows as a.mp3.
    EXPECT_EQ(player.text(platform::editBox(26)), "a.mp3");
    e2e::writeFile(folder + "pz.ini",
                   e2e::packOfSongs("X", {"C:\\x.mp3"}) + "\r\n" + e2e::packOfSongs("Y", {"C:\\y.mp3"}));
    // Nothing reloads pz.ini until button 16 is clicked, and the rows change a moment later, hence
    // the polling wait.
    player.click(platform::button(16));
    ASSERT_TRUE(e2e::waitUntil([&] { return player.text(platform::editBox(26)) == "x.mp3"; }));
    HWND list = player.control(platform::comboBox(1));
    // Both packs of the rewritten file are listed, and the first, X, is selected.
    EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(player.text(platform::comboBox(1)), "X");
    // Garbage in place of the file: the rows empty, nothing breaks, a save still works.
    std::string garbage;
    // Every byte falls in 1 to 251, so the text holds no zero byte; for i = 1, 7919 % 251 = 138,
    // so the byte is 139.
    for (unsigned i = 0; i < 100000; ++i) garbage += static_cast<char>((i * 7919u) % 251 + 1);
    e2e::writeFile(folder + "pz.ini", garbage);
    player.click(platform::button(16));
    Sleep(500);
    // The pack name box gets Z and button 15 saves, so the save runs over the unreadable file.
    player.setText(platform::editBox(27), "Z");
    player.click(platform::button(15));
    // Bytes the profile functions would rewrite are kept first.
    EXPECT_EQ(e2e::messageBoxText(player.processId()),
              cp936("pz.ini 里有本程序读不懂的字节，保存时会被改写；保存前的原文件保留为 pz.ini.kept"));
    e2e::closeMessageBox(player.processId());
    // The kept copy must hold the garbage byte for byte, taken before the save rewrote pz.ini.
    EXPECT_EQ(e2e::readFile(folder + "pz.ini.kept"), garbage);
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::readFile(folder + "pz.ini").find("[Z]") != std::string::npos; }));
    EXPECT_FALSE(player.waitForExit(0));
}

TEST(Faults, ASecondCopyFindsItsKeysTakenAndTheFirstKeepsThem) {
    const std::string first = e2e::testFolder();
    const std::string second = e2e::freshFolder("second-copy");
    const std::string pack = e2e::packOfSongs("P", {e2e::songsFolder() + "row1.mp3"});
    e2e::writeFile(first + "pz.ini", pack);
    e2e::writeFile(second + "pz.ini", pack);
    e2e::Player one(first);
    {
        e2e::Player two(second);
        // The second copy shows the same button text as a copy whose keys are armed, even though
        // the first copy holds them.
        EXPECT_EQ(two.text(platform::button(14)), cp936("修改快捷键"));  // no message box either
        e2e::bringDesktopToFront();
        e2e::SoundCapture capture;
        e2e::pressKey(VK_F5);
        Sleep(1500);
        // About 1000 means the song played once; had both copies answered F5, more would be heard.
        EXPECT_NEAR(capture.heard(300), 1000, 150) << e2e::describe(capture.runs());  // once, from the first
        two.close();
        EXPECT_TRUE(two.waitForExit(5000));
    }
    e2e::SoundCapture capture;
    e2e::pressKey(VK_F5);
    Sleep(1500);
    EXPECT_NEAR(capture.heard(300), 1000, 150) << e2e::describe(capture.runs());
    // After the second copy exits, Esc is still registered, so closing it took nothing from the
    // first.
    EXPECT_FALSE(e2e::hotkeyFree(VK_ESCAPE));
}

TEST(Faults, AThousandRapidPressesAcrossRows) {
    const std::string folder = e2e::testFolder();
    std::vector<std::string> songs;
    for (int k = 1; k <= 5; ++k) songs.push_back(e2e::songsFolder() + "row" + std::to_string(k) + ".mp3");
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", songs));
    e2e::Player player(folder);
    e2e::bringDesktopToFront();
    for (int i = 0; i < 1000; ++i) {
        // i % 5 cycles F5 to F9 over the five rows, with a 5 ms pause after every tenth press.
        e2e::pressKey(static_cast<WORD>(VK_F5 + i % 5));
        if (i % 10 == 0) Sleep(5);
    }
    Sleep(1500);
    e2e::SoundCapture capture;
    // After the storm settles, F7 alone must still play its row cleanly.
    e2e::pressKey(VK_F7);
    Sleep(1500);
    EXPECT_NEAR(capture.heard(500), 1000, 150) << e2e::describe(capture.runs());
    EXPECT_FALSE(player.waitForExit(0));
}

TEST(Faults, HostileSettingsFilesNeitherHangTheStartNorLosePacksOnSave) {
    const std::string folder = e2e::testFolder();
    std::string garbage;
    // One megabyte of bytes from 1 to 251, again with no zero byte.
    for (unsigned i = 0; i < 1024 * 1024; ++i) garbage += static_cast<char>((i * 7919u) % 251 + 1);
    const std::string a = e2e::packOfSongs("A", {"C:\\a.mp3"}), b = e2e::packOfSongs("B", {"C:\\b.mp3"});
    // The explicit length keeps the zero byte inside the literal; without it the string would end
    // at "x=".
    const std::string hostile = a + garbage + "\r\n" + std::string("x=\0y\r\n", 7) + b;
    e2e::writeFile(folder + "pz.ini", hostile);
    e2e::Player player(folder);
    std::printf("start with a 1 MB hostile pz.ini: window after %lu ms\n", player.startMilliseconds());
    // The load stops before B, so pack A stays selected.
    EXPECT_EQ(player.text(platform::comboBox(1)), "A");
    player.setText(platform::editBox(27), "C");
    player.click(platform::button(15));
    EXPECT_EQ(e2e::messageBoxText(player.processId()),
              cp936("pz.ini 里有本程序读不懂的字节，保存时会被改写；保存前的原文件保留为 pz.ini.kept"));
    e2e::closeMessageBox(player.processId());
    const std::string path = folder + "pz.ini";
    // The save has ended when its last value stands in the file.
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::readFile(path).find(cp936("路径") + "13=") != std::string::npos; }));
    char value[256] = {};
    GetPrivateProfileStringA("A", (cp936("路径") + "1").c_str(), "", value, sizeof value, path.c_str());
    // Reading row 1 back shows A survived the save intact.
    EXPECT_STREQ(value, "C:\\a.mp3");
    // Behind the zero byte the system's functions read nothing and write nothing
    // back: B survives in the file as it was before the save.
    EXPECT_EQ(e2e::readFile(path + ".bak"), hostile);
    EXPECT_EQ(e2e::readFile(path + ".kept"), hostile);
    // The close box still shuts the program after the hostile save.
    player.close();
    EXPECT_TRUE(player.waitForExit(5000));
}

}  // namespace
