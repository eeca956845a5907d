#pragma once
// A headless stand-in for the system, for the native build and its tests: an
// in-memory window with the form's controls, focus, a message queue, a clock,
// and a hot-key registry in which another program can hold keys.
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace platform {
namespace sim {

struct SimControl {
    ControlSpec spec;
    std::string text;
    bool visible;
    bool disabled = false;
    int left, top;
};

class SimPlatform : public Platform {
public:
    // Initialises as the real program does from the full path of its executable.
    explicit SimPlatform(const std::string& modulePath = "C:\\Games\\Tool\\player.exe");

    std::string runDirectory() override { return runDirectory_; }
    std::string executableName() override { return executableName_; }
    void registerExitRoutine(ExitRoutine& routine) override;
    void runExitRoutines() override;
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

    bool registerHotKey(WindowHandle window, int identifier, int modifiers, int keyCode) override;
    bool unregisterHotKey(WindowHandle window, int identifier) override;
    void hookWindowProcedure(WindowHandle window, HotkeyHook& hook) override;
    void sendFeedback(ControlId target, int first, int second) override;

    // What a test sees and does.
    const SimControl& control(ControlId control) const;
    std::optional<ControlId> focus() const { return focus_; }
    std::string currentDirectory() const { return currentDirectory_; }
    bool windowShown() const { return shown_; }
    bool windowDestroyed() const { return destroyed_; }
    int hookCount() const { return hookCount_; }
    // Feedback events as the target controls received them.
    const std::vector<std::pair<ControlId, int>>& feedbackLog() const { return feedbackLog_; }

    void click(ControlId control);            // a mouse click: only on a visible, enabled button
    void keyDown(ControlId control, int virtualKey);  // raises the key-down notification
    void holdElsewhere(int keyCode);          // another program registers the key
    bool heldByUs(int keyCode) const;         // a registration of ours holds the key
    void pressHotkey(int keyCode);            // the user presses a key system-wide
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
    std::vector<ExitRoutine*> exitRoutines_;
    WindowEvents* events_ = nullptr;
    std::vector<SimControl> controls_;
    std::optional<ControlId> focus_;
    bool shown_ = false;
    bool destroyed_ = false;
    std::map<int, HotkeyOwner> hotkeys_;  // by key code, no modifiers
    HotkeyHook* hook_ = nullptr;
    int hookCount_ = 0;
    std::deque<int> hotkeyQueue_;  // identifiers of posted hot-key messages
    std::vector<std::pair<ControlId, int>> feedbackLog_;
};

}  // namespace sim
}  // namespace platform
