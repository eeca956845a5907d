#include "overlay/game_overlay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "model/key_names.h"
#include "model/texts.h"
#include "options/settings_store.h"
#include "platform/image.h"
#include "sim_fixture.h"

namespace {

using platform::Image;
using Runs = std::vector<platform::Run>;

// An image from rows of characters: '.' magenta, 'r' 16-bit magenta, anything else black.
Image picture(const std::vector<std::string>& rows) {
    Image image;
    image.height = static_cast<int>(rows.size());
    image.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    for (const auto& row : rows)
        for (char c : row) {
            const std::uint8_t pixel[3] = {static_cast<std::uint8_t>(c == '.' ? 0xFF : c == 'r' ? 0xF8 : 0),
                                           0, static_cast<std::uint8_t>(c == '.' ? 0xFF : c == 'r' ? 0xF8 : 0)};
            image.bgr.insert(image.bgr.end(), pixel, pixel + 3);
        }
    return image;
}

TEST(KeptRuns, OneRectanglePerMaximalRunOfARow) {
    struct Case {
        std::vector<std::string> rows;
        std::uint32_t transparent;
        Runs runs;
    } cases[] = {
        {{}, 0xFF00FF, {}},
        {{"...", "..."}, 0xFF00FF, {}},
        {{"###", "###"}, 0xFF00FF, {{0, 0, 3}, {1, 0, 3}}},
        {{".#.", "#.#"}, 0xFF00FF, {{0, 1, 2}, {1, 0, 1}, {1, 2, 3}}},
        {{"##..##.#"}, 0xFF00FF, {{0, 0, 2}, {0, 4, 6}, {0, 7, 8}}},
        // A 16-bit display rounds magenta to F8 00 F8: the rounded colour is the hole.
        {{"rr#r"}, 0xF800F8, {{0, 2, 3}}},
        {{"rr#r"}, 0xFF00FF, {{0, 0, 4}}},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::keptRuns(picture(c.rows), c.transparent), c.runs);
    Image cut = picture({"###", "###"});
    cut.bgr.resize(10);  // pixels missing: no region at all
    EXPECT_TRUE(platform::keptRuns(cut, 0xFF00FF).empty());
}

class Overlay : public LoadedWindow {
protected:
    void SetUp() override {
        std::filesystem::create_directories(sim.hostPath("C:\\Games\\Tool"));
        std::ofstream(sim.hostPath("C:\\Games\\Tool\\player.exe")) << "MZ";
        load();
        sim.setText(platform::editBox(26), "one.mp3");      // row 1
        sim.setText(platform::editBox(24), "three.mp3");    // row 3
        sim.setText(platform::editBox(14), "thirteen.mp3"); // row 13
    }
};

// A game on the second monitor gets the overlay there, at the same place
// from that monitor's corner.
TEST_F(Overlay, StandsOnTheMonitorOfTheGame) {
    sim.focusGameOnMonitorAt(1920, -200);
    sim.click(model::kGameButton);
    EXPECT_EQ(sim.window().left, 1920 - 120);
    EXPECT_EQ(sim.window().top, -200);  // the names 20 below, under a line for a pack's name
}

TEST_F(Overlay, TheGameButtonLeavesOnlyTheSongNames) {
    sim.click(model::kGameButton);
    const auto state = sim.window();
    EXPECT_EQ(state.background, 0xFF00FFu);
    EXPECT_FALSE(state.bordered);
    EXPECT_FALSE(state.minimizeBox);
    EXPECT_EQ(state.left, -120);
    EXPECT_EQ(state.top, 0);
    for (const auto& design : app::mainForm().controls) {
        const bool song = design.id.kind == platform::ControlKind::SongLabel;
        const bool dialog = design.id.kind == platform::ControlKind::FileDialog;
        if (!dialog) {
            EXPECT_EQ(sim.control(design.id).visible, song) << design.id.number;
        }
    }
    for (int k = 1; k <= 13; ++k) {
        EXPECT_EQ(sim.control(platform::songLabel(k)).top, k * 20);
        EXPECT_EQ(sim.control(platform::songLabel(k)).left, 176);
    }
    EXPECT_EQ(sim.text(platform::songLabel(1)), "one.mp3");
    EXPECT_EQ(sim.text(platform::songLabel(2)), "");
    EXPECT_EQ(sim.text(platform::songLabel(13)), "thirteen.mp3");
    EXPECT_EQ(sim.control(model::kGameButton).left, 100);
    EXPECT_EQ(sim.control(model::kGameButton).top, 200);
}

// The shape is drawn from the names, once, and keeps exactly what the window
// shows of them: red letters on the rows of songs 1, 3 and 13, nothing else.
TEST_F(Overlay, TheShapeKeepsTheRedLettersOfTheNamesAndNothingElse) {
    sim.click(model::kGameButton);
    ASSERT_EQ(sim.windowShapes().size(), 1u);
    const Runs& shape = sim.windowShapes()[0];
    const Image shown = sim.captureWindow();
    EXPECT_EQ(platform::keptRuns(shown, 0xFF00FF), shape);
    std::set<int> lines;
    for (const platform::Run& run : shape) {
        for (int x = run.left; x < run.right; ++x) ASSERT_EQ(shown.pixel(x, run.y), 0x0000FFu);
        lines.insert(run.y / 20);
        EXPECT_GE(run.left, 176);
    }
    EXPECT_EQ(lines, (std::set<int>{1, 3, 13}));
}

// The overlay comes onto a monitor of 150 %: its place from the monitor's
// corner, its names and its shape are drawn again at that DPI, from the
// names themselves (a stretched picture would blur them into the magenta);
// back on a monitor of 100 %, the shape is the first one again.
TEST_F(Overlay, OnAMonitorOfAnotherDpiTheNamesAndTheShapeAreDrawnAtItsDpi) {
    sim.focusGameOnMonitorAt(1920, 0);
    sim.click(model::kGameButton);
    const Runs at96 = sim.windowShapes().back();
    sim.moveToMonitorOfDpi(144);
    ASSERT_EQ(sim.windowShapes().size(), 2u);
    const Runs at144 = sim.windowShapes().back();
    const Image shown = sim.captureWindow();
    EXPECT_EQ(shown.width, 524);  // 349 at 150 %
    EXPECT_EQ(shown.height, 906);
    EXPECT_EQ(platform::keptRuns(shown, 0xFF00FF), at144);
    EXPECT_EQ(sim.window().left, 1920 - 180);
    EXPECT_EQ(sim.window().top, 0);
    std::set<int> lines;
    for (const platform::Run& run : at144) {
        for (int x = run.left; x < run.right; ++x) ASSERT_EQ(shown.pixel(x, run.y), 0x0000FFu);
        lines.insert(run.y / 30);
        EXPECT_GE(run.left, 264);
    }
    EXPECT_EQ(lines, (std::set<int>{1, 3, 13}));
    // Each letter one and a half times as wide and as high: over twice the pixels.
    const auto pixels = [](const Runs& runs) {
        int n = 0;
        for (const platform::Run& run : runs) n += run.right - run.left;
        return n;
    };
    EXPECT_GT(pixels(at144), 2 * pixels(at96));

    sim.moveToMonitorOfDpi(96);
    EXPECT_EQ(sim.windowShapes().back(), at96);
    EXPECT_EQ(sim.window().left, 1920 - 120);
}

// The window changes out of sight and comes back as the names alone: the
// screen never shows its magenta face with the controls on it, whatever the
// game the focus goes back to takes to come up; nor on the way back, when a
// restart cannot go ahead.
TEST_F(Overlay, TheScreenNeverShowsTheMagentaFaceWithTheControlsOnIt) {
    sim.click(model::kGameButton);
    EXPECT_TRUE(sim.windowShown());
    EXPECT_TRUE(sim.windowShaped());
    EXPECT_FALSE(sim.windowFaceSeen());
    sim.refuseWrites(true);  // the run directory is read-only
    sim.pressHotkey(27);
    EXPECT_TRUE(sim.window().bordered);
    EXPECT_TRUE(sim.windowShown());
    EXPECT_FALSE(sim.windowFaceSeen());
}

TEST_F(Overlay, ArmedKeysKeepWorkingAndEscRestarts) {
    sim.click(model::kStartButton);
    sim.setText(platform::editBox(1), "112");
    sim.click(model::kStartButton);
    sim.click(model::kGameButton);
    EXPECT_TRUE(sim.heldByUs(112));
    sim.pressHotkey(112);
    EXPECT_EQ(sim.playCalls(), 1);
    sim.pressHotkey(27);
    EXPECT_EQ(sim.terminatedProcesses().size(), 1u);
}

TEST_F(Overlay, NeverTakesTheFocusAndStaysOnTop) {
    EXPECT_FALSE(sim.window().noActivate);
    sim.click(model::kGameButton);
    EXPECT_TRUE(sim.window().noActivate);
    EXPECT_TRUE(sim.window().keptOnTop);
}

TEST(KeyNames, AsAUserCallsTheKeys) {
    struct Case {
        int key;
        std::string name;
    } cases[] = {
        {112, "F1"},  {135, "F24"}, {65, "A"},     {90, "Z"},   {48, "0"},    {57, "9"},
        {97, "\xd0\xa1\xbc\xfc\xc5\xcc" "1"},  // 小键盘1
        {106, "\xd0\xa1\xbc\xfc\xc5\xcc*"}, {111, "\xd0\xa1\xbc\xfc\xc5\xcc/"},
        {32, "\xbf\xd5\xb8\xf1"},  // 空格
        {37, "\xa1\xfb"},         // ←
        {27, "Esc"},  {186, ";"},   {220, "\\"}, {222, "'"},
        {255, "\xbc\xfc" "255"},  // 键255: no common name
    };
    for (const auto& c : cases) EXPECT_EQ(model::keyName(c.key), c.name) << c.key;
}

// Rows 1 to 3 on F1 to F3: the 1-second song, the 3-second song, no song.
class PlayingMark : public Overlay {
protected:
    void SetUp() override {
        Overlay::SetUp();
        sim.click(model::kStartButton);
        for (int k = 1; k <= 3; ++k) sim.setText(platform::editBox(k), std::to_string(111 + k));
        slots.setSongPath(1, song("row1.mp3"));
        slots.setSongPath(2, song("long3s.mp3"));
        sim.setText(platform::editBox(25), "long3s.mp3");
        sim.click(model::kStartButton);
    }
    // The row marked: its name in green and its song box on green; 0: none.
    int marked() {
        int row = 0;
        for (int k = 1; k <= 13; ++k) {
            const auto& label = sim.control(platform::songLabel(k));
            const auto& box = sim.control(platform::editBox(27 - k));
            const bool green = label.textColour == platform::Colour::Green;
            EXPECT_EQ(green, box.background == platform::Colour::Green) << k;
            if (!green) {
                EXPECT_EQ(label.textColour, platform::Colour::Red) << k;
                EXPECT_EQ(box.background, platform::Colour::ButtonFace) << k;
            }
            if (green) row = row ? -1 : k;
        }
        return row;
    }
};

TEST_F(PlayingMark, FollowsThePlayersNoticesNotTheKeys) {
    struct Case {
        const char* what;
        int press;       // 0: no press
        unsigned then;   // milliseconds that pass after
        int marked;
    } cases[] = {
        {"a row's song plays", 112, 100, 1},
        {"it ends", 0, 1000, 0},
        {"another row's song", 112, 100, 1},
        {"cut by a third row's", 113, 100, 2},
        {"the same row again", 113, 100, 2},
        {"cut by a row without a song", 114, 0, 0},
        {"a song again", 113, 100, 2},
    };
    for (const auto& c : cases) {
        if (c.press) sim.pressHotkey(c.press);
        sim.advanceClock(c.then);
        EXPECT_EQ(marked(), c.marked) << c.what;
    }
}

TEST_F(PlayingMark, InTheOverlayOnlyTheNamesColourChangesNotItsShape) {
    sim.click(model::kGameButton);
    const auto& shape = sim.windowShapes().back();
    sim.pressHotkey(113);
    sim.advanceClock(100);
    const Image marked = sim.captureWindow();
    EXPECT_EQ(platform::keptRuns(marked, 0xFF00FF), shape);  // the shape stays right
    int green = 0;
    for (const platform::Run& run : shape)
        for (int x = run.left; x < run.right; ++x) {
            const std::uint32_t colour = marked.pixel(x, run.y);
            EXPECT_TRUE(colour == 0x0000FF || colour == 0x00FF00) << x << "," << run.y;
            if (colour == 0x00FF00) {
                ++green;
                EXPECT_EQ(run.y / 20, 2);  // the line of row 2
            }
        }
    EXPECT_GT(green, 0);
}

TEST_F(Overlay, KeyNamesBeforeTheSongsWhenTheMenuAsksForThem) {
    sim.setText(platform::editBox(1), "112");
    sim.setText(platform::editBox(3), "97");
    sim.setText(platform::editBox(13), "");  // a song without a key: its name alone
    const auto keysItem = [&] {
        for (const platform::MenuItem& item : sim.openWindowMenu())
            if (item.text == texts::kOverlayKeys) return item;
        return platform::MenuItem{};
    };
    ASSERT_GT(keysItem().command, 0);
    EXPECT_FALSE(keysItem().checked);
    sim.chooseMenu(keysItem().command);
    EXPECT_TRUE(keysItem().checked);
    EXPECT_TRUE(options::readSettings(sim).overlayKeys);
    sim.click(model::kGameButton);
    EXPECT_EQ(sim.text(platform::songLabel(1)), "F1 one.mp3");
    EXPECT_EQ(sim.text(platform::songLabel(3)), "\xd0\xa1\xbc\xfc\xc5\xcc" "1 three.mp3");
    EXPECT_EQ(sim.text(platform::songLabel(2)), "");
    EXPECT_EQ(sim.text(platform::songLabel(13)), "thirteen.mp3");
}

}  // namespace
