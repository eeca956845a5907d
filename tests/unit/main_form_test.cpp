/*
 * Checks the fixed main form that app::mainForm builds and the model::SlotTable row map against
 * it. The form tests pin the form's size, its 75 controls with no repeated kind-and-number pair,
 * the layout of the 13 rows, and which controls are visible or take the tab key. The last test
 * confirms that a fresh slot table links each row to that row's controls and starts with no
 * hotkeys and no songs.
 */
#include "app/main_form.h"

#include <gtest/gtest.h>

#include <set>

#include "model/slot_table.h"
#include "model/texts.h"

namespace {

using platform::ControlKind;

TEST(MainForm, HoldsTheSeventyFiveControlsOnce) {
    const auto& form = app::mainForm();
    EXPECT_EQ(form.width, 349);
    EXPECT_EQ(form.height, 604);
    EXPECT_EQ(form.controls.size(), 75u);
    std::set<std::pair<int, int>> seen;
    // A control is identified by its kind plus its number, so one number may appear under several
    // kinds; insert returns false in second only when the whole pair repeats.
    for (const auto& c : form.controls)
        EXPECT_TRUE(seen.insert({static_cast<int>(c.id.kind), c.id.number}).second) << c.id.number;
    // Form order: the restore and game buttons first, the row labels last.
    EXPECT_EQ(form.controls.front().id, platform::button(18));
    EXPECT_EQ(form.controls[1].id, platform::button(17));
    EXPECT_EQ(form.controls.back().id, platform::label(1));
}

TEST(MainForm, RowsFollowTheRowGeometry) {
    const auto& form = app::mainForm();
    for (int k = 1; k <= 13; ++k) {
        // Rows start at 35 and sit 30 apart: row 1 is at y 35 and row 13 at 35 + 30 * 12 = 395.
        const int y = 35 + 30 * (k - 1);
        const auto* rowLabel = form.find(platform::label(k));
        const auto* keyBox = form.find(platform::editBox(k));
        // Song boxes count down from 26: row 1 uses edit box 26 and row 13 uses edit box 14. Key
        // boxes and song boxes together therefore use edit boxes 1 to 26 with no overlap.
        const auto* songBox = form.find(platform::editBox(27 - k));
        const auto* browse = form.find(platform::button(k));
        const auto* song = form.find(platform::songLabel(k));
        ASSERT_TRUE(rowLabel && keyBox && songBox && browse && song);
        EXPECT_EQ(std::make_tuple(rowLabel->left, rowLabel->top, rowLabel->width, rowLabel->height),
                  std::make_tuple(11, y, 48, 18));
        EXPECT_EQ(std::make_tuple(keyBox->left, keyBox->top, keyBox->width, keyBox->height),
                  std::make_tuple(65, y, 35, 19));
        EXPECT_EQ(std::make_tuple(songBox->left, songBox->top, songBox->width, songBox->height),
                  std::make_tuple(129, y, 150, 19));
        EXPECT_EQ(std::make_tuple(browse->left, browse->top, browse->width, browse->height),
                  std::make_tuple(279, y - 1, 21, 21));
        // All thirteen song labels share one rectangle at 176,10, so they lie on top of each
        // other.
        EXPECT_EQ(std::make_tuple(song->left, song->top, song->width, song->height), std::make_tuple(176, 10, 168, 20));
        // Each row label's text is a fixed byte prefix followed by the row number in decimal.
        EXPECT_EQ(rowLabel->text, std::string("\xbf\xec\xbd\xdd\xbc\xfc") + std::to_string(k));
        EXPECT_EQ(keyBox->typedTextLimit, 3);
        EXPECT_EQ(songBox->typedTextLimit, 0);
        EXPECT_EQ(song->text, " ");
        EXPECT_EQ(browse->text, ">");
    }
}

TEST(MainForm, VisibilityAndTabStops) {
    for (const auto& c : app::mainForm().controls) {
        // Only button 18 and file dialogs are hidden; every other control must be visible.
        const bool hidden = c.id == platform::button(18) || c.id.kind == ControlKind::FileDialog;
        EXPECT_EQ(c.visible, !hidden) << c.id.number;
        const bool tabStop = c.id.kind == ControlKind::Button || c.id.kind == ControlKind::EditBox ||
                             c.id.kind == ControlKind::ComboBox;
        EXPECT_EQ(c.tabStop, tabStop) << c.id.number;
    }
}

TEST(MainForm, TabVisitsEveryTabStopOnceKeyBoxesFirst) {
    const auto& form = app::mainForm();
    std::set<std::pair<int, int>> stops, ordered;
    for (const auto& c : form.controls)
        if (c.tabStop) stops.insert({static_cast<int>(c.id.kind), c.id.number});
    // Each entry in tabOrder must be unique, and the entries together must be exactly the set of
    // tab-stop controls.
    for (const auto& id : form.tabOrder) EXPECT_TRUE(ordered.insert({static_cast<int>(id.kind), id.number}).second);
    EXPECT_EQ(ordered, stops);
    ASSERT_GE(form.tabOrder.size(), 15u);
    // Index 0 is not checked here; indices 1 to 13 must be key boxes 1 to 13 in row order.
    for (int k = 1; k <= 13; ++k) EXPECT_EQ(form.tabOrder[static_cast<std::size_t>(k)], platform::editBox(k));
    EXPECT_EQ(form.tabOrder[14], platform::button(14));
}

TEST(SlotTable, MapsEachRowToItsControls) {
    model::SlotTable slots;
    // Row numbers start at 1; rows 1 and 13 show the reversed song-box numbering from the form.
    EXPECT_EQ(slots.row(1).songBox, platform::editBox(26));
    EXPECT_EQ(slots.row(13).songBox, platform::editBox(14));
    EXPECT_EQ(slots.row(7).keyBox, platform::editBox(7));
    EXPECT_EQ(slots.row(7).browseButton, platform::button(7));
    EXPECT_EQ(slots.row(7).songLabel, platform::songLabel(7));
    EXPECT_EQ(slots.row(7).rowLabel, platform::label(7));
    for (int k = 1; k <= 13; ++k) {
        // A fresh table has no hotkey registered, shown by id 0, and no song path in any row.
        EXPECT_EQ(slots.row(k).hotkeyId, 0);
        EXPECT_TRUE(slots.row(k).songPath.empty());
    }
    EXPECT_EQ(slots.escHotkeyId, 0);
    // Row numbers outside 1 to 13 throw std::out_of_range.
    EXPECT_THROW(slots.row(0), std::out_of_range);
    EXPECT_THROW(slots.row(14), std::out_of_range);
}

}  // namespace
