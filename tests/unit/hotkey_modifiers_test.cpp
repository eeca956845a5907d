// 热键修饰键: the row and pack keys held with Ctrl or Alt, so that they reach
// the program while an elevated game has the focus; and the rules of Windows
// behind it, which Wine cannot show (it runs every program elevated).
#include <gtest/gtest.h>

#include "model/key_names.h"
#include "model/texts.h"
#include "options/settings_store.h"
#include "packs/pack_keys.h"
#include "platform/rights_rule.h"
#include "menu_fixture.h"

namespace {

using platform::Foreground;
using platform::kHotkeyAlt;
using platform::kHotkeyCtrl;
using platform::kHotkeyShift;

constexpr int kF1 = 112, kF2 = 113, kF9 = 120, kF11 = 122;

// User Interface Privilege Isolation as documented and measured on Windows:
// while a window of higher rights has the focus, a hot key reaches a program
// of lower rights only with Ctrl or Alt (PrintScreen and Shift+PrintScreen
// do not arrive, Ctrl+ and Alt+PrintScreen do); SendInput into that window
// is dropped without a word.
TEST(RightsRule, AHotKeyCrossesFromAWindowAboveUsOnlyWithCtrlOrAlt) {
    struct Case {
        bool kept;
        int modifiers;
        bool reaches;
    } cases[] = {
        {false, 0, true},
        {false, kHotkeyShift, true},
        {true, 0, false},
        {true, kHotkeyShift, false},
        {true, kHotkeyCtrl, true},
        {true, kHotkeyAlt, true},
        {true, kHotkeyCtrl | kHotkeyShift, true},
        {true, kHotkeyAlt | kHotkeyShift, true},
        {true, kHotkeyCtrl | kHotkeyAlt, true},
        {true, platform::kHotkeyNoRepeat, false},
        {true, kHotkeyCtrl | platform::kHotkeyNoRepeat, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::hotkeyReachesUs(c.kept, c.modifiers), c.reaches) << c.kept << " " << c.modifiers;
    EXPECT_TRUE(platform::sentKeyArrives(false));
    EXPECT_FALSE(platform::sentKeyArrives(true));
}

TEST(KeyNames, TheWholeCombinationCtrlAltShiftInThatOrder) {
    struct Case {
        int modifiers, key;
        const char* name;
    } cases[] = {
        {0, kF1, "F1"},
        {kHotkeyCtrl, kF1, "Ctrl+F1"},
        {kHotkeyAlt, 'A', "Alt+A"},
        {kHotkeyCtrl | kHotkeyShift, kF9, "Ctrl+Shift+F9"},
        {kHotkeyAlt | kHotkeyShift, '7', "Alt+Shift+7"},
        {kHotkeyCtrl | kHotkeyAlt, kF11, "Ctrl+Alt+F11"},
        {kHotkeyCtrl | kHotkeyAlt | kHotkeyShift, kF2, "Ctrl+Alt+Shift+F2"},
    };
    for (const Case& c : cases) EXPECT_EQ(model::hotkeyName(c.modifiers, c.key), c.name);
    EXPECT_EQ(model::modifiersName(0), "");
}

// One pack whose row 1 plays row1.mp3 on F1 and row 2 row2.mp3 on F2; two
// more packs for the pack keys F9 and F11.
class Modifiers : public Options {
protected:
    void SetUp() override {
        Options::SetUp();
        place("pz.ini", "[A]\r\n" + rows(song("row1.mp3")) + "[B]\r\n" + rows(song("row2.mp3")));
    }
    std::string rows(const std::string& path) {
        return packs::keyCodeKey(1) + "=" + std::to_string(kF1) + "\r\n" + packs::songPathKey(1) + "=" + path +
               "\r\n" + packs::keyCodeKey(2) + "=" + std::to_string(kF2) + "\r\n" + packs::songPathKey(2) + "=" +
               path + "\r\n";
    }
    // Whether row 1's song began with this press.
    bool plays(int key, int modifiers) {
        const int before = sim.playCalls();
        sim.pressHotkey(key, modifiers);
        sim.advanceClock(50);
        return sim.playCalls() > before && !sim.audibleSong().empty();
    }
};

TEST_F(Modifiers, TheMenuOffersNoneAndOnlyCombinationsWithCtrlOrAltAndChangesTheKeysAtOnce) {
    place("jukebox.ini", "[keys]\r\npreviousPack=120\r\nnextPack=122\r\n");
    load();
    const platform::MenuItem* menu = item({texts::kHotkeyModifiers});
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> entries;
    for (const platform::MenuItem& i : menu->items) entries.push_back(i.text);
    EXPECT_EQ(entries, (std::vector<std::string>{texts::kNone, "Ctrl", "Alt", "Ctrl+Shift", "Alt+Shift", "Ctrl+Alt"}));
    EXPECT_EQ(checked(texts::kHotkeyModifiers), std::vector<std::string>{texts::kNone});
    EXPECT_TRUE(sim.heldByUs(kF1) && sim.heldByUs(kF9));

    choose({texts::kHotkeyModifiers, "Ctrl"});
    EXPECT_EQ(checked(texts::kHotkeyModifiers), std::vector<std::string>{"Ctrl"});
    EXPECT_EQ(bytes("jukebox.ini"), "[keys]\r\npreviousPack=120\r\nnextPack=122\r\nmodifiers=2\r\n");
    for (int key : {kF1, kF2, kF9, kF11}) {
        EXPECT_FALSE(sim.heldByUs(key)) << key;
        EXPECT_TRUE(sim.heldByUs(key, kHotkeyCtrl)) << key;
    }
    EXPECT_FALSE(sim.heldByUs(27, kHotkeyCtrl));  // Esc stays as it is
    EXPECT_TRUE(sim.heldByUs(27));
    EXPECT_FALSE(plays(kF1, 0));
    EXPECT_TRUE(plays(kF1, kHotkeyCtrl));
    sim.pressHotkey(kF11, 0);
    EXPECT_EQ(sim.text(model::kPackList), "A");
    sim.pressHotkey(kF11, kHotkeyCtrl);
    EXPECT_EQ(sim.text(model::kPackList), "B");
    EXPECT_EQ(sim.text(platform::editBox(1)), std::to_string(kF1));  // the key box shows the key code alone
    EXPECT_TRUE(sim.heldByUs(kF1, kHotkeyCtrl));  // the new pack armed with Ctrl too

    choose({texts::kHotkeyModifiers, "Alt+Shift"});
    EXPECT_TRUE(sim.heldByUs(kF1, kHotkeyAlt | kHotkeyShift));
    EXPECT_FALSE(sim.heldByUs(kF1, kHotkeyCtrl));
    choose({texts::kHotkeyModifiers, texts::kNone});
    EXPECT_TRUE(sim.heldByUs(kF1));
    EXPECT_EQ(options::readSettings(sim).hotkeyModifiers, 0);
}

TEST_F(Modifiers, EveryKeyIsRegisteredWithoutTheKeyboardsRepeats) {
    place("jukebox.ini", "[keys]\r\nnextPack=122\r\nmodifiers=1\r\n");
    load();
    const std::vector<int> flags = sim.registeredFlags();
    ASSERT_EQ(flags.size(), 4u);  // F1, F2, F11 and Esc
    for (int f : flags) EXPECT_TRUE(f & platform::kHotkeyNoRepeat) << f;
}

// A start of its own, for each case of a table.
struct FreshStart : Modifiers {
    void TestBody() override {}
    using Modifiers::load;
    using Modifiers::place;
    using Modifiers::SetUp;
    using Modifiers::sim;
};

TEST(ModifiersSetting, AValueThatIsNoChoiceReadsAsNoneAndIsToldOnce) {
    struct Case {
        const char* value;
        int modifiers;
        bool told;
    } cases[] = {
        {"", 0, false},  {"0", 0, false},  {"2", kHotkeyCtrl, false}, {"1", kHotkeyAlt, false},
        {"6", 6, false}, {"5", 5, false},  {"3", 3, false},           {"4", 0, true},  // Shift alone
        {"7", 0, true},  {"8", 0, true},   {"ctrl", 0, true},         {"-2", 0, true}, {"16386", 0, true},
    };
    for (const Case& c : cases) {
        FreshStart fresh;
        fresh.SetUp();
        fresh.place("jukebox.ini", std::string("[keys]\r\nmodifiers=") + c.value + "\r\n");
        fresh.load();
        EXPECT_TRUE(fresh.sim.heldByUs(kF1, c.modifiers)) << c.value;
        ASSERT_EQ(fresh.sim.messageBoxes().size(), c.told ? 1u : 0u) << c.value;
        if (c.told) {
            EXPECT_EQ(fresh.sim.messageBoxes()[0].text, texts::kModifiersRefused);
        }
    }
}

TEST_F(Modifiers, WithCtrlAnElevatedGameStillPlaysTheRowsAndSwitchesPacks) {
    place("jukebox.ini", "[keys]\r\nnextPack=122\r\n");
    load();
    sim.focusWindow(Foreground{0x500, true, false});
    EXPECT_FALSE(plays(kF1, 0));  // the game's, not ours
    sim.pressHotkey(kF11, 0);
    EXPECT_EQ(sim.text(model::kPackList), "A");

    choose({texts::kHotkeyModifiers, "Ctrl"});
    sim.focusWindow(Foreground{0x500, true, false});
    EXPECT_TRUE(plays(kF1, kHotkeyCtrl));
    sim.pressHotkey(kF11, kHotkeyCtrl);
    EXPECT_EQ(sim.text(model::kPackList), "B");
    choose({texts::kHotkeyModifiers, "Ctrl+Shift"});
    sim.focusWindow(Foreground{0x500, true, false});
    EXPECT_TRUE(plays(kF1, kHotkeyCtrl | kHotkeyShift));
}

TEST_F(Modifiers, TheTitleAndTheOverlayNameTheWholeCombination) {
    sim.holdElsewhere(kF2, kHotkeyCtrl);
    place("jukebox.ini", "[overlay]\r\nkeys=1\r\n[keys]\r\nnextPack=122\r\nmodifiers=2\r\n");
    sim.holdElsewhere(kF11, kHotkeyCtrl);
    load();
    EXPECT_EQ(sim.title(), std::string(texts::kKeysNotArmed) + "Ctrl+F2" + texts::kListSeparator + texts::kNextPack +
                               texts::kKey + " Ctrl+F11");
    sim.click(model::kGameButton);
    EXPECT_EQ(sim.text(platform::songLabel(1)), "Ctrl+F1 row1.mp3");
}

TEST_F(Modifiers, PushToTalkIsDroppedSilentlyOnTheWayIntoAnElevatedGame) {
    place("jukebox.ini", "[sound]\r\npushToTalk=45\r\n[keys]\r\nmodifiers=2\r\n");
    load();
    sim.focusWindow(Foreground{0x500, true, false});
    ASSERT_TRUE(plays(kF1, kHotkeyCtrl));
    EXPECT_EQ(sim.sentKeys(), (std::vector<std::pair<int, bool>>{{45, true}}));
    EXPECT_TRUE(sim.arrivedKeys().empty());
    sim.focusWindow(Foreground{0x600, false, false});
    sim.advanceClock(3000);  // the song ends, the key goes up: that reaches a window of normal rights
    EXPECT_EQ(sim.arrivedKeys(), (std::vector<std::pair<int, bool>>{{45, false}}));
}

}  // namespace
