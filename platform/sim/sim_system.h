#pragma once
// A headless stand-in for the system, for the native build and its tests: an
// in-memory window with the form's controls, focus, a message queue, a clock,
// a hot-key registry in which another program can hold keys, files below a
// host folder, and a player that follows the play time of each file. Split by
// job like the Win32 backend; sim_platform.h adds what a test drives and sees.
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dpi_scale.h"
#include "platform/exit_routines.h"
#include "platform/held_keys.h"
#include "platform/hotkey_repeats.h"
#include "platform/key_routing.h"
#include "platform/mp3/playlist.h"
#include "platform/platform.h"

namespace platform {
namespace sim {

struct SimControl {
    ControlSpec design;
    std::string text;
    bool visible;
    bool disabled = false;
    bool inputMethod = true;
    int left, top;
    std::vector<std::string> items;  // drop-down lists
    int selected = -1;
    Colour textColour, background;   // the form's, until the program changes them
};

class SimSystem : public Platform, private KeyRoutingWindow {
public:
    // Initialises as the real program does from the full path of its
    // executable. Windows paths map to files below `hostRoot` (C:\\a to
    // hostRoot/C/a); without one, a fresh temporary folder serves.
    explicit SimSystem(const std::string& modulePath, std::string hostRoot);
    ~SimSystem() override;
    SimSystem(const SimSystem&) = delete;
    SimSystem& operator=(const SimSystem&) = delete;

    // sim_processes.cpp
    std::string runDirectory() override { return runDirectory_; }
    std::string executableName() override { return executableName_; }
    void registerExitRoutine(ExitRoutine& routine) override { exitRoutines_.add(routine); }
    void runExitRoutines() override;
    std::string commandInterpreter() override { return kInterpreter; }
    bool runHidden(const std::string& commandLine, const std::string& workingDirectory) override;
    unsigned currentProcessId() override { return kProcessId; }
    bool terminateProcess(unsigned processId) override;
    bool runsElevated() override { return elevated_; }
    ElevatedStart startElevated(const std::string& program, const std::string& parameters,
                                const std::string& workingDirectory) override;
    void followForeground(bool on) override { followingForeground_ = on; }
    Foreground foreground() override { return foreground_; }
    std::string commandLineArguments() override { return arguments_; }
    bool waitForProcessEnd(unsigned processId, int milliseconds) override;

    // sim_window.cpp
    void loadWindow(const FormSpec& form, WindowEvents& events) override;
    WindowHandle mainWindow() override { return kMainWindow; }
    void setWindowBackground(std::uint32_t colour) override {
        background_ = colour;
        noteFace();
    }
    void resetWindowBackground() override { background_ = kButtonFace; }
    void setWindowBorderless() override { bordered_ = false; }
    void setWindowBordered() override { bordered_ = true; }
    void setWindowMinimizeBox(bool present) override { minimizeBox_ = present; }
    void setWindowStateNormal() override {}
    void setWindowLeft(int left) override;
    void setWindowTop(int top) override;
    void centreWindow() override;
    void setWindowTitle(const std::string& title) override { title_ = title; }
    void setWindowNoActivate(bool on) override { noActivate_ = on; }
    void keepWindowOnTop(bool on) override { keptOnTop_ = on; }
    void setWindowShown(bool shown) override {
        shown_ = shown;
        noteFace();
    }

    // sim_controls.cpp
    std::string text(ControlId control) override;
    void setText(ControlId control, const std::string& text) override;
    void setDisabled(ControlId control, bool disabled) override;
    void setVisible(ControlId control, bool visible) override;
    void setLeft(ControlId control, int left) override;
    void setTop(ControlId control, int top) override;
    void setFocus(ControlId control) override;
    void turnOffInputMethod(ControlId control) override;
    void setTextColour(ControlId control, Colour colour) override;
    void setBackgroundColour(ControlId control, Colour colour) override;
    int listCount(ControlId list) override;
    std::string listItem(ControlId list, int index) override;
    void listAdd(ControlId list, const std::string& text) override;
    void listClear(ControlId list) override;
    void listSelectPrefix(ControlId list, const std::string& prefix) override;
    void listSelect(ControlId list, int index) override;

