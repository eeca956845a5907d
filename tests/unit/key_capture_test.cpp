#include "hotkeys/key_capture.h"

#include <gtest/gtest.h>

#include "sim_fixture.h"

namespace {

using platform::editBox;

class KeyCapture : public LoadedWindow {
protected:
    void SetUp() override {
        load();
        sim.click(model::kStartButton);  // released: the key boxes take keys
    }
};

// A Chinese IME would turn every key typed into a key box into its own
// "processed" key (229): no input method composes there.
TEST_F(KeyCapture, NoInputMethodComposesInTheKeyBoxesAndTheNameBoxKeepsIt) {
    for (int k = 1; k <= model::kRowCount; ++k) EXPECT_FALSE(sim.control(model::keyBoxOf(k)).inputMethod) << k;
    EXPECT_TRUE(sim.control(model::kPackNameBox).inputMethod);
    for (int n = 14; n <= 26; ++n) EXPECT_TRUE(sim.control(editBox(n)).inputMethod) << n;  // the song boxes
}

TEST_F(KeyCapture, WithCapsLockOnAKeyIsRecordedAfterTheWait) {
    sim.setCapsLock(true);
    const unsigned before = sim.clock();
    sim.typeKeyIn(editBox(3), 112);  // F1
    EXPECT_EQ(sim.text(editBox(3)), "112");
    EXPECT_GE(sim.clock() - before, 200u);
    EXPECT_EQ(sim.focus(), editBox(3));
    EXPECT_TRUE(sim.isCapsLockOn());
    EXPECT_EQ(sim.capsLockPresses(), 0);
}

TEST_F(KeyCapture, WithCapsLockOffTheFirstPressSwitchesItOnAndTheSecondRecords) {
    sim.typeKeyIn(editBox(1), 'A');
    EXPECT_TRUE(sim.isCapsLockOn());
    EXPECT_EQ(sim.text(editBox(1)), "");  // the nested capture wrote 20, the outer run emptied it
    sim.typeKey('A');
    EXPECT_EQ(sim.text(editBox(1)), "65");
}

TEST_F(KeyCapture, TheKeyNeverLeavesItsCharacterInTheBox) {
    sim.setCapsLock(true);
    for (int key : {'A', '7', ' '}) {
        sim.typeKeyIn(editBox(2), key);
        EXPECT_EQ(sim.text(editBox(2)), std::to_string(key));
    }
}

TEST_F(KeyCapture, AKeyHeldThroughTheWholeWaitLeavesNoCharacterEither) {
    sim.setCapsLock(true);
    sim.holdKeyIn(editBox(2), 'B');  // no message at all is handled during the wait
    EXPECT_EQ(sim.text(editBox(2)), "66");
    sim.setFocus(model::kPackNameBox);  // a box that is no key box types as usual
    sim.messageLoop();
    sim.holdKeyIn(model::kPackNameBox, 'B');
    EXPECT_EQ(sim.text(model::kPackNameBox), "b");
}

TEST_F(KeyCapture, EnterRecordsThirteenAndMovesToTheNextRow) {
    sim.setCapsLock(true);
    sim.typeKeyIn(editBox(5), 13);
    EXPECT_EQ(sim.text(editBox(5)), "13");
    EXPECT_EQ(sim.focus(), editBox(6));
    sim.typeKeyIn(editBox(13), 13);
    EXPECT_EQ(sim.focus(), model::kStartButton);
    EXPECT_EQ(hotkeys::nextRowTarget(1), editBox(2));
    EXPECT_EQ(hotkeys::nextRowTarget(12), editBox(13));
}

TEST_F(KeyCapture, EnterWithCapsLockOffOnlySwitchesCapsLockOn) {
    sim.typeKeyIn(editBox(5), 13);
    EXPECT_EQ(sim.text(editBox(5)), "");
    EXPECT_EQ(sim.focus(), editBox(5));
    EXPECT_TRUE(sim.isCapsLockOn());
}

TEST_F(KeyCapture, CapsLockItselfInBothStates) {
    sim.typeKeyIn(editBox(4), 20);  // off: on once taken from the queue, so it records
    EXPECT_EQ(sim.text(editBox(4)), "20");
    EXPECT_TRUE(sim.isCapsLockOn());
    sim.typeKey(20);  // on: off when read, switched on again, the box emptied
    EXPECT_EQ(sim.text(editBox(4)), "");
    EXPECT_TRUE(sim.isCapsLockOn());
}

TEST_F(KeyCapture, KeyCodesAsTheNotificationDeliversThem) {
    sim.setCapsLock(true);
    struct Case {
        int key, modifiers;
        std::string recorded;
    } cases[] = {
        {97, 0, "49"},    // keypad 1
        {96, 0, "48"},    // keypad 0
        {105, 0, "57"},   // keypad 9
        {109, 0, "189"},  // keypad minus
        {110, 0, "190"},  // keypad point
        {111, 0, "191"},  // keypad slash
        {106, 0, "106"},  // keypad star passes unchanged
        {65, 2, "65"},    // Shift+A
        {16, 0, "16"},    // Shift alone
        {17, 0, "17"},    // Ctrl alone
        {18, 0, "17"},    // Alt alone is no key (Alt+Space opens the window menu): the box keeps Ctrl
        {121, 0, "121"},  // F10
        {9, 1, "9"},      // Ctrl+Tab reaches the box
    };
    for (const auto& c : cases) {
        sim.typeKeyIn(editBox(7), c.key, c.modifiers);
        EXPECT_EQ(sim.text(editBox(7)), c.recorded) << c.key;
    }
}

TEST_F(KeyCapture, TabMovesTheFocusAndRecordsNothing) {
    sim.setCapsLock(true);
    sim.setText(editBox(1), "65");
    sim.typeKeyIn(editBox(1), 9);
    EXPECT_NE(sim.focus(), editBox(1));
    EXPECT_EQ(sim.text(editBox(1)), "65");
    const auto next = sim.focus();
    sim.typeKey(9, 2);  // Shift+Tab goes back
    EXPECT_EQ(sim.focus(), editBox(1));
    ASSERT_TRUE(next);
    EXPECT_EQ(sim.text(*next), sim.control(*next).design.text);
}

TEST_F(KeyCapture, EscIsAHotKeyAndNeverRecorded) {
    sim.setCapsLock(true);
    sim.typeKeyIn(editBox(1), 27);
    EXPECT_EQ(sim.text(editBox(1)), "");
    ASSERT_FALSE(sim.feedbackLog().empty());
    EXPECT_EQ(sim.feedbackLog().back().second, slots.escHotkeyId);
}

TEST_F(KeyCapture, ThePackNameBoxReleasesCapsLockOnlyWhenItIsOn) {
    sim.setCapsLock(true);
    sim.setFocus(model::kPackNameBox);
    sim.messageLoop();
    EXPECT_FALSE(sim.isCapsLockOn());
    EXPECT_EQ(sim.capsLockPresses(), 1);
    sim.setFocus(editBox(1));
    sim.setFocus(model::kPackNameBox);
    sim.messageLoop();
    EXPECT_FALSE(sim.isCapsLockOn());
    EXPECT_EQ(sim.capsLockPresses(), 1);
    sim.typeKey('A');
    EXPECT_EQ(sim.text(model::kPackNameBox), "a");  // typed as usual
}

TEST_F(KeyCapture, ThirteenKeysThenEnterArmWithoutTheMouse) {
    sim.setCapsLock(true);
    sim.setFocus(editBox(1));
    for (int k = 1; k <= 13; ++k) {
        sim.typeKey(111 + k);  // F1 to F13
        sim.typeKey(9);
    }
    for (int k = 1; k <= 13; ++k) EXPECT_EQ(sim.text(editBox(k)), std::to_string(111 + k));
    EXPECT_EQ(sim.focus(), model::kStartButton);  // Tab went down the key boxes
    sim.typeKey(13);
    EXPECT_EQ(sim.text(model::kStartButton), "\xd0\xde\xb8\xc4\xbf\xec\xbd\xdd\xbc\xfc");
    EXPECT_TRUE(sim.heldByUs(112) && sim.heldByUs(124));
}

TEST_F(KeyCapture, ArmedKeyBoxesTakeNoKeys) {
    sim.click(model::kStartButton);  // armed again: boxes greyed
    sim.setCapsLock(true);
    sim.typeKeyIn(editBox(1), 65);
    EXPECT_EQ(sim.text(editBox(1)), "");
}

}  // namespace
