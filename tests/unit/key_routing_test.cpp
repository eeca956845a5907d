#include "platform/key_routing.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/key_codes.h"

namespace {

using platform::ControlId;

// A window whose handler may handle messages while it runs, and which notes
// where the focus was moved.
class Window : public platform::KeyRoutingWindow, public platform::WindowEvents {
public:
    void moveFocus(bool backwards) override { moved = backwards ? -1 : 1; }
    unsigned long messagesHandled() const override { return handled; }

    void created() override {}
    void clicked(ControlId) override {}
    bool keyDown(ControlId, int keyCode, int modifiers, int) override {
        seen = {keyCode, modifiers};
        handled += handlerHandles;
        return handlerPasses;
    }
    void gotFocus(ControlId) override {}
    void listItemSelected(ControlId) override {}
    void feedback(ControlId, int, int) override {}
    std::vector<platform::MenuItem> windowMenu() override { return {}; }
    void menuChosen(int) override {}
    void soundStarted(unsigned long) override {}
    void soundStopped() override {}
    void timerElapsed(int) override {}
    void dpiChanged() override {}
    void voiceChecked(const platform::VoiceCheck&) override {}
    void foregroundChanged(const platform::Foreground&) override {}

    bool handlerPasses = true;
    unsigned long handlerHandles = 0;
    unsigned long handled = 0;
    int moved = 0;
    std::optional<std::pair<int, int>> seen;  // key code, modifiers
};

TEST(KeyRouting, TabMovesTheFocusAndEveryOtherKeyReachesTheHandler) {
    struct Case {
        int key, held;
        int moved;                                // 1 forward, -1 back, 0 not moved
        std::optional<std::pair<int, int>> seen;  // what the handler got
    } cases[] = {
        {9, 0, 1, std::nullopt},
        {9, 2, -1, std::nullopt},      // Shift+Tab
        {9, 1, 0, {{9, 1}}},           // Ctrl+Tab is a key like any other
        {9, 4, 0, {{9, 4}}},           // Alt+Tab
        {65, 3, 0, {{65, 3}}},         // Ctrl+Shift+A
        {16, 2, 0, {{16, 0}}},         // Shift alone does not count itself
        {17, 1 | 2, 0, {{17, 2}}},     // Ctrl with Shift held
        {18, 4, 0, {{18, 0}}},         // Alt alone
        {97, 0, 0, {{49, 0}}},         // keypad 1 arrives as 1
        {0x141, 0, 0, {{65, 0}}},      // only the low byte counts
    };
    for (const auto& c : cases) {
        Window window;
        platform::routeKeyDown(window, window, platform::editBox(1), c.key, c.held);
        EXPECT_EQ(window.moved, c.moved) << c.key;
        EXPECT_EQ(window.seen, c.seen) << c.key;
    }
}

TEST(KeyRouting, TheKeyGoesOnOnlyWhenTheHandlerPassedItAndHandledNoMessage) {
    struct Case {
        bool passes;
        unsigned long handles;
        bool delivered;
    } cases[] = {{true, 0, true}, {false, 0, false}, {true, 1, false}, {false, 3, false}};
    for (const auto& c : cases) {
        Window window;
        window.handled = 7;
        window.handlerPasses = c.passes;
        window.handlerHandles = c.handles;
        EXPECT_EQ(platform::routeKeyDown(window, window, platform::editBox(1), 65, 0), c.delivered);
    }
    Window tab;
    EXPECT_FALSE(platform::routeKeyDown(tab, tab, platform::editBox(1), 9, 0));  // Tab never reaches a box
}

}  // namespace

namespace {

// A synthetic press of these says "extended", or a game reads another key.
TEST(KeyCodes, TheExtendedPartOfTheKeyboardIsSentAsSuch) {
    struct Case {
        const char* key;
        int code;
        bool extended;
    } cases[] = {
        {"Insert", 45, true},     {"Delete", 46, true},       {"Home", 36, true},      {"End", 35, true},
        {"Page Up", 33, true},    {"Page Down", 34, true},    {"Left", 37, true},      {"Down", 40, true},
        {"keypad /", 111, true},  {"Right Ctrl", 163, true},  {"Right Alt", 165, true}, {"Num Lock", 144, true},
        {"Left Ctrl", 162, false}, {"Left Alt", 164, false},  {"keypad 0", 96, false}, {"keypad *", 106, false},
        {"Enter", 13, false},     {"F9", 120, false},         {"V", 'V', false},       {"0", '0', false},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::isExtendedKey(c.code), c.extended) << c.key;
}

}  // namespace