    // sim_keyboard.cpp: the keyboard, the message queue and the clock.
    // The loop handles queued messages until the window is destroyed or
    // nothing is left; the wait spins the clock a millisecond at a time.
    void messageLoop() override;
    bool isCapsLockOn() override { return capsLock_; }
    void pressCapsLock() override;
    void delayWithEvents(int milliseconds) override;
    void sendKey(int virtualKey, bool down) override;
    void setTimer(int timer, int milliseconds) override { timers_[timer] = clock_ + static_cast<unsigned>(milliseconds); }

    // sim_hotkeys.cpp
    bool registerHotKey(WindowHandle window, int identifier, int modifiers, int keyCode) override;
    bool unregisterHotKey(WindowHandle window, int identifier) override;
    void hookWindowProcedure(WindowHandle window, HotkeyHook& hook) override;
    void sendFeedback(ControlId target, int first, int second) override;

    // sim_dialogs.cpp
    bool showOpenDialog(ControlId dialog) override;
    std::string dialogFileName(ControlId dialog) override { return dialogFileNames_[dialog.number]; }
    void messageBox(const std::string& text, const std::string& caption) override;
    bool askYesNo(const std::string& text, const std::string& caption) override;

    // sim_logon_start.cpp
    std::optional<std::string> logonRunValue(const std::string& name) override;
    bool setLogonRunValue(const std::string& name, const std::optional<std::string>& command) override;
    std::optional<std::string> logonTask(const std::string& name) override;
    bool setLogonTask(const std::string& name, const std::optional<std::string>& program) override;
    ElevatedRun runElevatedToEnd(const std::string& program, const std::string& parameters,
                                 int milliseconds) override;

    // sim_files.cpp: files below the host folder, profile files through our profile text.
    bool fileExists(const std::string& name) override;
    bool writeFile(const std::string& path, const std::string& bytes) override;
    bool copyFile(const std::string& from, const std::string& to) override;
    std::optional<std::string> readFile(const std::string& path) override;
    bool makeWritable(const std::string& path) override;
    std::optional<std::string> utf8ToAnsi(const std::string& utf8) override;
    std::string shortPathName(const std::string& name) override;
    std::string shownPathName(const std::string& path) override;
    std::string getProfileString(const std::string& section, const std::string& key, std::size_t bufferSize,
                                 const std::string& path) override;
    bool writeProfileString(const std::string& section, const std::string& key, const std::string& value,
                            const std::string& path) override;
    std::vector<std::string> getProfileSectionNames(std::size_t bufferSize, const std::string& path) override;

    // sim_drawing.cpp: the window drawn as frame, background, its own lines,
    // controls as boxes and text as a block per character in its colour.
    void setWindowLines(const std::vector<TextLine>& lines) override { windowLines_ = lines; }
    Image drawLines(const std::vector<TextLine>& lines) override;
    void setWindowShape(const Image& picture, std::uint32_t transparent) override;
    void clearWindowShape() override {
        shaped_ = false;
        noteFace();
    }

    // sim_player.cpp: songs last their play time on the clock; the notices
    // come through the queue like the real player's.
    unsigned long playMp3(int count, const std::vector<std::string>& files) override;
    bool canDecodeMp3() override { return mp3Codec_; }
    std::vector<OutputDevice> outputDevices() override { return devices_; }
    void setSoundOutputs(const DeviceChoice& device, const DeviceChoice& voice, int voicePercent) override;
    void playCue() override { ++cues_; }
    void checkVoice(const DeviceChoice& voice, const DeviceChoice& microphone) override {
        voiceChecks_.push_back({voice, microphone});
    }
    void setNormalize(Normalize normalize) override { normalize_ = normalize; }
    std::vector<OutputDevice> inputDevices() override { return inputs_; }
    void setMicrophone(const DeviceChoice& microphone, int whileSong) override {
        microphone_ = microphone;
        micWhileSong_ = whileSong;
    }
    void measureLoudness(const std::vector<std::string>& files) override { measured_.push_back(files); }
    void prepareSongs(const std::vector<std::string>& files) override { prepared_.push_back(files); }

