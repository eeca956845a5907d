// Choosing a song through the system's open-file dialog, and the restart
// through the Esc hot key, on the real program.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/e2e/driver.h"
#include "tests/e2e/test_folder.h"

namespace {

using e2e::cp936;
using platform::button;
using platform::editBox;

class SongAndRestart : public ::testing::Test {
protected:
    std::string folder = e2e::testFolder();
    e2e::Player player{folder};
};

TEST_F(SongAndRestart, TheDialogShowsTheChosenFileNameInTheRowsSongBox) {
    const std::string songFolder = folder + cp936("歌") + "\\";
    CreateDirectoryA(songFolder.c_str(), nullptr);
    const std::string song = songFolder + cp936("a淺.mp3");
    e2e::writeFile(song, "ID3");
    EXPECT_EQ(player.chooseFile(button(3), song), cp936("支持的格式"));  // the filter's one entry
    EXPECT_TRUE(e2e::waitUntil([&] { return player.text(editBox(24)) == cp936("a淺.mp3"); }));
    EXPECT_EQ(player.text(editBox(26)), "");
}

TEST_F(SongAndRestart, EscRestartsTheProgramThroughTheBatch) {
    const std::string batch = folder + "Restart.bat";
    e2e::writeFile(batch, std::string(500, 'x'));  // an old one is replaced, not appended to
    // A song from another folder moves the current directory; the restart still finds the program.
    const std::string elsewhere = e2e::freshFolder("songs-elsewhere") + "b.mp3";
    e2e::writeFile(elsewhere, "ID3");
    player.chooseFile(button(1), elsewhere);
    // Esc is the dialog's until the program has taken the file.
    ASSERT_TRUE(e2e::waitUntil([&] { return player.text(editBox(26)) == "b.mp3"; }));

    e2e::pressKey(VK_ESCAPE);
    ASSERT_TRUE(player.waitForExit(5000));
    const DWORD gone = GetTickCount();
    ASSERT_TRUE(e2e::fileExists(batch));
    EXPECT_EQ(e2e::readFile(batch),
              "@echo off \r\n@ping 127.0.0.1 -n 2 >nul\r\nstart \"\" \"player.exe\"\r\ndel Restart.bat");
    const HWND restarted = e2e::restartedPlayerWindow(player.processId());
    ASSERT_TRUE(restarted != nullptr);
    std::printf("restart: old window gone to new window shown in %lu ms\n", GetTickCount() - gone);
    EXPECT_TRUE(e2e::waitUntil([&] { return !e2e::fileExists(batch); }, 10000));
    e2e::endProcessOf(restarted);
}

TEST_F(SongAndRestart, EscRestartsAlsoWhileTheKeysAreReleased) {
    player.click(button(14));
    ASSERT_TRUE(e2e::waitUntil([&] { return player.text(button(14)) == cp936("启动"); }));
    e2e::pressKey(VK_ESCAPE);
    ASSERT_TRUE(player.waitForExit(5000));
    const HWND restarted = e2e::restartedPlayerWindow(player.processId());
    ASSERT_TRUE(restarted != nullptr);
    e2e::endProcessOf(restarted);
}

TEST(RestartFromAnOddFolder, WorksWithBlanksAndChineseInThePath) {
    const std::string folder = e2e::freshFolder(cp936("重 启 Juke Box"));
    e2e::Player player(folder);
    e2e::pressKey(VK_ESCAPE);
    ASSERT_TRUE(player.waitForExit(5000));
    const HWND restarted = e2e::restartedPlayerWindow(player.processId());
    ASSERT_TRUE(restarted != nullptr);
    e2e::endProcessOf(restarted);
    EXPECT_TRUE(e2e::waitUntil([&] { return !e2e::fileExists(folder + "Restart.bat"); }, 10000));
}

}  // namespace
