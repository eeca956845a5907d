// What a user meets when things go wrong: a restart that cannot go ahead,
// keys another program holds, a key held down, a file name outside code page
// 936, Esc kept for the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/texts.h"
#include "options/settings_store.h"
#include "platform/ansi_text.h"
#include "sim_fixture.h"

namespace {

using model::kGameButton;
using model::kStartButton;

class HostileUse : public LoadedWindow {
protected:
    void SetUp() override {
        std::ofstream(sim.hostPath("C:\\Games\\Tool\\player.exe")) << "MZ";
    }
    // Rows 1 and 2 on F1 and F2, row 1 with a song.
    void armTwoRows() {
        sim.click(kStartButton);
        sim.setText(platform::editBox(1), "112");
        sim.setText(platform::editBox(2), "113");
        slots.setSongPath(1, song("row1.mp3"));
        sim.click(kStartButton);
    }
    platform::MenuItem menuItem(const char* text) {
        for (const platform::MenuItem& item : sim.openWindowMenu())
            if (item.text == text) return item;
        return {};
    }
};

TEST_F(HostileUse, ARestartThatCannotGoAheadGivesTheNormalWindowBackAndSaysWhyOnce) {
    load();
    sim.setText(platform::editBox(26), "one.mp3");
    sim.click(kGameButton);
    ASSERT_FALSE(sim.window().bordered);
    sim.refuseWrites(true);  // the run directory is read-only
    sim.pressHotkey(27);
    EXPECT_TRUE(sim.terminatedProcesses().empty());  // the program stays
    // The normal window, in place.
    const auto normal = sim.window();
    EXPECT_TRUE(normal.bordered);
    EXPECT_TRUE(normal.minimizeBox);
    EXPECT_EQ(normal.background, platform::sim::SimPlatform::kButtonFace);
    EXPECT_FALSE(normal.noActivate);
    EXPECT_FALSE(normal.keptOnTop);
    EXPECT_FALSE(sim.windowShaped());
    EXPECT_EQ(normal.left, (1024 - 349) / 2);
    for (const auto& design : app::mainForm().controls) {
        if (design.id.kind == platform::ControlKind::FileDialog) continue;
        EXPECT_EQ(sim.control(design.id).visible, design.visible) << design.id.number;
        EXPECT_EQ(sim.control(design.id).left, design.left) << design.id.number;
        EXPECT_EQ(sim.control(design.id).top, design.top) << design.id.number;
        if (design.id.kind == platform::ControlKind::SongLabel) {
            EXPECT_EQ(sim.text(design.id), " ");
        }
    }
    ASSERT_EQ(sim.messageBoxes().size(), 1u);
    EXPECT_EQ(sim.messageBoxes()[0].text, texts::kRestartNotWritten);
    sim.pressHotkey(27);  // told once
    EXPECT_EQ(sim.messageBoxes().size(), 1u);
    sim.refuseWrites(false);
    sim.pressHotkey(27);  // Esc still restarts once it can
    EXPECT_EQ(sim.terminatedProcesses().size(), 1u);
}

TEST_F(HostileUse, RowsWhoseKeysAnotherProgramHoldsAreMarkedAndTheTitleSaysWhy) {
    sim.holdElsewhere(112);
    load();
    armTwoRows();
    EXPECT_EQ(slots.row(1).hotkeyId, 0);
    EXPECT_EQ(sim.control(platform::label(1)).textColour, platform::Colour::Red);
    EXPECT_EQ(sim.control(platform::label(2)).textColour, platform::Colour::Default);
    EXPECT_EQ(sim.control(platform::label(3)).textColour, platform::Colour::Default);  // no key: nothing to hold
    EXPECT_EQ(sim.title(), std::string(texts::kKeysNotArmed) + "F1");
    sim.click(kStartButton);  // released: nothing to mark
    EXPECT_EQ(sim.control(platform::label(1)).textColour, platform::Colour::Default);
    EXPECT_EQ(sim.title(), "");
    sim.setText(platform::editBox(1), "114");
    sim.setText(platform::editBox(3), "113");  // the same key as row 2
    sim.click(kStartButton);
    EXPECT_EQ(sim.title(), std::string(texts::kKeysNotArmed) + "F2");
    EXPECT_EQ(sim.control(platform::label(3)).textColour, platform::Colour::Red);
    EXPECT_TRUE(sim.messageBoxes().empty());  // no message box at any start
}

TEST_F(HostileUse, AKeyHeldDownPlaysItsSongOnce) {
    load();
    armTwoRows();
    sim.holdHotkey(112, 20);  // the keyboard repeats it 20 times
    EXPECT_EQ(sim.playCalls(), 1);
    sim.releaseHotkey(112);
    sim.pressHotkey(112);  // pressed again: plays again
    EXPECT_EQ(sim.playCalls(), 2);
    sim.holdHotkey(112, 3);
    sim.holdHotkey(113, 3);  // another key while the first is held
    EXPECT_EQ(sim.playCalls(), 4);
}

TEST_F(HostileUse, AFileNameOutsideCodePage936WithoutAShortNameIsRefusedWithAMessage) {
    load();
    // 한국어.mp3 on a volume where 8.3 names are switched off: the system
    // gives the long name back as its short one.
    const std::string korean = ansi::foreignCharacter(0xD55C) + ansi::foreignCharacter(0xAD6D) +
                               ansi::foreignCharacter(0xC5B4) + ".mp3";
    std::filesystem::create_directories(sim.hostPath("D:\\"));
    std::ofstream(sim.hostPath("D:\\" + korean)) << "ID3";
    sim.answerDialog("D:\\" + korean);
    sim.click(platform::button(1));
    EXPECT_EQ(slots.row(1).songPath, "");
    EXPECT_EQ(sim.text(platform::editBox(26)), "");
    ASSERT_EQ(sim.messageBoxes().size(), 1u);
    EXPECT_EQ(sim.messageBoxes()[0].text, texts::kNameNotInCodePage);
}

TEST_F(HostileUse, EscCanBeKeptForTheGameUntilTheOverlayIsUp) {
    load();
    EXPECT_TRUE(sim.heldByUs(27));  // as the program has always done
    sim.chooseMenu(menuItem(texts::kEscOnlyInOverlay).command);
    EXPECT_TRUE(menuItem(texts::kEscOnlyInOverlay).checked);
    EXPECT_FALSE(sim.heldByUs(27));
    EXPECT_TRUE(options::readSettings(sim).escOnlyInOverlay);
    sim.click(kGameButton);
    EXPECT_TRUE(sim.heldByUs(27));
    sim.pressHotkey(27);
    EXPECT_EQ(sim.terminatedProcesses().size(), 1u);

    // A new start with the setting: Esc is the game's until the overlay.
    platform::sim::SimPlatform again("C:\\Games\\Tool\\player.exe", sim.hostRoot());
    app::MainWindow window2(again);
    again.loadWindow(app::mainForm(), window2);
    EXPECT_FALSE(again.heldByUs(27));
    EXPECT_EQ(window2.slots().escHotkeyId, 0);
}

// A Windows N edition has no MP3 codec: every key would be silent, and nothing
// would say why. The user is told once, at start, what to install.
TEST_F(HostileUse, WithoutAnMp3CodecTheUserIsToldOnceWhatToInstall) {
    sim.removeMp3Codec();
    load();
    ASSERT_EQ(sim.messageBoxes().size(), 1u);
    EXPECT_EQ(sim.messageBoxes()[0].text, texts::kNoMp3Codec);
    sim.click(model::kStartButton);
    sim.click(model::kStartButton);
    EXPECT_EQ(sim.messageBoxes().size(), 1u);
}

TEST_F(HostileUse, WithTheCodecNothingIsSaidAtStart) {
    load();
    EXPECT_TRUE(sim.messageBoxes().empty());
}

}  // namespace