    struct Outputs {
        DeviceChoice device, voice;
        int voicePercent = 100;
    };
    struct StartedProgram {
        std::string commandLine, workingDirectory;
        bool elevated = false;
    };
    struct MessageBoxShown {
        std::string text, caption;
    };

    static constexpr WindowHandle kMainWindow = 0x10000;
    static constexpr unsigned kProcessId = 4242;
    static constexpr char kInterpreter[] = "C:\\Windows\\system32\\cmd.exe";
    static constexpr char kSystemFolder[] = "C:\\Windows\\system32";
    static constexpr std::uint32_t kButtonFace = 0xF0F0F0;
    static constexpr int kFrame = 3, kTitleBar = 22;  // of the window with its frame

protected:
    struct HotkeyOwner {
        WindowHandle window;  // 0: another program
        int identifier;
        int flags = 0;  // as registered, kHotkeyNoRepeat among them
    };
    // The registry's key: a key code with its modifiers (Alt, Ctrl, Shift, Win).
    static int combination(int modifiers, int keyCode) { return (modifiers & 0xF) << 8 | keyCode; }
    struct Message {
        enum Kind { Hotkey, KeyDown, KeyUp, SoundStarted, SoundStopped } kind;
        int value;  // identifier, virtual key or ticket
        std::optional<ControlId> target;
        int modifiers;
        int hotkey = 0;  // the virtual key of a hot key's message
    };

    SimControl* find(ControlId control);
    // A relative name resolves in the current directory.
    std::string hostPath(const std::string& windowsPath) const;
    void post(Message message) { queue_.push_back(message); }
    // Handles queued messages in order; stops at the window's end.
    void handlePending();
    // Posts the player's notice when what is heard has changed; a new play
    // that is heard is told even when another was heard before.
    void notePlayer(bool newPlay = false);
    // The file heard now and the ticket of its play; empty: silence.
    std::string audible() const;
    // Lets up every key sent down, as the process ends.
    void releaseHeldKeys();

    // Process.
    std::string runDirectory_;
    std::string executableName_;
    std::string currentDirectory_;
    ExitRoutines exitRoutines_;
    std::vector<StartedProgram> started_;
    std::vector<unsigned> terminated_;
    bool elevated_ = false;
    ElevatedStart elevationAnswer_ = ElevatedStart::Started;
    std::string arguments_;
    std::vector<std::pair<unsigned, int>> waits_;  // process, milliseconds
    bool followingForeground_ = false;

    // Window and controls.
    WindowEvents* events_ = nullptr;
    std::vector<SimControl> controls_;
    std::vector<ControlId> tabOrder_;
    std::optional<ControlId> focus_;
    bool shown_ = false;
    bool destroyed_ = false;
    std::uint32_t background_ = kButtonFace;
    bool bordered_ = true;
    bool minimizeBox_ = true;
    static constexpr int kScreenWidth = 1024, kScreenHeight = 768;
    int windowLeft_ = 0, windowTop_ = 0;  // centred as the window loads
    std::pair<int, int> userMonitor_{0, 0};  // the corner of the monitor of the window that had the focus
    int windowWidth_ = 0, windowHeight_ = 0;  // the form's, at 96 DPI
    int dpi_ = kFormDpi;  // the window's: that of its monitor
    std::string title_;
    bool noActivate_ = false;
    bool keptOnTop_ = false;
    std::vector<TextLine> windowLines_;

