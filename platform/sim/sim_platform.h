#pragma once
// A headless stand-in for the system, for the native build and its tests: an
// in-memory window with the form's controls, focus, a message queue, a clock,
// and a hot-key registry in which another program can hold keys.
#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/mp3/play_request.h"
#include "platform/exit_routines.h"
#include "platform/platform.h"

namespace platform {
namespace sim {

struct SimControl {
    ControlSpec design;
    std::string text;
    bool visible;
    bool disabled = false;
    int left, top;
    std::vector<std::string> items;  // drop-down lists
    int selected = -1;
};

class SimPlatform : public Platform {
public:
    // Initialises as the real program does from the full path of its
    // executable. Windows paths map to files below `hostRoot` (C:\\a to
    // hostRoot/C/a); without one, a fresh temporary folder serves.
    explicit SimPlatform(const std::string& modulePath = "C:\\Games\\Tool\\player.exe", std::string hostRoot = {});
    ~SimPlatform() override;
    SimPlatform(const SimPlatform&) = delete;
    SimPlatform& operator=(const SimPlatform&) = delete;

    std::string runDirectory() override { return runDirectory_; }
    std::string executableName() override { return executableName_; }
    void registerExitRoutine(ExitRoutine& routine) override { exitRoutines_.add(routine); }
    void runExitRoutines() override { exitRoutines_.runAll(); }
    void loadWindow(const FormSpec& form, WindowEvents& events) override;
    // Handles queued messages until the window is destroyed or nothing is left.
    void messageLoop() override;

    WindowHandle mainWindow() override { return kMainWindow; }
    WindowHandle windowHandle(ControlId control) override;
    std::string text(ControlId control) override;
    void setText(ControlId control, const std::string& text) override;
    void setDisabled(ControlId control, bool disabled) override;
    void setVisible(ControlId control, bool visible) override;
    void setLeft(ControlId control, int left) override;
    void setTop(ControlId control, int top) override;
    void setFocus(ControlId control) override;

    bool isCapsLockOn() override { return capsLock_; }
    void pressCapsLock() override;
    // Spins the clock a millisecond at a time, handling queued messages.
    void delayWithEvents(int milliseconds) override;

    void setWindowBackground(std::uint32_t colour) override { background_ = colour; }
    void setWindowBorderless() override { bordered_ = false; }
    void setWindowMinimizeBox(bool present) override { minimizeBox_ = present; }
    void setWindowStateNormal() override {}
    void setWindowLeft(int left) override { windowLeft_ = std::clamp(left, -32627, 32627); }
    void setWindowTop(int top) override { windowTop_ = std::clamp(top, -32627, 32627); }
    // Draws the window: frame, background, controls as boxes, label text as
    // a red block per character.
    Image captureWindow() override;
    void setWindowShape(const Image& picture, std::uint32_t transparent) override;

    bool registerHotKey(WindowHandle window, int identifier, int modifiers, int keyCode) override;
    bool unregisterHotKey(WindowHandle window, int identifier) override;
    void hookWindowProcedure(WindowHandle window, HotkeyHook& hook) override;
    void sendFeedback(ControlId target, int first, int second) override;

    bool showOpenDialog(ControlId dialog) override;
    std::string dialogFileName(ControlId dialog) override { return dialogFileNames_[dialog.number]; }

    bool fileExists(const std::string& name) override;
    bool writeFile(const std::string& path, const std::string& bytes) override;
    bool copyFile(const std::string& from, const std::string& to) override;
    std::string shortPathName(const std::string& name) override;
    bool runHidden(const std::string& commandLine, const std::string& workingDirectory) override;
    unsigned currentProcessId() override { return kProcessId; }
    bool terminateProcess(unsigned processId) override;

    std::string getProfileString(const std::string& section, const std::string& key, std::size_t bufferSize,
                                 const std::string& path) override;
    bool writeProfileString(const std::string& section, const std::string& key, const std::string& value,
                            const std::string& path) override;
    std::vector<std::string> getProfileSectionNames(std::size_t bufferSize, const std::string& path) override;
    int listCount(ControlId list) override;
    std::string listItem(ControlId list, int index) override;
    void listAdd(ControlId list, const std::string& text) override;
    void listClear(ControlId list) override;
    void listSelectPrefix(ControlId list, const std::string& prefix) override;
    void messageBox(const std::string& text, const std::string& caption) override;
    void playMp3(int count, const std::vector<std::string>& files) override;

