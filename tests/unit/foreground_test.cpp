// What the program tells about the window in front while the keys are armed:
// what of ours does not reach an elevated game, and only when that is true;
// a game that takes exclusive full screen a moment after it came to the
// front; and the overlay, which stays out of the way of such a game.
#include <gtest/gtest.h>

#include "hotkeys/foreground_notices.h"
#include "model/texts.h"
#include "packs/pack_keys.h"
#include "platform/hotkey_flags.h"
#include "platform/rights_rule.h"
#include "menu_fixture.h"

namespace {

using platform::Foreground;
using Notice = hotkeys::ForegroundNotices::Notice;

TEST(RightsRule, AProcessIsAboveNormalRightsWhenItsTokenSaysElevatedOrItsIntegrityIsHigh) {
    struct Case {
        bool elevation;
        unsigned long integrity;
        bool above;
    } cases[] = {
        {false, 0x2000, false},  // medium: a normal program
        {false, 0x1000, false},  // low: a sandboxed one
        {true, 0x3000, true},    // an elevated program
        {false, 0x3000, true},   // high without the elevation flag (UAC off)
        {false, 0x4000, true},   // system: a service
        {true, 0, true},         // no label read
        {false, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::tokenAboveNormal(c.elevation, c.integrity), c.above) << c.elevation << " " << c.integrity;
}

TEST(ForegroundNotices, SayWhatDoesNotArriveAndNothingWhenAllDoes) {
    constexpr int kCtrl = platform::kHotkeyCtrl, kAlt = platform::kHotkeyAlt, kShift = platform::kHotkeyShift;
    struct Case {
        bool elevated, fullScreen;
        int modifiers, pushToTalk;
        Notice notice;
    } cases[] = {
        {true, false, 0, 0, Notice::KeysKept},
        {true, false, kShift, 0, Notice::KeysKept},  // Shift alone does not help
        {true, false, 0, 45, Notice::KeysAndPushToTalkKept},
        {true, false, kCtrl, 45, Notice::PushToTalkKept},
        {true, false, kAlt | kShift, 45, Notice::PushToTalkKept},
        {true, false, kCtrl, 0, Notice::None},  // everything arrives: nothing to say
        {true, true, kCtrl, 0, Notice::FullScreen},
        {true, true, 0, 0, Notice::KeysKept},  // the keys first: without them nothing plays
        {false, false, 0, 45, Notice::None},
        {false, true, 0, 45, Notice::FullScreen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hotkeys::ForegroundNotices::noticeFor(Foreground{0x500, c.elevated, c.fullScreen}, c.modifiers,
                                                        c.pushToTalk),
                  c.notice)
            << c.elevated << c.fullScreen << " " << c.modifiers << " " << c.pushToTalk;
}

class InFront : public Options {
protected:
    void SetUp() override {
        Options::SetUp();
        place("pz.ini", "[A]\r\n" + packs::keyCodeKey(1) + "=112\r\n" + packs::songPathKey(1) + "=" +
                            song("row1.mp3") + "\r\n");
    }
public:
    static std::string joined(const char* const (&lines)[4]) {
        std::string text;
        for (const char* line : lines) text += line;
        return text;
    }
};

// A start of its own, for each case of a table.
struct FreshStart : InFront {
    void TestBody() override {}
    using InFront::load;
    using InFront::place;
    using InFront::SetUp;
    using InFront::sim;
};

TEST(InFrontSettings, AnElevatedGameIsToldWhatOfOursItDoesNotGet) {
    struct Case {
        const char* settings;
        std::string told;
    } cases[] = {
        {"", InFront::joined(texts::kElevatedGameLines)},
        {"[sound]\r\npushToTalk=45\r\n", InFront::joined(texts::kKeysAndPushToTalkKeptLines)},
        {"[sound]\r\npushToTalk=45\r\n[keys]\r\nmodifiers=2\r\n", InFront::joined(texts::kPushToTalkKeptLines)},
        {"[keys]\r\nmodifiers=1\r\n", ""},
    };
    for (const Case& c : cases) {
        FreshStart fresh;
        fresh.SetUp();
        fresh.place("jukebox.ini", c.settings);
        fresh.load();
        fresh.sim.focusWindow(Foreground{0x500, true, false});
        EXPECT_EQ(fresh.sim.title(), c.told) << c.settings;
        EXPECT_EQ(fresh.sim.cues(), c.told.empty() ? 0 : 1) << c.settings;
    }
}

// Windows refuses to open the process of a game whose anti-cheat driver
// strips handle rights as it refuses an elevated one: the backend then
// reports it not elevated, and no notice or cue comes.
TEST_F(InFront, AGameWhoseRightsCannotBeReadIsNotTold) {
    load();
    sim.focusWindow(Foreground{0x500, false, false}, true);
    EXPECT_EQ(sim.title(), "");
    EXPECT_EQ(sim.cues(), 0);
}

TEST_F(InFront, AGameThatTakesExclusiveFullScreenAMomentLaterIsToldThen) {
    load();
    sim.focusWindow(Foreground{0x500, false, false});
    EXPECT_EQ(sim.title(), "");
    sim.changeForeground(Foreground{0x500, false, true});
    sim.advanceClock(1000);
    EXPECT_EQ(sim.title(), "");  // not looked at yet
    sim.advanceClock(600);
    EXPECT_EQ(sim.title(), joined(texts::kFullScreenGameLines));
    EXPECT_EQ(sim.cues(), 1);
    sim.advanceClock(3000);  // looked at once, not again and again
    EXPECT_EQ(sim.cues(), 1);

    // Another window in front by the time it is looked at: nothing of the first.
    sim.focusWindow(Foreground{0x600, false, false});
    EXPECT_EQ(sim.title(), "");
    sim.focusWindow(Foreground{0x700, false, false});
    sim.changeForeground(Foreground{0x800, false, true});
    sim.advanceClock(2000);
    EXPECT_EQ(sim.title(), "");
    EXPECT_EQ(sim.cues(), 1);
}

TEST_F(InFront, TheOverlayStopsComingBackOnTopWhileAGameOwnsTheScreen) {
    load();
    sim.click(model::kGameButton);
    EXPECT_TRUE(sim.window().keptOnTop);
    sim.focusWindow(Foreground{0x500, false, true});
    EXPECT_FALSE(sim.window().keptOnTop);
    sim.focusWindow(Foreground{0x600, false, false});  // a game in a window: on top again
    EXPECT_TRUE(sim.window().keptOnTop);
    sim.focusWindow(Foreground{0x700, false, false});
    sim.changeForeground(Foreground{0x700, false, true});  // it goes full screen a moment later
    sim.advanceClock(1600);
    EXPECT_FALSE(sim.window().keptOnTop);
}

}  // namespace
