// A new user's whole road through the real program: first start, keys
// captured, songs chosen, keys armed and heard from another program, the pack
// saved, a new start that finds it armed, the game overlay, and Esc back.
#include <gtest/gtest.h>

#include "tests/e2e/driver.h"
#include "tests/e2e/songs.h"
#include "tests/e2e/sound.h"

namespace {

using e2e::cp936;
using platform::button;
using platform::editBox;

// Presses a key in the program and gives it time to settle (captures wait 200 ms).
void press(WORD key) {
    e2e::pressKey(key);
    Sleep(450);
}

TEST(Journey, FromFirstStartToTheOverlayAndBack) {
    const std::string folder = e2e::freshFolder("journey");
    const std::string pack = folder + "pz.ini";
    std::unique_ptr<e2e::Player> player = std::make_unique<e2e::Player>(folder);

    // First start: nothing saved yet, the empty keys armed.
    EXPECT_EQ(SendMessageA(player->control(platform::comboBox(1)), CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(player->text(button(14)), cp936("修改快捷键"));
    EXPECT_FALSE(player->enabled(editBox(1)));

    // Release the keys and capture F5, F6 and F7 into rows 1 to 3.
    player->click(button(14));
    ASSERT_TRUE(e2e::waitUntil([&] { return player->enabled(editBox(1)); }));
    player->click(editBox(27));  // Caps Lock off, whatever it was
    Sleep(300);
    player->click(editBox(1));
    press(VK_F5);  // switches Caps Lock on and records nothing
    EXPECT_EQ(player->text(editBox(1)), "");
    for (int k = 1; k <= 3; ++k) {
        press(static_cast<WORD>(VK_F5 + k - 1));
        EXPECT_EQ(player->text(editBox(k)), std::to_string(VK_F5 + k - 1));
        press(VK_TAB);
    }

    // Songs for the three rows, through the system's open-file dialog.
    for (int k = 1; k <= 3; ++k) {
        player->chooseFile(button(k), e2e::songsFolder() + "row" + std::to_string(k) + ".mp3");
        EXPECT_TRUE(e2e::waitUntil([&] { return player->text(editBox(27 - k)) == "row" + std::to_string(k) + ".mp3"; }));
    }

    // Arm, and play each row from another program.
    player->click(button(14));
    ASSERT_TRUE(e2e::waitUntil([&] { return player->text(button(14)) == cp936("修改快捷键"); }));
    e2e::bringDesktopToFront();
    for (int k = 1; k <= 3; ++k) {
        e2e::SoundCapture capture;
        e2e::pressKey(static_cast<WORD>(VK_F5 + k - 1));
        Sleep(1500);
        EXPECT_NEAR(capture.heard(200 + 100 * k), 1000, 150) << k << ": " << e2e::describe(capture.runs());
    }

    // Save the rows as a pack: a name typed into the pack name box, then Enter.
    player->click(editBox(27));
    Sleep(300);
    for (WORD key : {WORD{'M'}, WORD{'I'}, WORD{'N'}, WORD{'E'}}) press(key);
    press(VK_RETURN);
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::readFile(pack).find("[mine]") != std::string::npos; }));
    EXPECT_NE(e2e::readFile(pack).find(cp936("路径2") + "=" + e2e::songsFolder() + "row2.mp3"), std::string::npos);
    EXPECT_EQ(SendMessageA(player->control(platform::comboBox(1)), CB_GETCOUNT, 0, 0), 1);

    // Close, and start again: the pack is loaded and armed without a click.
    player->close();
    ASSERT_TRUE(player->waitForExit(5000));
    player.reset();
    player = std::make_unique<e2e::Player>(folder);
    EXPECT_EQ(player->text(platform::comboBox(1)), "mine");
    EXPECT_EQ(player->text(editBox(2)), std::to_string(VK_F6));
    EXPECT_EQ(player->text(editBox(25)), "row2.mp3");
    player->saveScreenshot("journey-main-window");
    e2e::bringDesktopToFront();
    {
        e2e::SoundCapture capture;
        e2e::pressKey(VK_F6);
        Sleep(1500);
        EXPECT_NEAR(capture.heard(400), 1000, 150) << e2e::describe(capture.runs());
    }

    // The game overlay: keys still play; Esc brings the normal window back.
    player->click(button(17));
    ASSERT_TRUE(player->waitForOverlay());
    Sleep(800);
    e2e::screenshot("journey-overlay", RECT{0, 0, 300, 300});
    {
        e2e::SoundCapture capture;
        e2e::pressKey(VK_F7);
        Sleep(1500);
        EXPECT_NEAR(capture.heard(500), 1000, 150) << e2e::describe(capture.runs());
    }
    e2e::pressKey(VK_ESCAPE);
    ASSERT_TRUE(player->waitForExit(5000));
    const HWND restarted = e2e::restartedPlayerWindow(player->processId());
    ASSERT_TRUE(restarted != nullptr);
    EXPECT_TRUE(GetWindowLongA(restarted, GWL_STYLE) & WS_CAPTION);
    e2e::endProcessOf(restarted);
}

}  // namespace
