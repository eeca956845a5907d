// Keys pressed in the real key boxes become their codes, with the Caps Lock
// handshake, and nothing else lands in the boxes.
#include <gtest/gtest.h>

#include "tests/e2e/driver.h"
#include "tests/e2e/test_folder.h"

namespace {

using e2e::cp936;
using platform::button;
using platform::editBox;

class Capture : public ::testing::Test {
protected:
    void SetUp() override {
        player.click(button(14));  // release the keys: the boxes take keys
        ASSERT_TRUE(e2e::waitUntil([&] { return player.enabled(editBox(1)); }));
        // The pack name box switches Caps Lock off, whatever it was.
        player.click(platform::editBox(27));
        Sleep(300);
    }
    // Presses A in a key box until it is recorded: Caps Lock is on then.
    bool switchCapsLockOn(platform::ControlId box) {
        for (int attempt = 0; attempt < 3; ++attempt)
            if (press('A', box) == "65") return true;
        return false;
    }
    // Presses a key and waits for the box to settle.
    std::string press(WORD key, platform::ControlId box) {
        e2e::pressKey(key);
        Sleep(450);
        return player.text(box);
    }

    e2e::Player player{e2e::testFolder()};
};

TEST_F(Capture, TheFirstPressSwitchesCapsLockOnAndTheSecondRecords) {
    player.click(editBox(1));
    EXPECT_EQ(press('A', editBox(1)), "");
    EXPECT_EQ(press('A', editBox(1)), "65");
    EXPECT_EQ(press(VK_F1, editBox(1)), "112");
    EXPECT_EQ(press(VK_NUMPAD1, editBox(1)), "49");
    EXPECT_EQ(press(VK_DIVIDE, editBox(1)), "191");
    EXPECT_EQ(press('7', editBox(1)), "55");
    EXPECT_EQ(player.focus(), player.control(editBox(1)));
}

TEST_F(Capture, EnterRecordsItselfAndMovesToTheNextRow) {
    player.click(editBox(5));
    ASSERT_TRUE(switchCapsLockOn(editBox(5)));
    EXPECT_EQ(press(VK_RETURN, editBox(5)), "13");
    EXPECT_EQ(player.focus(), player.control(editBox(6)));
}

TEST_F(Capture, ThirteenKeysAndEnterArmThemWithoutTheMouse) {
    player.click(editBox(1));
    ASSERT_TRUE(switchCapsLockOn(editBox(1)));
    for (int k = 1; k <= 13; ++k) {
        const WORD key = static_cast<WORD>(VK_F1 + k - 1 + (k >= 6 ? 1 : 0));  // F1 to F14 less F6
        EXPECT_EQ(press(key, editBox(k)), std::to_string(key)) << k;
        e2e::pressKey(VK_TAB);
        Sleep(100);
    }
    EXPECT_EQ(player.focus(), player.control(button(14)));
    e2e::pressKey(VK_RETURN);
    ASSERT_TRUE(e2e::waitUntil([&] { return player.text(button(14)) == cp936("修改快捷键"); }));
    EXPECT_FALSE(e2e::hotkeyFree(VK_F1));
    EXPECT_FALSE(e2e::hotkeyFree(VK_F14));
    EXPECT_TRUE(e2e::hotkeyFree(VK_F6));
}

TEST_F(Capture, ThePackNameBoxTypesAsUsualWithCapsLockOff) {
    player.click(editBox(2));
    ASSERT_TRUE(switchCapsLockOn(editBox(2)));
    player.click(platform::editBox(27));
    Sleep(300);
    e2e::pressKey('X');
    Sleep(200);
    EXPECT_EQ(player.text(platform::editBox(27)), "x");
}

}  // namespace
