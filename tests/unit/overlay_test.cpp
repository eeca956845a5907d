#include "overlay/game_overlay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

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

TEST_F(Overlay, TheGameButtonLeavesOnlyTheSongNames) {
    sim.click(model::kGameButton);
    const auto state = sim.window();
    EXPECT_EQ(state.background, 0xFF00FFu);
    EXPECT_FALSE(state.bordered);
    EXPECT_FALSE(state.minimizeBox);
    EXPECT_EQ(state.left, -120);
    EXPECT_EQ(state.top, 20);
    for (const auto& design : app::mainForm().controls) {
        const bool song = design.id.kind == platform::ControlKind::SongLabel;
        const bool dialog = design.id.kind == platform::ControlKind::FileDialog;
        if (!dialog) {
            EXPECT_EQ(sim.control(design.id).visible, song) << design.id.number;
        }
    }
    for (int k = 1; k <= 13; ++k) {
        EXPECT_EQ(sim.control(platform::songLabel(k)).top, (k - 1) * 20);
        EXPECT_EQ(sim.control(platform::songLabel(k)).left, 176);
    }
    EXPECT_EQ(sim.text(platform::songLabel(1)), "one.mp3");
    EXPECT_EQ(sim.text(platform::songLabel(2)), "");
    EXPECT_EQ(sim.text(platform::songLabel(13)), "thirteen.mp3");
    EXPECT_EQ(sim.control(model::kGameButton).left, 100);
    EXPECT_EQ(sim.control(model::kGameButton).top, 200);
}

TEST_F(Overlay, TheFirstShapeHoldsTheGameButtonAndTheSecondOnlyRedLetters) {
    sim.click(model::kGameButton);
    ASSERT_EQ(sim.windowShapes().size(), 2u);
    const auto inButton = [](const platform::Run& r) { return r.y >= 200 && r.y < 232 && r.left <= 100 && r.right >= 140; };
    const auto& first = sim.windowShapes()[0];
    const auto& last = sim.windowShapes()[1];
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), inButton));
    EXPECT_FALSE(std::any_of(last.begin(), last.end(), inButton));
    // Every kept pixel of the final shape is red, on the rows of songs 1, 3 and 13 only.
    const Image drawn = sim.captureWindow();
    std::set<int> lines;
    for (const platform::Run& run : last) {
        for (int x = run.left; x < run.right; ++x) ASSERT_EQ(drawn.pixel(x, run.y), 0x0000FFu);
        lines.insert(run.y / 20 + 1);
        EXPECT_GE(run.left, 176);
    }
    EXPECT_EQ(lines, (std::set<int>{1, 3, 13}));
}

TEST_F(Overlay, AFailedCaptureLeavesTheShapeAsItWas) {
    sim.failCaptures(true);
    sim.click(model::kGameButton);
    EXPECT_TRUE(sim.windowShapes().empty());
    EXPECT_EQ(sim.window().background, 0xFF00FFu);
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

}  // namespace
