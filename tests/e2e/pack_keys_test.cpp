// The keys that switch packs, pressed in another program: the list, the rows
// and the armed keys follow, in a ring, and the song that plays goes on.
#include <gtest/gtest.h>

#include "tests/e2e/driver.h"
#include "tests/e2e/songs.h"
#include "tests/e2e/sound.h"
#include "tests/e2e/test_folder.h"

namespace {

// Three packs, each with one song on F5: A the 8-second 440 Hz song, B row1.mp3
// (300 Hz), C row3.mp3 (500 Hz).
std::string threePacks() {
    const std::string songs = e2e::songsFolder();
    return e2e::packOfSongs("A", {songs + "tone8s.mp3"}) + e2e::packOfSongs("B", {songs + "row1.mp3"}) +
           e2e::packOfSongs("C", {songs + "row3.mp3"});
}

TEST(PackKeys, SwitchPacksInARingWhileTheSongPlaysOn) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", threePacks());
    e2e::writeFile(folder + "jukebox.ini", "[keys]\r\npreviousPack=120\r\n");  // F9, set in an earlier run
    e2e::Player player(folder);
    // 下一个音乐包 ▸ 设置…, then F11 in the window.
    player.bringToFront();
    e2e::chooseFromWindowMenu(e2e::WindowMenuItem::NextPack, 1);
    e2e::pressKey(VK_F11);
    Sleep(300);
    EXPECT_EQ(e2e::readFile(folder + "jukebox.ini"), "[keys]\r\npreviousPack=120\r\nnextPack=122\r\n");
    EXPECT_EQ(player.text(platform::comboBox(1)), "A");
    const std::string title = player.text(player.window());

    e2e::bringDesktopToFront();
    e2e::SoundCapture capture;
    e2e::pressKey(VK_F5);
    ASSERT_TRUE(capture.waitUntilHeard(440, 300)) << e2e::describe(capture.runs());
    const DWORD playing = GetTickCount();
    e2e::pressKey(VK_F11);
    EXPECT_TRUE(e2e::waitUntil([&] { return player.text(platform::comboBox(1)) == "B"; }, 1000));
    EXPECT_EQ(player.text(platform::editBox(26)), "row1.mp3");  // row 1's song box
    Sleep(1200);
    // The song went on across the switch, without a gap.
    const int since = static_cast<int>(GetTickCount() - playing);
    EXPECT_GE(capture.heard(440), since + 250) << e2e::describe(capture.runs());
    EXPECT_EQ(capture.heard(300), 0);

    // F5 is B's key now, and cuts A's song.
    e2e::SoundCapture b;
    e2e::pressKey(VK_F5);
    EXPECT_TRUE(b.waitUntilHeard(300, 500)) << e2e::describe(b.runs());

    // Back through the ring: A, then C; forward again from C: A.
    struct Step {
        WORD key;
        const char* pack;
    } steps[] = {{VK_F9, "A"}, {VK_F9, "C"}, {VK_F11, "A"}, {VK_F11, "B"}, {VK_F11, "C"}};
    for (const Step& step : steps) {
        Sleep(100);  // presses as quick as a hand's, each let up before the next
        e2e::pressKey(step.key);
        EXPECT_TRUE(e2e::waitUntil([&] { return player.text(platform::comboBox(1)) == step.pack; }, 1000))
            << step.pack << " " << player.text(platform::comboBox(1));
    }
    // C's song on F5, armed as the pack came.
    e2e::SoundCapture c;
    e2e::pressKey(VK_F5);
    EXPECT_TRUE(c.waitUntilHeard(500, 500)) << e2e::describe(c.runs());
    EXPECT_EQ(player.text(player.window()), title);  // every key held, nothing to tell
}

// A pack key held down switches once, however long the keyboard repeats it.
TEST(PackKeys, AHeldKeySwitchesOnce) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", threePacks());
    e2e::writeFile(folder + "jukebox.ini", "[keys]\r\nnextPack=122\r\n");
    e2e::Player player(folder);
    e2e::bringDesktopToFront();
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = VK_F11;
    for (int i = 0; i < 8; ++i) {  // a key down and the keyboard's repeats
        SendInput(1, &input, sizeof input);
        Sleep(40);
    }
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
    Sleep(500);
    EXPECT_EQ(player.text(platform::comboBox(1)), "B");
}

// Pack keys from jukebox.ini: one that can never be held is none, told at
// start; one on a row's key stands aside for the row (the system holds a key
// for one registration only), and the title names the row.
TEST(PackKeys, KeysThatCannotBeUsedAreNamedWithWhatKeepsThem) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", threePacks());
    e2e::writeFile(folder + "jukebox.ini", "[keys]\r\npreviousPack=116\r\nnextPack=16\r\n");  // F5, the rows' key; Shift
    e2e::Player player(folder);
    EXPECT_EQ(e2e::messageBoxText(player.processId()),
              e2e::cp936("jukebox.ini 里的这些键不能使用，已当作“无”，请在窗口菜单里重新设置："
                         "下一个音乐包键 Shift（修饰键、Esc 和鼠标键都不行）"));
    e2e::closeMessageBox(player.processId());
    const std::string told = e2e::cp936("这些热键无法使用（已被其他程序或另一行占用）：上一个音乐包键 F5（已是第 1 行的热键）");
    EXPECT_TRUE(e2e::waitUntil([&] { return player.text(player.window()) == told; }, 2000))
        << player.text(player.window());
    // F5 plays the row's song, and the pack stays.
    e2e::bringDesktopToFront();
    e2e::SoundCapture capture;
    e2e::pressKey(VK_F5);
    EXPECT_TRUE(capture.waitUntilHeard(440, 500)) << e2e::describe(capture.runs());
    EXPECT_EQ(player.text(platform::comboBox(1)), "A");
}

}  // namespace
