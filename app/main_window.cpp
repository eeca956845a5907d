#include "app/main_window.h"

#include "hotkeys/arming.h"
#include "hotkeys/dispatch.h"
#include "hotkeys/key_capture.h"
#include "model/texts.h"
#include "options/hotkey_modifiers.h"
#include "options/key_rules.h"
#include "options/logon_start.h"
#include "options/settings_store.h"
#include "options/voice_check_report.h"
#include "packs/pack_loading.h"
#include "packs/pack_saving.h"
#include "packs/settings_keeping.h"
#include "packs/song_choice.h"
#include "platform/key_codes.h"
#include "restart/self_restart.h"

namespace app {

void MainWindow::created() { initMainWindow(); }

void MainWindow::initMainWindow() {
    // A key box takes keys, not text: a Chinese IME would turn them all into its own.
    for (int k = 1; k <= model::kRowCount; ++k) platform_.turnOffInputMethod(model::keyBoxOf(k));
    // Without a codec every key is silent: say once what to install.
    if (!platform_.canDecodeMp3()) platform_.messageBox(texts::kNoMp3Codec, texts::kInfoCaption);
    packs::adoptUnicodeFile(platform_, options::settingsFilePath(platform_),
                            {texts::kJukeboxUtf8Converted, texts::kJukeboxUtf16Converted});
    settings_ = options::readSettings(platform_);
    if (options::dropVoiceOnTheOutputDevice(settings_))
        platform_.messageBox(texts::kSameDeviceTwice, texts::kInfoCaption);
    platform_.setSoundOutputs(settings_.device, settings_.voice, settings_.voiceVolume);
    platform_.setNormalize(static_cast<platform::Platform::Normalize>(settings_.normalize));
    platform_.setMicrophone(settings_.microphone, settings_.micWhileSong);
    holdEscAsSettingsSay();
    packs::loadPackList(platform_, slots_);
    refuseUnfitKeys();
    toggleHotkeys();
}

void MainWindow::refuseUnfitKeys() {
    // What an older version (or a hand) put in jukebox.ini is read as none, for this session, and told once.
    const std::string refused = options::refuseUnusableKeys(settings_, hotkeys::rowKeys(platform_, slots_));
    if (!refused.empty()) platform_.messageBox(texts::kKeysRefused + refused, texts::kInfoCaption);
    if (!options::modifiersAllowed(settings_.hotkeyModifiers)) {
        settings_.hotkeyModifiers = 0;
        platform_.messageBox(texts::kModifiersRefused, texts::kInfoCaption);
    }
}

void MainWindow::clicked(platform::ControlId control) {
    if (control == model::kStartButton) toggleHotkeys();
    if (control == model::kRestoreButton) handleRestart(restart::restoreButtonClicked(platform_));
    if (control == model::kLoadButton) packs::loadPackList(platform_, slots_);
    if (control == model::kSaveButton) packs::savePack(platform_, slots_, keeper_);
    if (control == model::kGameButton) {
        holdEsc(true);  // the way back, from the first step of the overlay on
        overlay_.enter(platform_, slots_, settings_.overlayKeys, settings_.hotkeyModifiers);
    }
    if (const int row = model::rowOfBrowseButton(control)) {
        packs::chooseSongFile(platform_, slots_, row);
        measureSongs();
    }
}

bool MainWindow::keyDown(platform::ControlId control, int keyCode, int modifiers, int virtualKey) {
    if (keySetting_.awaiting()) {
        const options::KeySettingCapture::Outcome outcome =
            keySetting_.take(virtualKey, modifiers, settings_, hotkeys::rowKeys(platform_, slots_));
        if (outcome.kind == options::KeySettingCapture::Outcome::PassOn) return true;
        if (outcome.kind == options::KeySettingCapture::Outcome::Set) applySettings(outcome.settings);
        showTitle();
        return false;  // the key was for the key setting, and does nothing else
    }
    if (control == model::kStartButton &&
        hotkeys::startButtonKeyDown(platform_, hotkeys_, slots_, keyCode, settings_.pushToTalk,
                                    settings_.hotkeyModifiers))
        afterArming();
    if (control == model::kPackNameBox) packs::packNameKeyDown(platform_, slots_, keeper_, keyCode);
    if (const int row = model::rowOfKeyBox(control)) {
        // Alt and what goes with it (Alt+Space for the window menu, Alt+Tab) is no row's key.
        if (keyCode == platform::kAltKey || (modifiers & platform::kModifierAlt)) return true;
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
    if (const int step = packKeys_.stepOf(first)) {
        switchPack(step);
        return;
    }
    // Esc, while a key is awaited, cancels the wait; the program stays.
    if (keySetting_.awaiting() && first != 0 && first == slots_.escHotkeyId) {
        keySetting_.cancel();
        showTitle();
        return;
    }
    const hotkeys::Dispatched dispatched =
        hotkeys::dispatchHotkey(platform_, slots_, first, settings_.pressAgainStops ? playingRow_ : 0);
    if (dispatched.kind == hotkeys::Dispatched::Song) lastPlay_ = {dispatched.ticket, dispatched.row};
    // The Esc identifier runs the click handler of the hidden restore button.
    if (dispatched.kind == hotkeys::Dispatched::Restart) clicked(model::kRestoreButton);
}

std::vector<platform::MenuItem> MainWindow::windowMenu() {
    menu_.showLogonStart(options::logonStartNow(platform_));
    return menu_.items(settings_, platform_.outputDevices(), platform_.inputDevices(), platform_.runsElevated());
}

void MainWindow::menuChosen(int command) {
    // Any choice of the menu ends a wait for a key (a new 设置… starts another).
    if (keySetting_.awaiting()) {
        keySetting_.cancel();
        showTitle();
    }
    const options::WindowMenu::Choice choice = menu_.choose(command, settings_);
    if (choice.kind == options::WindowMenu::Choice::NewSettings &&
        !microphoneScreen_.hold(platform_, settings_, choice.settings))
        applySettings(choice.settings);
    if (choice.notice) platform_.messageBox(choice.notice, texts::kInfoCaption);
    if (choice.kind == options::WindowMenu::Choice::CaptureKey) {
        keySetting_.await(platform_, choice.key);
        showTitle();
    }
    if (choice.kind == options::WindowMenu::Choice::RestartElevated) handleRestart(restart::restartElevated(platform_));
    // A declined prompt is the user's answer; what the system refused is told.
    if (choice.kind == options::WindowMenu::Choice::ChangeLogonStart &&
        options::changeLogonStart(platform_, choice.logonStart) == options::LogonChange::Failed)
        platform_.messageBox(texts::kLogonStartNotChanged, texts::kInfoCaption);
    if (choice.kind == options::WindowMenu::Choice::CheckVoice) {
        if (settings_.voice.empty())
            platform_.messageBox(texts::kChooseVoiceFirst, texts::kCheckVoice);
        else
            microphoneScreen_.checkVoice(platform_, settings_);
    }
}

void MainWindow::soundStarted(unsigned long ticket) {
    pushToTalk_.soundStarted(platform_, settings_.pushToTalk);
    if (ticket != lastPlay_.ticket) return;
    playingRow_ = lastPlay_.row;
    overlay_.markPlaying(platform_, slots_, lastPlay_.row);
}

void MainWindow::soundStopped() {
    playingRow_ = 0;
    pushToTalk_.release(platform_);
    overlay_.markPlaying(platform_, slots_, 0);
}

void MainWindow::voiceChecked(const platform::VoiceCheck& result) {
    const options::MicrophoneScreen::Outcome outcome = microphoneScreen_.checked(result);
    if (outcome.kind == options::MicrophoneScreen::Outcome::Report) {
        platform_.messageBox(options::voiceCheckReport(result, settings_), texts::kCheckVoice);
    } else if (outcome.kind == options::MicrophoneScreen::Outcome::Refuse) {
        platform_.messageBox(texts::kMicrophoneHearsVoice, texts::kInfoCaption);
    } else {
        model::Settings settings = settings_;
        settings.microphone = outcome.microphone;
        applySettings(settings);
    }
}

void MainWindow::microphoneLooped() {
    if (microphoneLoopTold_) return;
    microphoneLoopTold_ = true;
    platform_.messageBox(texts::kMicrophoneLooped, texts::kInfoCaption);
}

void MainWindow::loudnessNotKept() {
    // Told once, as a jukebox.ini that cannot be written: the measuring goes on, for this run.
    if (loudnessNotWrittenTold_) return;
    loudnessNotWrittenTold_ = true;
    platform_.messageBox(texts::kLoudnessNotWritten, texts::kInfoCaption);
}

void MainWindow::timerElapsed(int timer) {
    if (timer != kForegroundTimer) return overlay_.timerElapsed(platform_, slots_, timer);
    // The same window still in front, looked at again (followed only while armed).
    const platform::Foreground now = platform_.foreground();
    if (hotkeys::armed(platform_) && now.window != 0 && now.window == lastForeground_) noteForeground(now);
}

void MainWindow::dpiChanged() { overlay_.dpiChanged(platform_, slots_); }

void MainWindow::foregroundChanged(const platform::Foreground& foreground) {
    noteForeground(foreground);
    // Games often take exclusive full screen only a moment after they come to the front.
    lastForeground_ = foreground.window;
    platform_.setTimer(kForegroundTimer, kForegroundMilliseconds);
}

void MainWindow::noteForeground(const platform::Foreground& foreground) {
    const hotkeys::ForegroundNotices::Notice before = notices_.standing();
    // Told once per window, where the user looks, with a cue on their own device.
    if (notices_.seen(foreground, settings_.hotkeyModifiers, settings_.pushToTalk)) platform_.playCue();
    if (notices_.standing() != before) showForegroundNotice();
    overlay_.setGameOwnsScreen(platform_, foreground.exclusiveFullScreen);
}

void MainWindow::applySettings(const model::Settings& settings) {
    // Tell once that choices will not outlive the session (the overlay's way back is a restart).
    if (!options::writeSettings(platform_, settings_, settings) && !settingsNotWrittenTold_) {
        settingsNotWrittenTold_ = true;
        platform_.messageBox(texts::kSettingsNotWritten, texts::kInfoCaption);
    }
    if (settings.pushToTalk != settings_.pushToTalk) pushToTalk_.release(platform_);
    const bool keysChanged = settings.previousPack != settings_.previousPack || settings.nextPack != settings_.nextPack ||
                             settings.pushToTalk != settings_.pushToTalk ||
                             settings.hotkeyModifiers != settings_.hotkeyModifiers;
    const bool normalizeChanged = settings.normalize != settings_.normalize;
    settings_ = settings;
    platform_.setSoundOutputs(settings_.device, settings_.voice, settings_.voiceVolume);
    platform_.setNormalize(static_cast<platform::Platform::Normalize>(settings_.normalize));
    platform_.setMicrophone(settings_.microphone, settings_.micWhileSong);
    if (normalizeChanged) measureSongs();
    holdEscAsSettingsSay();
    if (keysChanged && hotkeys::armed(platform_)) {
        // A row on the old push-to-talk key plays again; one on the new one stands aside.
        packKeys_.release(platform_, hotkeys_);
        hotkeys::rearm(platform_, hotkeys_, slots_, settings_.pushToTalk, settings_.hotkeyModifiers);
        afterArming();
    }
}

void MainWindow::toggleHotkeys() {
    hotkeys::toggleHotkeys(platform_, hotkeys_, slots_, settings_.pushToTalk, settings_.hotkeyModifiers);
    afterArming();
}

void MainWindow::afterArming() {
    const bool armed = hotkeys::armed(platform_);
    if (armed)
        packKeys_.hold(platform_, hotkeys_, settings_);
    else
        packKeys_.release(platform_, hotkeys_);
    platform_.followForeground(armed);
    if (armed) measureSongs();
    if (armed) platform_.prepareSongs(rowSongs());
    if (!armed && notices_.standing() != hotkeys::ForegroundNotices::Notice::None) {
        notices_.clear();
        showForegroundNotice();
    }
    if (!armed) overlay_.setGameOwnsScreen(platform_, false);  // no longer followed
    showKeyTrouble();
}

void MainWindow::switchPack(int step) {
    // The pack keys stand aside while the rows take their keys, as at arming.
    packKeys_.release(platform_, hotkeys_);
    if (!packs::stepPack(platform_, slots_, step)) return afterArming();
    hotkeys::rearm(platform_, hotkeys_, slots_, settings_.pushToTalk, settings_.hotkeyModifiers);
    // The song plays on, but its row is another pack's now: no mark, no stop.
    playingRow_ = 0;
    lastPlay_ = {};
    overlay_.markPlaying(platform_, slots_, 0);
    overlay_.showPack(platform_, slots_, platform_.text(model::kPackList));
    afterArming();
}

void MainWindow::measureSongs() {
    if (settings_.normalize == 0) return;  // off: nothing is measured, nothing costs
    const std::vector<std::string> songs = rowSongs();
    if (!songs.empty()) platform_.measureLoudness(songs);
}

std::vector<std::string> MainWindow::rowSongs() const {
    std::vector<std::string> songs;
    for (int k = 1; k <= model::kRowCount; ++k)
        if (!slots_.row(k).songPath.empty()) songs.push_back(slots_.row(k).songPath);
    return songs;
}

void MainWindow::showForegroundNotice() {
    std::vector<std::string> lines;
    const auto tell = [&](const char* const (&told)[4]) { lines.assign(std::begin(told), std::end(told)); };
    switch (notices_.standing()) {
        case hotkeys::ForegroundNotices::Notice::KeysKept: tell(texts::kElevatedGameLines); break;
        case hotkeys::ForegroundNotices::Notice::PushToTalkKept: tell(texts::kPushToTalkKeptLines); break;
        case hotkeys::ForegroundNotices::Notice::KeysAndPushToTalkKept: tell(texts::kKeysAndPushToTalkKeptLines); break;
        case hotkeys::ForegroundNotices::Notice::FullScreen: tell(texts::kFullScreenGameLines); break;
        case hotkeys::ForegroundNotices::Notice::None: break;
    }
    overlay_.setNotice(platform_, slots_, lines);
    foregroundNotice_.clear();
    for (const std::string& line : lines) foregroundNotice_ += line;
    showTitle();
}

void MainWindow::holdEsc(bool held) {
    if (held == (slots_.escHotkeyId != 0)) return;
    if (held) {
        slots_.escHotkeyId = hotkeys_.registerHotkey(platform_.mainWindow(), model::kHotkeyTarget, 0, platform::kEscKey);
    } else {
        hotkeys_.unregisterHotkey(platform_.mainWindow(), slots_.escHotkeyId);
        slots_.escHotkeyId = 0;
    }
}

void MainWindow::holdEscAsSettingsSay() { holdEsc(!settings_.escOnlyInOverlay || overlay_.active()); }

void MainWindow::handleRestart(restart::Restart outcome) {
    // A declined prompt for rights is the user's answer, not a failure.
    if (outcome == restart::Restart::Ended || outcome == restart::Restart::Declined) return;
    // The restart could not go ahead: the program stays, and the overlay,
    // whose way back it is, gives the normal window back.
    overlay_.leave(platform_, slots_);
    holdEscAsSettingsSay();
    if (outcome == restart::Restart::NoExecutable || restartFailureTold_) return;
    restartFailureTold_ = true;
    platform_.messageBox(outcome == restart::Restart::NotWritten           ? texts::kRestartNotWritten
                         : outcome == restart::Restart::ElevatedNotStarted ? texts::kElevatedNotStarted
                                                                           : texts::kRestartNotStarted,
                         texts::kInfoCaption);
}

void MainWindow::showKeyTrouble() {
    keyTrouble_ = hotkeys::markUnregisteredRows(platform_, slots_, settings_.pushToTalk, settings_.hotkeyModifiers);
    for (int step : packKeys_.unheld())
        keyTrouble_ += (keyTrouble_.empty() ? std::string(texts::kKeysNotArmed) : std::string(texts::kListSeparator)) +
                       options::packKeyNotHeld(step < 0 ? options::WindowMenu::KeySetting::PreviousPack
                                                        : options::WindowMenu::KeySetting::NextPack,
                                               settings_, hotkeys::rowKeys(platform_, slots_));
    showTitle();
}

void MainWindow::showTitle() {
    if (keySetting_.awaiting()) return platform_.setWindowTitle(keySetting_.prompt());
    platform_.setWindowTitle(foregroundNotice_.empty() ? keyTrouble_ : foregroundNotice_);
}

}  // namespace app