    // Keyboard, queue and clock.
    std::deque<Message> queue_;
    unsigned long messagesHandled_ = 0;
    bool capsLock_ = false;
    int capsLockPresses_ = 0;
    unsigned clock_ = 0;
    HeldKeys heldKeys_;
    std::vector<std::pair<int, bool>> sentKeys_;  // key, down
    std::map<int, unsigned> timers_;  // when each runs out, on the clock

    // Hot keys.
    std::map<int, HotkeyOwner> hotkeys_;  // by combination
    // The window in front belongs to a program whose keys are kept from us
    // (rights above ours): hot keys without Ctrl or Alt and synthetic keys
    // do not cross (platform/rights_rule.h).
    bool foregroundAbove_ = false;
    Foreground foreground_;  // of another program; window 0 while ours has the focus
    std::vector<std::pair<int, bool>> arrivedKeys_;  // synthetic keys the window in front got
    HotkeyHook* hook_ = nullptr;
    HotkeyRepeats repeats_;
    int hookCount_ = 0;
    std::vector<std::pair<ControlId, int>> feedbackLog_;

    // Dialogs.
    std::map<int, std::string> dialogFileNames_;
    std::deque<std::optional<std::string>> dialogAnswers_;
    std::vector<std::string> dialogOpenings_;
    std::vector<MessageBoxShown> messageBoxes_;
    std::deque<bool> yesNoAnswers_;  // 否 when none is left

    // Files.
    std::string hostRoot_;
    bool ownsHostRoot_ = false;
    std::map<std::string, std::string> shortNames_;
    bool refuseWrites_ = false;
    std::set<std::string> readOnly_;  // host paths of files with the read-only attribute
    bool writable(const std::string& windowsPath) const;
    std::map<std::string, int> profileReads_;  // by path

    // What starts the program at logon: the user's Run values and the
    // scheduler's tasks, by name, the system's own (an elevated copy sees
    // them too); whether the system refuses a change.
    std::map<std::string, std::string> runValues_, logonTasks_;
    bool refuseLogonChanges_ = false;
    // What an elevated copy of the program does while it runs (nothing: it just ends).
    std::function<void(Platform&)> elevatedCopy_;

    // Drawing.
    std::vector<std::vector<Run>> shapes_;
    bool shaped_ = false;
    // The screen shows the window as it stands whenever it is in sight: a
    // background of another colour without a shape is seen, with whatever
    // controls stand on it.
    void noteFace() { faceSeen_ = faceSeen_ || (shown_ && background_ != kButtonFace && !shaped_); }
    bool faceSeen_ = false;

    // Player.
    int playCalls_ = 0;
    unsigned long ticket_ = 0;
    std::optional<mp3::PlayRequest> playing_;
    std::vector<double> lengths_;  // milliseconds of each file of the request; 0: it does not play
    unsigned playStarted_ = 0;
    bool heard_ = false;  // as the last notice told
    std::vector<OutputDevice> devices_ = {{"{0.0.0.00000000}.{default}", "Out: default", true}};
    Outputs outputs_;
    bool mp3Codec_ = true;
    int cues_ = 0;
    std::vector<std::pair<DeviceChoice, DeviceChoice>> voiceChecks_;  // voice output, microphone
    Normalize normalize_ = Normalize::Off;
    std::vector<OutputDevice> inputs_ = {{"{0.0.1.00000000}.{mic}", "In: microphone", true}};
    DeviceChoice microphone_;
    int micWhileSong_ = 0;
    std::vector<std::vector<std::string>> measured_;  // each request, in order
    std::vector<std::vector<std::string>> prepared_;  // each request, in order

private:
    void handle(const Message& message);
    void handleKeyDown(const Message& message);
    void deliverKey(ControlId target, int virtualKey);
    void moveFocus(bool backwards) override;
    unsigned long messagesHandled() const override { return messagesHandled_; }
};

}  // namespace sim
}  // namespace platform
