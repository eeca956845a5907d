#include "app/main_window.h"

#include "hotkeys/arming.h"
#include "hotkeys/dispatch.h"
#include "packs/song_choice.h"
#include "restart/self_restart.h"

namespace app {
namespace {

constexpr int kEscKey = 27;

}  // namespace

void MainWindow::created() { initMainWindow(); }

void MainWindow::initMainWindow() {
    slots_.escHotkeyId = hotkeys_.registerHotkey(platform_.mainWindow(), kHotkeyTarget, 0, kEscKey);
    hotkeys::toggleHotkeys(platform_, hotkeys_, slots_);
}

void MainWindow::clicked(platform::ControlId control) {
    if (control == kStartButton) hotkeys::toggleHotkeys(platform_, hotkeys_, slots_);
    if (control == kRestoreButton) restart::restoreButtonClicked(platform_);
    if (const int row = rowOfBrowseButton(control)) packs::chooseSongFile(platform_, slots_, row);
}

bool MainWindow::keyDown(platform::ControlId control, int keyCode, int /*modifiers*/) {
    if (control == kStartButton) hotkeys::startButtonKeyDown(platform_, hotkeys_, slots_, keyCode);
    return true;
}

void MainWindow::gotFocus(platform::ControlId /*control*/) {}

void MainWindow::listItemSelected(platform::ControlId /*control*/) {}

void MainWindow::feedback(platform::ControlId control, int first, int /*second*/) {
    if (control == kHotkeyTarget) hotkeys::dispatchHotkey(platform_, slots_, first);
}

}  // namespace app
