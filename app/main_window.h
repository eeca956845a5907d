#pragma once
// The main window's event handlers: each event of a control goes to the
// routine that owns it.
#include "hotkeys/foreground_notices.h"
#include "hotkeys/hotkey_facility.h"
#include "hotkeys/pack_hotkeys.h"
#include "model/settings.h"
#include "model/slot_table.h"
#include "options/key_setting.h"
#include "options/microphone_screen.h"
#include "options/push_to_talk.h"
#include "options/window_menu.h"
#include "overlay/game_overlay.h"
#include "packs/settings_keeping.h"
#include "platform/platform.h"
#include "restart/self_restart.h"

namespace app {

class MainWindow : public platform::WindowEvents {
public:
    explicit MainWindow(platform::Platform& platform) : platform_(platform), hotkeys_(platform) {}

    model::SlotTable& slots() { return slots_; }

    void created() override;
    void clicked(platform::ControlId control) override;
    bool keyDown(platform::ControlId control, int keyCode, int modifiers, int virtualKey) override;
    void gotFocus(platform::ControlId control) override;
    void listItemSelected(platform::ControlId control) override;
    void feedback(platform::ControlId control, int first, int second) override;
    std::vector<platform::MenuItem> windowMenu() override;
    void menuChosen(int command) override;
    void soundStarted(unsigned long ticket) override;
    void soundStopped() override;
    void timerElapsed(int timer) override;
    void dpiChanged() override;
    void voiceChecked(const platform::VoiceCheck& result) override;
    void loudnessNotKept() override;
    void foregroundChanged(const platform::Foreground& foreground) override;
    void microphoneLooped() override;

private:
    void initMainWindow();
    void applySettings(const model::Settings& settings);
    // Key settings from jukebox.ini that no key setting may hold (key_rules.h), as none.
    void refuseUnfitKeys();
    void toggleHotkeys();
    // What follows the arming: the pack keys held, the foreground followed.
    void afterArming();
    // The previous (-1) or next (+1) pack, loaded and armed, the song playing on.
    void switchPack(int step);
    // The songs of the rows, measured for 音量均衡 when it is on.
    void measureSongs();
    std::vector<std::string> rowSongs() const;  // the rows' song files, in order
    // The standing notice about the foreground, in the overlay and the title bar.
    void showForegroundNotice();
    // A foreground, new or looked at again: its notice, and whether the overlay may come back on top.
    void noteForeground(const platform::Foreground& foreground);
    // Esc as the program's hot key, from start-up on, or only while the overlay is up.
    void holdEsc(bool held);
    void holdEscAsSettingsSay();
    void handleRestart(restart::Restart outcome);
    // Rows whose keys could not be held, and the title bar, which tells why.
    void showKeyTrouble();
    void showTitle();

    platform::Platform& platform_;
    model::SlotTable slots_;
    hotkeys::HotkeyFacility hotkeys_;
    model::Settings settings_;
    options::WindowMenu menu_;
    options::PushToTalk pushToTalk_;
    options::KeySettingCapture keySetting_;
    options::MicrophoneScreen microphoneScreen_;
    hotkeys::PackHotkeys packKeys_;
    hotkeys::ForegroundNotices notices_;
    overlay::GameOverlay overlay_;
    packs::SettingsKeeper keeper_;
    // The latest play a row's key asked for, to mark that row once it sounds.
    struct Play {
        unsigned long ticket = 0;
        int row = 0;
    } lastPlay_;
    int playingRow_ = 0;  // the row whose song is heard now; 0: none
    std::string keyTrouble_;  // the title bar's reason; empty when every key is held
    std::string foregroundNotice_;  // in the title bar before the keys' trouble; empty: none
    // The foreground is looked at again a while after it changed.
    static constexpr int kForegroundTimer = 2;  // the overlay's timers are below
    static constexpr int kForegroundMilliseconds = 1500;
    platform::WindowHandle lastForeground_ = 0;
    bool restartFailureTold_ = false;
    bool microphoneLoopTold_ = false;
    bool settingsNotWrittenTold_ = false;
    bool loudnessNotWrittenTold_ = false;
};

}  // namespace app
