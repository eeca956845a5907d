#include "app/main_window.h"

#include "hotkeys/arming.h"
#include "hotkeys/dispatch.h"
#include "hotkeys/key_capture.h"
#include "options/settings_store.h"
#include "overlay/game_overlay.h"
#include "packs/pack_loading.h"
#include "packs/pack_saving.h"
#include "packs/song_choice.h"
#include "platform/key_codes.h"
#include "restart/self_restart.h"

namespace app {

void MainWindow::created() { initMainWindow(); }

void MainWindow::initMainWindow() {
    settings_ = options::readSettings(platform_);
    platform_.setSoundOutputs(settings_.device, settings_.voice, settings_.voiceVolume);
    slots_.escHotkeyId =
        hotkeys_.registerHotkey(platform_.mainWindow(), model::kHotkeyTarget, 0, platform::kEscKey);
    packs::loadPackList(platform_, slots_);
    hotkeys::toggleHotkeys(platform_, hotkeys_, slots_);
}

void MainWindow::clicked(platform::ControlId control) {
    if (control == model::kStartButton) hotkeys::toggleHotkeys(platform_, hotkeys_, slots_);
    if (control == model::kRestoreButton) restart::restoreButtonClicked(platform_);
    if (control == model::kLoadButton) packs::loadPackList(platform_, slots_);
    if (control == model::kSaveButton) packs::savePack(platform_, slots_, keeper_);
    if (control == model::kGameButton) overlay_.enter(platform_, slots_, settings_.overlayKeys);
    if (const int row = model::rowOfBrowseButton(control)) packs::chooseSongFile(platform_, slots_, row);
}

bool MainWindow::keyDown(platform::ControlId control, int keyCode, int /*modifiers*/) {
    if (pushToTalk_.awaitingKey()) {
        model::Settings chosen = settings_;
        chosen.pushToTalk = pushToTalk_.takeKey(platform_, keyCode);
        applySettings(chosen);
        return false;  // the key set the push-to-talk key and does nothing else
    }
    if (control == model::kStartButton) hotkeys::startButtonKeyDown(platform_, hotkeys_, slots_, keyCode);
    if (control == model::kPackNameBox) packs::packNameKeyDown(platform_, slots_, keeper_, keyCode);
    if (const int row = model::rowOfKeyBox(control)) {
        hotkeys::captureKeyCode(platform_, slots_, row, keyCode);
        return false;  // a captured key leaves only its code in the box, never a character
    }
    return true;
}

void MainWindow::gotFocus(platform::ControlId control) {
    if (control == model::kPackNameBox) hotkeys::releaseCapsLock(platform_);
}

void MainWindow::listItemSelected(platform::ControlId control) {
    if (control == model::kPackList) packs::loadSelectedPack(platform_, slots_);
}

void MainWindow::feedback(platform::ControlId control, int first, int /*second*/) {
    if (control != model::kHotkeyTarget) return;
    const hotkeys::Dispatched dispatched = hotkeys::dispatchHotkey(platform_, slots_, first);
    if (dispatched.kind == hotkeys::Dispatched::Song) lastPlay_ = {dispatched.ticket, dispatched.row};
    // The Esc identifier runs the click handler of the hidden restore button.
    if (dispatched.kind == hotkeys::Dispatched::Restart) clicked(model::kRestoreButton);
}

std::vector<platform::MenuItem> MainWindow::windowMenu() {
    return menu_.items(settings_, platform_.outputDevices());
}

void MainWindow::menuChosen(int command) {
    const options::WindowMenu::Choice choice = menu_.choose(command, settings_);
    if (choice.kind == options::WindowMenu::Choice::NewSettings) applySettings(choice.settings);
    if (choice.kind == options::WindowMenu::Choice::CaptureKey) pushToTalk_.awaitKey(platform_);
}

void MainWindow::applySettings(const model::Settings& settings) {
    options::writeSettings(platform_, settings_, settings);
    if (settings.pushToTalk != settings_.pushToTalk) pushToTalk_.release(platform_);
    settings_ = settings;
    platform_.setSoundOutputs(settings_.device, settings_.voice, settings_.voiceVolume);
}

void MainWindow::soundStarted(unsigned long ticket) {
    pushToTalk_.soundStarted(platform_, settings_.pushToTalk);
    if (ticket == lastPlay_.ticket) overlay_.markPlaying(platform_, slots_, lastPlay_.row);
}

void MainWindow::soundStopped() {
    pushToTalk_.release(platform_);
    overlay_.markPlaying(platform_, slots_, 0);
}

}  // namespace app
