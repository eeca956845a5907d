// The real window as a user meets it: its place, its controls, arming from
// the start button, and closing.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "tests/e2e/driver.h"
#include "tests/e2e/test_folder.h"

namespace {

using e2e::cp936;
using platform::button;
using platform::comboBox;
using platform::ControlId;
using platform::editBox;
using platform::label;
using platform::songLabel;

// One control as a user should meet it: its id, window class, place and size in the main window's
// client area, text and visibility.
struct Expected {
    ControlId id;
    const char* className;
    int left, top, width, height;
    std::string text;  // UTF-8
    bool visible;
};

// The roster as a user sees it, written out here on its own so that the
// program's form is checked against it.
std::vector<Expected> roster() {
    // The nine fixed controls; button 14 shows 修改快捷键 because the rows are armed at start-up.
    std::vector<Expected> r = {
        {button(18), "Button", 304, 496, 32, 32, "还原", false},
        {button(17), "Button", 16, 496, 40, 32, "游戏", true},
        {label(15), "Static", 144, 8, 112, 24, "BY   Quillmere", true},
        {button(16), "Button", 80, 496, 96, 32, "读取预设", true},
        {editBox(27), "Edit", 80, 448, 96, 32, "", true},
        {label(14), "Static", 8, 448, 64, 32, "音乐包名", true},
        {button(15), "Button", 199, 448, 96, 32, "保存", true},
        {comboBox(1), "ComboBox", 8, 8, 80, 20, "", true},
        {button(14), "Button", 199, 496, 96, 32, "修改快捷键", true},  // armed at start-up
    };
    // Five controls per row, stepped 30 pixels apart: row 1 at y = 35, row 13 at 35 + 30 × 12 =
    // 395. The key box is editBox(k) and the song box editBox(27 - k), so row 1's song box is 26,
    // row 13's is 14, and editBox(27) is left for the pack name.
    for (int k = 1; k <= 13; ++k) {
        const int y = 35 + 30 * (k - 1);
        r.push_back({songLabel(k), "Static", 176, 10, 168, 20, " ", true});
        r.push_back({button(k), "Button", 279, y - 1, 21, 21, ">", true});
        r.push_back({editBox(27 - k), "Edit", 129, y, 150, 19, "", true});
        r.push_back({editBox(k), "Edit", 65, y, 35, 19, "", true});
        r.push_back({label(k), "Static", 11, y, 48, 18, "快捷键" + std::to_string(k), true});
    }
    return r;
}

class Window : public ::testing::Test {
protected:
    // Each test starts its own player in a fresh folder named after the test, before the test body
    // runs.
    e2e::Player player{e2e::testFolder()};
};

TEST_F(Window, OpensCentredTopMostWithAFixedFrame) {
    // Only printed, so start-up time can be followed across runs without failing the test.
    std::printf("start-up: window shown %lu ms after the process started\n", player.startMilliseconds());
    // The expected texts are compared after conversion to code page 936, so the system must use
    // it.
    EXPECT_EQ(GetACP(), 936u);
    RECT area{};
    GetWindowRect(player.window(), &area);
    EXPECT_EQ(area.right - area.left, 349);
    EXPECT_EQ(area.bottom - area.top, 604);
    // Centred by whole pixels: on a 1024-pixel-wide screen, left = (1024 - 349) / 2 = 337.
    EXPECT_EQ(area.left, (GetSystemMetrics(SM_CXSCREEN) - 349) / 2);
    EXPECT_EQ(area.top, (GetSystemMetrics(SM_CYSCREEN) - 604) / 2);
    const LONG style = GetWindowLongA(player.window(), GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(GetWindowLongA(player.window(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(player.text(player.window()), "");
    // The executable is loaded as data only, so its icon group and both the 16 and 32 pixel images
    // can be looked up without running its code.
    HMODULE exe = LoadLibraryExA((player.folder() + "player.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    EXPECT_NE(FindResourceA(exe, "DEFAULT_ICON", reinterpret_cast<LPCSTR>(RT_GROUP_ICON)), nullptr);
    for (int size : {16, 32}) EXPECT_NE(LoadImageA(exe, "DEFAULT_ICON", IMAGE_ICON, size, size, 0), nullptr);
    FreeLibrary(exe);
}

TEST_F(Window, EveryControlStandsWhereTheFormPutsIt) {
    int count = 0;
    // Counts only direct children of the main window: 9 fixed controls + 13 rows × 5 = 74, the
    // roster's size.
    for (HWND child = GetWindow(player.window(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++count;
    EXPECT_EQ(count, 74);  // the open-file dialog has no window of its own
    for (const auto& e : roster()) {
        SCOPED_TRACE(std::string(e.className) + " " + std::to_string(e.id.number));
        HWND control = player.control(e.id);
        ASSERT_NE(control, nullptr);
        char className[32] = {};
        GetClassNameA(control, className, sizeof className);
        // Class names are compared without regard to case.
        EXPECT_STRCASEEQ(className, e.className);
        const RECT area = player.clientRect(e.id);
        EXPECT_EQ(area.left, e.left);
        EXPECT_EQ(area.top, e.top);
        EXPECT_EQ(area.right - area.left, e.width);
        // For the combo box, only class, place, width, visibility and enabled state are checked;
        // its height and text are not.
        if (e.id.kind != platform::ControlKind::ComboBox) {
            EXPECT_EQ(area.bottom - area.top, e.height);
            EXPECT_EQ(player.text(e.id), cp936(e.text));
        }
        EXPECT_EQ(player.visible(e.id), e.visible);
        // Only the 13 key boxes are greyed while armed; every other control, the pack-name box
        // included, stays enabled.
        const bool keyBox = e.id.kind == platform::ControlKind::EditBox && e.id.number <= 13;
        EXPECT_EQ(player.enabled(e.id), !keyBox);  // armed: key boxes greyed
    }
    EXPECT_EQ(SendMessageA(player.control(comboBox(1)), CB_GETCOUNT, 0, 0), 0);
    // A key box takes at most three characters, enough for a decimal key code such as 119.
    EXPECT_EQ(SendMessageA(player.control(editBox(1)), EM_GETLIMITTEXT, 0, 0), 3);
    EXPECT_TRUE(GetWindowLongA(player.control(editBox(27)), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(GetWindowLongA(player.control(songLabel(1)), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    // The low two style bits hold the combo box kind, and CBS_DROPDOWNLIST is 3.
    EXPECT_EQ(GetWindowLongA(player.control(comboBox(1)), GWL_STYLE) & 3, CBS_DROPDOWNLIST);
}

TEST_F(Window, TheStartButtonReleasesAndArmsTheKeyBoxesKeys) {
    EXPECT_FALSE(e2e::hotkeyFree(VK_ESCAPE));  // Esc is the program's from start-up on
    // One click releases the keys: the button reads 启动 and the key boxes open for editing.
    player.click(button(14));
    ASSERT_TRUE(e2e::waitUntil([&] { return player.text(button(14)) == cp936("启动"); }));
    EXPECT_TRUE(player.enabled(editBox(1)));
    EXPECT_TRUE(player.enabled(editBox(13)));

    player.setText(editBox(1), "119");   // F8
    player.setText(editBox(13), "120");  // F9
    // Typing a code into a released box does not take the key; only arming does.
    EXPECT_TRUE(e2e::hotkeyFree(VK_F8));
    player.click(button(14));
    ASSERT_TRUE(e2e::waitUntil([&] { return player.text(button(14)) == cp936("修改快捷键"); }));
    EXPECT_FALSE(player.enabled(editBox(1)));
    EXPECT_FALSE(e2e::hotkeyFree(VK_F8));
    EXPECT_FALSE(e2e::hotkeyFree(VK_F9));

    // Releasing again gives both keys back, while Esc stays the program's.
    player.click(button(14));
    ASSERT_TRUE(e2e::waitUntil([&] { return player.text(button(14)) == cp936("启动"); }));
    EXPECT_TRUE(e2e::hotkeyFree(VK_F8));
    EXPECT_TRUE(e2e::hotkeyFree(VK_F9));
    EXPECT_FALSE(e2e::hotkeyFree(VK_ESCAPE));
}

TEST_F(Window, EnterOnTheStartButtonTogglesOnceAndKeepsTheFocus) {
    // The click leaves the focus on the start button, so the Enter below presses it.
    player.click(button(14));  // released, and the button has the focus
    ASSERT_TRUE(e2e::waitUntil([&] { return player.text(button(14)) == cp936("启动"); }));
    ASSERT_EQ(player.focus(), player.control(button(14)));
    player.setText(editBox(2), "121");  // F10
    e2e::pressKey(VK_RETURN);
    ASSERT_TRUE(e2e::waitUntil([&] { return player.text(button(14)) == cp936("修改快捷键"); }));
    // Checked again after a pause, so a second toggle from the same Enter would show.
    Sleep(200);
    EXPECT_EQ(player.text(button(14)), cp936("修改快捷键"));
    EXPECT_EQ(player.focus(), player.control(button(14)));
    EXPECT_FALSE(e2e::hotkeyFree(VK_F10));
}

TEST_F(Window, EnterAndF1InTheWindowNeitherCloseItNorOpenHelp) {
    SetForegroundWindow(player.window());
    player.click(button(16));
    // After button 16 is clicked, Enter and F1 go to the window; it must stay shown, in front and
    // running.
    e2e::pressKey(VK_RETURN);
    e2e::pressKey(VK_F1);
    Sleep(300);
    EXPECT_TRUE(IsWindowVisible(player.window()));
    EXPECT_EQ(GetForegroundWindow(), player.window());  // no help window came up
    EXPECT_FALSE(player.waitForExit(0));
}

TEST_F(Window, ClosingTheWindowEndsTheProcess) {
    // The screenshot is taken before closing, while the window still exists.
    player.saveScreenshot("main-window");
    player.close();
    EXPECT_TRUE(player.waitForExit(5000));
}

}  // namespace