    // What a test sees and does.
    struct WindowState {
        std::uint32_t background;
        bool bordered, minimizeBox;
        int left, top;
    };
    WindowState window() const { return {background_, bordered_, minimizeBox_, windowLeft_, windowTop_}; }
    // Every shape the window was given, in order: the runs it keeps.
    const std::vector<std::vector<Run>>& windowShapes() const { return shapes_; }
    void failCaptures(bool fail) { failCaptures_ = fail; }
    static constexpr std::uint32_t kButtonFace = 0xF0F0F0;
    static constexpr int kFrame = 3, kTitleBar = 22;  // of the window with its frame
    void advanceClock(unsigned milliseconds) { clock_ += milliseconds; }
    unsigned clock() const { return clock_; }
    // The file being heard now, by the play time of each file; empty: silence.
    std::string audibleSong();
    int playCalls() const { return playCalls_; }
    void pickListItem(ControlId list, int index);  // the user confirms an entry
    void refuseWrites(bool refuse) { refuseWrites_ = refuse; }  // a read-only file or folder
    int profileReads() const { return profileReads_; }
    struct MessageBoxShown {
        std::string text, caption;
    };
    const std::vector<MessageBoxShown>& messageBoxes() const { return messageBoxes_; }
    std::string hostPath(const std::string& windowsPath) const;  // relative: in the current directory
    // The next opening of the file dialog confirms this path, or cancels.
    void answerDialog(std::optional<std::string> choice) { dialogAnswers_.push_back(std::move(choice)); }
    // Initial file names the dialog opened with, in order.
    const std::vector<std::string>& dialogOpenings() const { return dialogOpenings_; }
    struct StartedProgram {
        std::string commandLine, workingDirectory;
    };
    const std::vector<StartedProgram>& startedPrograms() const { return started_; }
    const std::vector<unsigned>& terminatedProcesses() const { return terminated_; }
    void setShortName(const std::string& name, const std::string& shortName) { shortNames_[name] = shortName; }
    static constexpr unsigned kProcessId = 4242;

    const SimControl& control(ControlId control) const;
    std::optional<ControlId> focus() const { return focus_; }
    std::string currentDirectory() const { return currentDirectory_; }
    bool windowShown() const { return shown_; }
    bool windowDestroyed() const { return destroyed_; }
    int hookCount() const { return hookCount_; }
    // Feedback events as the target controls received them.
    const std::vector<std::pair<ControlId, int>>& feedbackLog() const { return feedbackLog_; }

    void click(ControlId control);  // a mouse click: only on a visible, enabled button
    // The user presses and releases a key in our window, with modifiers held
    // (1 Ctrl, 2 Shift, 4 Alt); a hot key goes to its owner instead.
    void typeKey(int virtualKey, int modifiers = 0);
    void typeKeyIn(ControlId control, int virtualKey, int modifiers = 0);  // clicks into the control first
    // The key goes down and stays down: no release arrives while it is handled.
    void holdKeyIn(ControlId control, int virtualKey);
    void holdElsewhere(int keyCode);          // another program registers the key
    bool heldByUs(int keyCode) const;         // a registration of ours holds the key
    void pressHotkey(int keyCode);            // the user presses a key while another program has the focus
    void setCapsLock(bool on) { capsLock_ = on; }
    int capsLockPresses() const { return capsLockPresses_; }
    void closeWindow();

    static constexpr WindowHandle kMainWindow = 0x10000;

private:
    struct HotkeyOwner {
        WindowHandle window;  // 0: another program
        int identifier;
    };
    SimControl* find(ControlId control);

    std::string runDirectory_;
    std::string executableName_;
    std::string currentDirectory_;
    ExitRoutines exitRoutines_;
    WindowEvents* events_ = nullptr;
    std::vector<SimControl> controls_;
    std::vector<ControlId> tabOrder_;
    std::optional<ControlId> focus_;
    bool shown_ = false;
    bool destroyed_ = false;
    std::map<int, HotkeyOwner> hotkeys_;  // by key code, no modifiers
    HotkeyHook* hook_ = nullptr;
    int hookCount_ = 0;
    struct Message {
        enum Kind { Hotkey, KeyDown, KeyUp } kind;
        int value;  // identifier or virtual key
        std::optional<ControlId> target;
        int modifiers;
    };
    void post(Message message) { queue_.push_back(message); }
    // Handles queued messages in order; stops at the window's end.
    void handlePending();
    void handle(const Message& message);
    void handleKeyDown(const Message& message);
    void deliverKey(ControlId target, int virtualKey);
    void moveFocus(bool backwards);

    std::deque<Message> queue_;
    unsigned long messagesHandled_ = 0;
    bool capsLock_ = false;
    int capsLockPresses_ = 0;
    std::vector<std::pair<ControlId, int>> feedbackLog_;
    std::string hostRoot_;
    bool ownsHostRoot_ = false;
    std::map<int, std::string> dialogFileNames_;
    std::deque<std::optional<std::string>> dialogAnswers_;
    std::vector<std::string> dialogOpenings_;
    std::vector<StartedProgram> started_;
    std::vector<unsigned> terminated_;
    std::map<std::string, std::string> shortNames_;
    bool refuseWrites_ = false;
    int profileReads_ = 0;
    std::vector<MessageBoxShown> messageBoxes_;
    unsigned clock_ = 0;
    std::uint32_t background_ = kButtonFace;
    bool bordered_ = true;
    bool minimizeBox_ = true;
    int windowLeft_ = (1024 - 349) / 2;
    int windowTop_ = (768 - 604) / 2;
    std::vector<std::vector<Run>> shapes_;
    bool failCaptures_ = false;
    int windowWidth_ = 0, windowHeight_ = 0;
    int playCalls_ = 0;
    std::optional<mp3::PlayRequest> playing_;
    unsigned playStarted_ = 0;
};

}  // namespace sim
}  // namespace platform
