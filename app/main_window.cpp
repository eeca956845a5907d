#include "app/main_window.h"

#include "hotkeys/arming.h"
#include "hotkeys/dispatch.h"
#include "hotkeys/key_capture.h"
#include "overlay/game_overlay.h"
#include "packs/pack_loading.h"
#include "packs/pack_saving.h"
#include "packs/song_choice.h"
#include "restart/self_restart.h"

namespace app {
namespace {

constexpr int kEscKey = 27;

}  // namespace

void MainWindow::created() { initMainWindow(); }

void MainWindow::initMainWindow() {
    slots_.escHotkeyId = hotkeys_.registerHotkey(platform_.mainWindow(), kHotkeyTarget, 0, kEscKey);
    packs::loadPackList(platform_, slots_);
    hotkeys::toggleHotkeys(platform_, hotkeys_, slots_);
}

void MainWindow::clicked(platform::ControlId control) {
    if (control == kStartButton) hotkeys::toggleHotkeys(platform_, hotkeys_, slots_);
    if (control == kRestoreButton) restart::restoreButtonClicked(platform_);
    if (control == kLoadButton) packs::loadPackList(platform_, slots_);
    if (control == kSaveButton) packs::savePack(platform_, slots_);
    if (control == kGameButton) overlay::enterOverlay(platform_, slots_);
    if (const int row = rowOfBrowseButton(control)) packs::chooseSongFile(platform_, slots_, row);
}

bool MainWindow::keyDown(platform::ControlId control, int keyCode, int /*modifiers*/) {
    if (control == kStartButton) hotkeys::startButtonKeyDown(platform_, hotkeys_, slots_, keyCode);
    if (control == kPackNameBox) packs::packNameKeyDown(platform_, slots_, keyCode);
    if (const int row = rowOfKeyBox(control)) {
        hotkeys::captureKeyCode(platform_, slots_, row, keyCode);
        return false;  // a captured key leaves only its code in the box, never a character
    }
    return true;
}

void MainWindow::gotFocus(platform::ControlId control) {
    if (control == kPackNameBox) hotkeys::releaseCapsLock(platform_);
}

void MainWindow::listItemSelected(platform::ControlId control) {
    if (control == kPackList) packs::loadSelectedPack(platform_, slots_);
}

void MainWindow::feedback(platform::ControlId control, int first, int /*second*/) {
    if (control == kHotkeyTarget) hotkeys::dispatchHotkey(platform_, slots_, first);
}

}  // namespace app
