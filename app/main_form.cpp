/*
 * Describes the main window as a FormSpec: the window's size and icon, each control with its
 * place, size, caption and looks, and the tab order. Each per-row group of controls is pushed from
 * the last row down to row 1. The tab order is listed apart from the control list. buildMainForm
 * fills the spec once, and mainForm hands out that single copy by reference.
 */
#include "app/main_form.h"

#include "model/controls.h"
#include "model/texts.h"
#include "platform/ansi_text.h"

namespace app {
namespace {

using namespace model;
using platform::Border;
using platform::Colour;
using platform::ControlSpec;

// A button that the tab key can reach; every other field keeps its default.
ControlSpec pushButton(platform::ControlId id, int left, int top, int width, int height, const char* caption) {
    ControlSpec c{id, left, top, width, height, caption};
    c.tabStop = true;
    return c;
}

ControlSpec plainLabel(platform::ControlId id, int left, int top, int width, int height, std::string text) {
    return ControlSpec{id, left, top, width, height, std::move(text)};
}

ControlSpec editBox(platform::ControlId id, int left, int top, int width, int height, Border border,
                    Colour background) {
    ControlSpec c{id, left, top, width, height, ""};
    c.tabStop = true;
    c.border = border;
    c.background = background;
    return c;
}

platform::FormSpec buildMainForm() {
    // Starts with no caption and empty control and tab-order lists, which the steps below fill.
    platform::FormSpec form{349, 604, "", "DEFAULT_ICON", {}, {}};
    auto& controls = form.controls;

    ControlSpec restore = pushButton(kRestoreButton, 304, 496, 32, 32, texts::kRestore);
    restore.visible = false;
    controls.push_back(restore);
    controls.push_back(pushButton(kGameButton, kGameButtonLeft, kGameButtonTop, 40, 32, texts::kGame));
    // Counts down, so row kRowCount's label comes first and row 1's comes last; the later row
    // loops do the same.
    for (int k = kRowCount; k >= 1; --k) {
        ControlSpec song{songLabelOf(k), kSongLabelLeft, kSongLabelTop, kSongLabelWidth, kSongLabelHeight, texts::kBlank};
        song.textColour = Colour::Red;
        song.background = Colour::None;
        controls.push_back(song);
    }
    controls.push_back(plainLabel(kCreditLabel, 144, 8, 112, 24, texts::kCredit));
    controls.push_back(pushButton(kLoadButton, 80, 496, 96, 32, texts::kLoadPresets));
    controls.push_back(editBox(kPackNameBox, 80, 448, 96, 32, Border::Sunken, Colour::White));
    controls.push_back(plainLabel(kPackNameLabel, 8, 448, 64, 32, texts::kPackName));
    controls.push_back(pushButton(kSaveButton, 199, 448, 96, 32, texts::kSave));
    ControlSpec packList{kPackList, 8, 8, 80, 20, ""};
    packList.tabStop = true;
    packList.background = Colour::White;
    packList.dropDownHeight = 160;
    controls.push_back(packList);
    controls.push_back(pushButton(kStartButton, 199, 496, 96, 32, texts::kStart));
    ControlSpec dialog{kSongDialog, 312, 448, 32, 24, texts::kSongFilter};
    dialog.visible = false;
    controls.push_back(dialog);
    for (int k = kRowCount; k >= 1; --k)
        controls.push_back(pushButton(browseButtonOf(k), 279, rowTop(k) - 1, 21, 21, texts::kBrowse));
    for (int k = kRowCount; k >= 1; --k)
        controls.push_back(editBox(songBoxOf(k), 129, rowTop(k), 150, 19, Border::Flat, Colour::ButtonFace));
    for (int k = kRowCount; k >= 1; --k) {
        ControlSpec key = editBox(keyBoxOf(k), 65, rowTop(k), 35, 19, Border::Flat, Colour::White);
        // Limits what can be typed into a key box to three characters.
        key.typedTextLimit = 3;
        controls.push_back(key);
    }
    for (int k = kRowCount; k >= 1; --k)
        controls.push_back(plainLabel(rowLabelOf(k), 11, rowTop(k), 48, 18, texts::kHotkey + ansi::decimal(k)));

    // Tab runs down the key boxes to the start button first, so keys can be
    // captured and armed from the keyboard, then through the songs and the rest.
    auto& tab = form.tabOrder;
    tab.push_back(kPackList);
    for (int k = 1; k <= kRowCount; ++k) tab.push_back(keyBoxOf(k));
    tab.push_back(kStartButton);
    for (int k = 1; k <= kRowCount; ++k) {
        tab.push_back(songBoxOf(k));
        tab.push_back(browseButtonOf(k));
    }
    for (auto id : {kPackNameBox, kSaveButton, kLoadButton, kGameButton, kRestoreButton}) tab.push_back(id);
    return form;
}

}  // namespace

const platform::FormSpec& mainForm() {
    // A function-local static is built on the first call only, and C++11 makes that first build
    // thread-safe; every later call returns the same object.
    static const platform::FormSpec form = buildMainForm();
    return form;
}

}  // namespace app
