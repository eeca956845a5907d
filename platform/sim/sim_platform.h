#pragma once
// The headless stand-in as a test drives and observes it: the user's clicks,
// keys and choices, another program's hot keys, the clock, and what the
// program did to the window, its files, its processes and the sound.
#include <stdexcept>

#include "platform/sim/sim_system.h"

namespace platform {
namespace sim {

class SimPlatform : public SimSystem {
public:
    explicit SimPlatform(const std::string& modulePath = "C:\\Games\\Tool\\player.exe", std::string hostRoot = {})
        : SimSystem(modulePath, std::move(hostRoot)) {}

    // The user (sim_controls.cpp, sim_keyboard.cpp, sim_hotkeys.cpp, sim_window.cpp).
    void click(ControlId control);  // a mouse click: only on a visible, enabled button
    void pickListItem(ControlId list, int index);  // confirms an entry of a drop-down list
    // Presses and releases a key in our window, with modifiers held (1 Ctrl,
    // 2 Shift, 4 Alt); a hot key goes to its owner instead.
    void typeKey(int virtualKey, int modifiers = 0);
    void typeKeyIn(ControlId control, int virtualKey, int modifiers = 0);  // clicks into the control first
    // The key goes down and stays down: no release arrives while it is handled.
    void holdKeyIn(ControlId control, int virtualKey);
    // While another program has the focus: down and up, with RegisterHotKey's
    // modifier flags held. It reaches us only where the rights rule lets it.
    void pressHotkey(int keyCode, int modifiers = 0);
    // The key goes down and stays down; the keyboard repeats it `repeats`
    // times, unless the key was registered without repeats.
    void holdHotkey(int keyCode, int repeats = 0, int modifiers = 0);
    void releaseHotkey(int keyCode);
    void setCapsLock(bool on) { capsLock_ = on; }
    void closeWindow();
    // The next opening of the file dialog confirms this path, or cancels (sim_dialogs.cpp).
    void answerDialog(std::optional<std::string> choice) { dialogAnswers_.push_back(std::move(choice)); }

    // Another program and the system.
    void holdElsewhere(int keyCode, int modifiers = 0);  // another program registers the key
    void refuseWrites(bool refuse) { refuseWrites_ = refuse; }  // a read-only file or folder
    void makeReadOnly(const std::string& path) { readOnly_.insert(hostPath(path)); }
    void setShortName(const std::string& name, const std::string& shortName) { shortNames_[name] = shortName; }
    // The process runs elevated; the system's prompt for rights is answered so.
    void runElevated(bool elevated) { elevated_ = elevated; }
    void answerElevation(ElevatedStart answer) { elevationAnswer_ = answer; }
    // The next message box with 是 and 否 is answered so (否 when not told).
    void answerYesNo(bool yes) { yesNoAnswers_.push_back(yes); }
    // What starts the program at logon, as another program or an older copy left it.
    void putRunValue(const std::string& name, const std::string& command) { runValues_[name] = command; }
    void putLogonTask(const std::string& name, const std::string& program) { logonTasks_[name] = program; }
    const std::map<std::string, std::string>& runValues() const { return runValues_; }
    const std::map<std::string, std::string>& logonTasks() const { return logonTasks_; }
    void refuseLogonChanges(bool refuse) { refuseLogonChanges_ = refuse; }
    // An elevated copy of the program, once the user allows it, runs this
    // (the program's entry, say) with the rights and the arguments it was given.
    void runElevatedCopiesAs(std::function<void(Platform&)> program) { elevatedCopy_ = std::move(program); }
    // The program was started with these arguments after its name.
    void setCommandLineArguments(std::string arguments) { arguments_ = std::move(arguments); }
    // Each wait for a process's end, in order.
    const std::vector<std::pair<unsigned, int>>& processWaits() const { return waits_; }
    // Another window takes the focus (seen only while the program follows it);
    // its keys are kept from us when it runs above our rights, which is what
    // `foreground` tells unless `above` says otherwise (rights not readable).
    void focusWindow(const Foreground& foreground, std::optional<bool> above = std::nullopt) {
        foregroundAbove_ = above.value_or(foreground.elevated) && !elevated_;
        foreground_ = foreground;
        if (followingForeground_ && events_) events_->foregroundChanged(foreground);
    }
    // The window in front changes its state without losing the focus (a game
    // that takes exclusive full screen a moment after it came to the front).
    void changeForeground(const Foreground& foreground) { foreground_ = foreground; }
    // Time passes: a song may end meanwhile (sim_keyboard.cpp).
    void advanceClock(unsigned milliseconds);
    void setOutputDevices(std::vector<OutputDevice> devices) { devices_ = std::move(devices); }
    void removeMp3Codec() { mp3Codec_ = false; }  // a Windows N edition
    // The user's game has the focus on a monitor whose corner stands there.
    void focusGameOnMonitorAt(int left, int top) { userMonitor_ = {left, top}; }
    // The window comes onto a monitor of another DPI (sim_window.cpp).
    void moveToMonitorOfDpi(int dpi);
    // The user opens the window's menu and sees its items; then chooses one.
    std::vector<MenuItem> openWindowMenu() { return events_ ? events_->windowMenu() : std::vector<MenuItem>{}; }
    void chooseMenu(int command) {
        if (events_) events_->menuChosen(command);
    }
    using SimSystem::hostPath;
    const std::string& hostRoot() const { return hostRoot_; }

