#include "hotkeys/arming.h"

#include <gtest/gtest.h>

#include "model/texts.h"
#include "sim_fixture.h"

namespace {

using model::kStartButton;

class Arming : public LoadedWindow {
protected:
    // Starts released, with the given key codes typed into the key boxes.
    void startReleased(const std::vector<std::string>& keys) {
        load();
        sim.click(kStartButton);  // start-up armed the empty boxes: release them
        ASSERT_EQ(sim.text(kStartButton), texts::kStart);
        for (std::size_t i = 0; i < keys.size(); ++i) sim.setText(platform::editBox(static_cast<int>(i) + 1), keys[i]);
    }
    std::vector<int> identifiers() const {
        std::vector<int> ids;
        for (int k = 1; k <= 13; ++k) ids.push_back(slots.row(k).hotkeyId);
        return ids;
    }
    bool keyBoxesDisabled(bool disabled) const {
        for (int k = 1; k <= 13; ++k)
            if (sim.control(platform::editBox(k)).disabled != disabled) return false;
        return true;
    }
};

TEST_F(Arming, StartUpRegistersEscThenArmsTheRows) {
    load();
    EXPECT_EQ(slots.escHotkeyId, 33001);
    EXPECT_TRUE(sim.heldByUs(27));
    EXPECT_EQ(sim.text(kStartButton), texts::kChangeHotkeys);
    EXPECT_TRUE(keyBoxesDisabled(true));
    // Empty key boxes give the key code 0, which the system refuses.
    EXPECT_EQ(identifiers(), std::vector<int>(13, 0));
}

TEST_F(Arming, ArmsEachRowsKeyAndReleasesThemAgain) {
    startReleased({"112", "113", "", "65"});
    EXPECT_TRUE(keyBoxesDisabled(false));
    sim.click(kStartButton);
    EXPECT_EQ(sim.text(kStartButton), texts::kChangeHotkeys);
    EXPECT_TRUE(keyBoxesDisabled(true));
    const auto armed = identifiers();
    EXPECT_EQ(armed[0], 33015);
    EXPECT_EQ(armed[1], 33016);
    EXPECT_EQ(armed[2], 0);  // empty box, key code 0
    EXPECT_EQ(armed[3], 33018);
    EXPECT_TRUE(sim.heldByUs(112) && sim.heldByUs(113) && sim.heldByUs(65));

    sim.click(kStartButton);
    EXPECT_EQ(sim.text(kStartButton), texts::kStart);
    EXPECT_TRUE(keyBoxesDisabled(false));
    EXPECT_FALSE(sim.heldByUs(112) || sim.heldByUs(113) || sim.heldByUs(65));
    EXPECT_TRUE(sim.heldByUs(27));       // Esc stays for the life of the process
    EXPECT_EQ(identifiers(), armed);     // identifiers stay stored
}

TEST_F(Arming, FailedRegistrationsStoreZeroAndStillUseUpTheirIdentifier) {
    sim.holdElsewhere(120);
    startReleased({"", "112", "", "", "112", "27", "120", "A"});
    sim.click(kStartButton);
    const auto ids = identifiers();
    EXPECT_EQ(ids[1], 33016);  // row 2 holds F1
    EXPECT_EQ(ids[4], 0);      // row 5 duplicates it
    EXPECT_EQ(ids[5], 0);      // Esc is the program's own
    EXPECT_EQ(ids[6], 0);      // another program holds F9
    EXPECT_EQ(ids[7], 0);      // "A" is key code 0
    EXPECT_EQ(ids[12], 0);
    EXPECT_EQ(sim.text(kStartButton), texts::kChangeHotkeys);  // nothing reported
    sim.click(kStartButton);
    sim.click(kStartButton);
    EXPECT_EQ(identifiers()[1], 33029);  // re-arming registers afresh after 13 used numbers
}

TEST_F(Arming, ReArmingPicksUpAChangedKeyAndDropsTheOldOne) {
    startReleased({"112"});
    sim.click(kStartButton);
    sim.click(kStartButton);
    sim.setText(platform::editBox(1), "113");
    sim.click(kStartButton);
    EXPECT_TRUE(sim.heldByUs(113));
    EXPECT_FALSE(sim.heldByUs(112));
    sim.pressHotkey(113);
    ASSERT_FALSE(sim.feedbackLog().empty());
    EXPECT_EQ(sim.feedbackLog().back().second, slots.row(1).hotkeyId);
}

TEST_F(Arming, EnterOnTheStartButtonTogglesOnceAndKeepsTheFocus) {
    startReleased({"112"});
    sim.typeKeyIn(kStartButton, 13);
    EXPECT_EQ(sim.text(kStartButton), texts::kChangeHotkeys);
    EXPECT_EQ(sim.focus(), kStartButton);
    sim.typeKeyIn(kStartButton, 32);  // other keys do nothing here
    EXPECT_EQ(sim.text(kStartButton), texts::kChangeHotkeys);
    sim.typeKeyIn(kStartButton, 13);
    EXPECT_EQ(sim.text(kStartButton), texts::kStart);
}

TEST_F(Arming, EscIsDeliveredInBothStates) {
    startReleased({});
    sim.pressHotkey(27);
    sim.click(kStartButton);
    sim.pressHotkey(27);
    ASSERT_EQ(sim.feedbackLog().size(), 2u);
    EXPECT_EQ(sim.feedbackLog()[0].second, 33001);
    EXPECT_EQ(sim.feedbackLog()[1].second, 33001);
}

}  // namespace
