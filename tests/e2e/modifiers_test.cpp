// 热键修饰键: the row keys and the pack keys held with a modifier, pressed in
// another program as a user would, and heard.
#include <gtest/gtest.h>

#include "tests/e2e/driver.h"
#include "tests/e2e/songs.h"
#include "tests/e2e/sound.h"
#include "tests/e2e/test_folder.h"

namespace {

// Packs A and B, row 1 on F1 in each: A sings row1.mp3 (300 Hz), B row2.mp3 (400 Hz).
std::string twoPacksOnF1() {
    std::string ini;
    for (const char* pack : {"A", "B"}) {
        const std::string song = e2e::songsFolder() + (pack[0] == 'A' ? "row1.mp3" : "row2.mp3");
        ini += std::string("[") + pack + "]\r\n" + e2e::cp936("快捷键") + "1=112\r\n" + e2e::cp936("路径") + "1=" +
               song + "\r\n";
    }
    return ini;
}

TEST(HotkeyModifiers, WithCtrlSetAKeyAlonePlaysNothingAndCtrlWithItPlays) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", twoPacksOnF1());
    e2e::writeFile(folder + "jukebox.ini", "[keys]\r\nnextPack=122\r\nmodifiers=2\r\n");
    e2e::Player player(folder);
    e2e::bringDesktopToFront();
    EXPECT_TRUE(e2e::hotkeyFree(VK_F1));
    EXPECT_FALSE(e2e::hotkeyFree(VK_F1, MOD_CONTROL));

    e2e::SoundCapture alone;
    e2e::pressKey(VK_F1);
    Sleep(1200);
    EXPECT_EQ(alone.heard(300), 0) << e2e::describe(alone.runs());
    e2e::SoundCapture withCtrl;
    e2e::pressKeyWith(VK_CONTROL, VK_F1);
    EXPECT_TRUE(withCtrl.waitUntilHeard(300, 300)) << e2e::describe(withCtrl.runs());

    e2e::pressKey(VK_F11);
    Sleep(500);
    EXPECT_EQ(player.text(platform::comboBox(1)), "A");
    e2e::pressKeyWith(VK_CONTROL, VK_F11);
    EXPECT_TRUE(e2e::waitUntil([&] { return player.text(platform::comboBox(1)) == "B"; }, 1000));
    Sleep(1200);  // A's song ends
    e2e::SoundCapture b;
    e2e::pressKeyWith(VK_CONTROL, VK_F1);
    EXPECT_TRUE(b.waitUntilHeard(400, 300)) << e2e::describe(b.runs());
    EXPECT_EQ(b.heard(300), 0);
}

// 热键修饰键 ▸ (无, Ctrl, Alt, Ctrl+Shift, Alt+Shift, Ctrl+Alt) opened from the
// window menu: which entries are checked; empty when the menu did not open.
std::vector<bool> modifierChecks() {
    if (!e2e::openWindowMenu()) return {};
    e2e::pressKey(VK_UP);
    e2e::pressKey(VK_UP);  // above 开机时启动
    e2e::pressKey(VK_RIGHT);
    if (!e2e::waitUntil([] { return e2e::openMenus() == 2; })) return {};
    e2e::pressKey(VK_DOWN);  // the highlight, whose check mark is light, on Ctrl
    Sleep(300);              // drawn
    const std::vector<bool> checks = e2e::openSubmenuChecks(6);
    e2e::pressKey(VK_ESCAPE);
    e2e::pressKey(VK_ESCAPE);
    if (!e2e::waitUntil([] { return e2e::openMenus() == 0; })) return {};
    return checks;
}

TEST(HotkeyModifiers, TheMenuChecksTheChoiceAndAChoiceTakesTheKeysAtOnce) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", twoPacksOnF1());
    e2e::Player player(folder);
    player.bringToFront();
    // As it opens: 无 checked.
    EXPECT_EQ(modifierChecks(), (std::vector<bool>{true, false, false, false, false, false}));

    e2e::chooseFromWindowMenu(e2e::WindowMenuItem::HotkeyModifiers, 2);  // Alt
    EXPECT_EQ(e2e::readFile(folder + "jukebox.ini"), "[keys]\r\nmodifiers=1\r\n");
    EXPECT_TRUE(e2e::hotkeyFree(VK_F1));
    EXPECT_FALSE(e2e::hotkeyFree(VK_F1, MOD_ALT));
    EXPECT_EQ(modifierChecks(), (std::vector<bool>{false, false, true, false, false, false}));
    e2e::bringDesktopToFront();
    e2e::SoundCapture capture;
    e2e::pressKeyWith(VK_MENU, VK_F1);
    EXPECT_TRUE(capture.waitUntilHeard(300, 300)) << e2e::describe(capture.runs());
}

}  // namespace