    // What the program did.
    const SimControl& control(ControlId id) const {
        for (const auto& c : controls_)
            if (c.design.id == id) return c;
        throw std::out_of_range("no such control");
    }
    std::optional<ControlId> focus() const { return focus_; }
    std::string currentDirectory() const { return currentDirectory_; }
    bool windowShown() const { return shown_; }
    bool windowDestroyed() const { return destroyed_; }
    struct WindowState {
        std::uint32_t background;
        bool bordered, minimizeBox;
        int left, top;
        bool noActivate, keptOnTop;
    };
    WindowState window() const {
        return {background_, bordered_, minimizeBox_, windowLeft_, windowTop_, noActivate_, keptOnTop_};
    }
    // Every shape the window was given, in order: the runs it keeps.
    const std::vector<std::vector<Run>>& windowShapes() const { return shapes_; }
    bool windowShaped() const { return shaped_; }  // false again once the shape is cleared
    // Whether the window was ever in sight with a background of its own and no shape.
    bool windowFaceSeen() const { return faceSeen_; }
    unsigned clock() const { return clock_; }
    int capsLockPresses() const { return capsLockPresses_; }
    bool heldByUs(int keyCode, int modifiers = 0) const;  // a registration of ours holds the key
    // The flags of each registration of ours that holds a key now.
    std::vector<int> registeredFlags() const;
    int hookCount() const { return hookCount_; }
    // Feedback events as the target controls received them.
    const std::vector<std::pair<ControlId, int>>& feedbackLog() const { return feedbackLog_; }
    const std::vector<MessageBoxShown>& messageBoxes() const { return messageBoxes_; }
    // Initial file names the dialog opened with, in order.
    const std::vector<std::string>& dialogOpenings() const { return dialogOpenings_; }
    // Reads of the profile file at `path` (as the program names it).
    int profileReads(const std::string& path) const {
        const auto found = profileReads_.find(path);
        return found == profileReads_.end() ? 0 : found->second;
    }
    const std::vector<StartedProgram>& startedPrograms() const { return started_; }
    const std::vector<unsigned>& terminatedProcesses() const { return terminated_; }
    // The file heard now, by the play time of each file; empty: silence (sim_player.cpp).
    std::string audibleSong();
    int playCalls() const { return playCalls_; }
    // Where songs go, as the program last chose: the device, the voice output, its loudness.
    const Outputs& soundOutputs() const { return outputs_; }
    // Synthetic key-downs (true) and key-ups, in order.
    const std::vector<std::pair<int, bool>>& sentKeys() const { return sentKeys_; }
    // Those of them that reached the window in front.
    const std::vector<std::pair<int, bool>>& arrivedKeys() const { return arrivedKeys_; }
    const std::string& title() const { return title_; }
    bool followingForeground() const { return followingForeground_; }
    int cues() const { return cues_; }
    const std::vector<std::pair<DeviceChoice, DeviceChoice>>& voiceChecks() const { return voiceChecks_; }
    // The voice check asked for is done, with what it found.
    void finishVoiceCheck(const VoiceCheck& result) {
        if (events_) events_->voiceChecked(result);
    }
    // The voice mixer found the microphone hearing the voice output.
    void loopMicrophone() {
        if (events_) events_->microphoneLooped();
    }
    Normalize normalize() const { return normalize_; }
    void setInputDevices(std::vector<OutputDevice> devices) { inputs_ = std::move(devices); }
    const DeviceChoice& microphone() const { return microphone_; }
    int micWhileSong() const { return micWhileSong_; }
    const std::vector<std::vector<std::string>>& loudnessRequests() const { return measured_; }
    const std::vector<std::vector<std::string>>& songsPrepared() const { return prepared_; }
    // What was measured could not be kept beside the program.
    void failToKeepLoudness() {
        if (events_) events_->loudnessNotKept();
    }
    // The window as the screen shows it (the program never reads it back).
    Image captureWindow();
    const std::vector<TextLine>& windowLines() const { return windowLines_; }
    int windowDpi() const { return dpi_; }
};

}  // namespace sim
}  // namespace platform
