#pragma once
// The real platform: Win32 standard controls as child windows of one main
// window, the system's hot keys, profile functions, dialogs and processes,
// and the ACM + waveOut MP3 player. Each job's calls live in a file of its own.
#include <windows.h>

#include <map>
#include <vector>

#include "platform/cover_rivals.h"
#include "platform/dpi_scale.h"
#include "platform/exit_routines.h"
#include "platform/held_keys.h"
#include "platform/hotkey_repeats.h"
#include "platform/key_routing.h"
#include "platform/platform.h"
#include "platform/win32/cue_player.h"
#include "platform/win32/loudness_measurer.h"
#include "platform/win32/mp3_player.h"
#include "platform/win32/scoped.h"

namespace platform {
namespace win32 {

class Win32Platform : public Platform, private KeyRoutingWindow {
public:
    // Fixes the run directory and executable name and makes the run
    // directory the current directory.
    explicit Win32Platform(HINSTANCE instance);

    // win32_processes.cpp
    std::string runDirectory() override { return runDirectory_; }
    std::string executableName() override { return executableName_; }
    void registerExitRoutine(ExitRoutine& routine) override { exitRoutines_.add(routine); }
    void runExitRoutines() override;
    std::string commandInterpreter() override;
    bool runHidden(const std::string& commandLine, const std::string& workingDirectory) override;
    unsigned currentProcessId() override;
    bool terminateProcess(unsigned processId) override;
    ElevatedStart startElevated(const std::string& program, const std::string& parameters,
                                const std::string& workingDirectory) override;
    std::string commandLineArguments() override;
    bool waitForProcessEnd(unsigned processId, int milliseconds) override;
    ElevatedRun runElevatedToEnd(const std::string& program, const std::string& parameters,
                                 int milliseconds) override;

    // win32_foreground.cpp
    bool runsElevated() override;
    void followForeground(bool on) override;
    Foreground foreground() override;

    // win32_window.cpp
    void loadWindow(const FormSpec& form, WindowEvents& events) override;
    WindowHandle mainWindow() override { return reinterpret_cast<WindowHandle>(main_); }
    void setWindowBackground(std::uint32_t colour) override;
    void resetWindowBackground() override;
    void setWindowBorderless() override;
    void setWindowBordered() override;
    void setWindowMinimizeBox(bool present) override;
    void setWindowStateNormal() override;
    void setWindowLeft(int left) override;
    void setWindowTop(int top) override;
    void centreWindow() override;
    void setWindowTitle(const std::string& title) override;
    void setWindowNoActivate(bool on) override;
    void keepWindowOnTop(bool on) override;
    void setWindowShown(bool shown) override;
    void setTimer(int timer, int milliseconds) override;

    // win32_controls.cpp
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

    // win32_keyboard.cpp: the keyboard, the message loop and the waits.
    void messageLoop() override;
    bool isCapsLockOn() override;
    void pressCapsLock() override;
    void delayWithEvents(int milliseconds) override;
    void sendKey(int virtualKey, bool down) override;

    // win32_hotkeys.cpp
    bool registerHotKey(WindowHandle window, int identifier, int modifiers, int keyCode) override;
    bool unregisterHotKey(WindowHandle window, int identifier) override;
    void hookWindowProcedure(WindowHandle window, HotkeyHook& hook) override;
    void sendFeedback(ControlId target, int first, int second) override;

    // win32_dialogs.cpp
    bool showOpenDialog(ControlId dialog) override;
    std::string dialogFileName(ControlId dialog) override { return dialogFileNames_[dialog.number]; }
    void messageBox(const std::string& text, const std::string& caption) override;
    bool askYesNo(const std::string& text, const std::string& caption) override;

    // win32_logon_start.cpp
    std::optional<std::string> logonRunValue(const std::string& name) override;
    bool setLogonRunValue(const std::string& name, const std::optional<std::string>& command) override;
    std::optional<std::string> logonTask(const std::string& name) override;
    bool setLogonTask(const std::string& name, const std::optional<std::string>& program) override;

    // win32_files.cpp: files, and profile files through the system's functions.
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

    // win32_drawing.cpp
    void setWindowLines(const std::vector<TextLine>& lines) override;
    Image drawLines(const std::vector<TextLine>& lines) override;
    void setWindowShape(const Image& picture, std::uint32_t transparent) override;
    void clearWindowShape() override;

    // win32_sound.cpp: the player, its outputs and its notices.
    unsigned long playMp3(int count, const std::vector<std::string>& files) override;
    bool canDecodeMp3() override;
    std::vector<OutputDevice> outputDevices() override;
    void setSoundOutputs(const DeviceChoice& device, const DeviceChoice& voice, int voicePercent) override;
    void playCue() override;
    void setNormalize(Normalize normalize) override;
    std::vector<OutputDevice> inputDevices() override;
    void setMicrophone(const DeviceChoice& microphone, int whileSong) override;
    void checkVoice(const DeviceChoice& voice, const DeviceChoice& microphone) override;
    void measureLoudness(const std::vector<std::string>& files) override;
    void prepareSongs(const std::vector<std::string>& files) override;

private:
    static LRESULT CALLBACK mainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK hookProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK labelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static Win32Platform* single;  // the program has one platform and one window
    static constexpr UINT kVoiceChecked = WM_APP + 4;  // posted by the voice check's thread

    LRESULT handleMain(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // win32_dialogs.cpp: a message box with these buttons (MB_OK...); the one pressed.
    int showBox(const std::string& text, const std::string& caption, unsigned buttons);
    // win32_processes.cpp: the start through the system's prompt for rights, with the process it started.
    ElevatedStart shellStartElevated(const std::string& program, const std::string& parameters,
                                     const std::string& workingDirectory, ScopedHandle& process);
    // Every place and size the window takes goes through here (dpi_scale.h).
    int scaled(int value) const { return scaledToDpi(value, dpi_); }
    // win32_dpi.cpp: the window's own DPI, and the form scaled again to a new one.
    int windowDpi() const;
    void followWindowDpi();
    void takeDpi(int dpi, const RECT* suggested);
    void makeFonts();
    LRESULT colourControl(HDC dc, HWND control, bool editing);
    void repaint(ControlId control);
    void bringBackOnTop();
    bool canTakeFocusBack(HWND window) const;
    POINT userMonitorCorner() const;
    void giveFocusBack();
    void notePreviousForeground(HWND window);
    // Raises foregroundChanged for a window of another program, while followed.
    void reportForeground(HWND window);
    // A window as the foreground is told; window 0 for ours or none.
    Foreground foregroundOf(HWND window);
    // Lines as the song labels draw their text, on a device context of the client area.
    void drawLines(HDC dc, const std::vector<TextLine>& lines);
    // The picture the window's shape was made from, as the window's background; false: none.
    bool paintFace(HDC dc);
    static void CALLBACK foregroundChanged(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child,
                                           DWORD thread, DWORD time);
    void createControl(const ControlSpec& design);
    HWND hwnd(ControlId control) const;
    const ControlSpec* designOf(HWND control, ControlId& id) const;
    RECT placeOf(HWND control) const;
    void moveControl(ControlId control, int left, int top);
    // True when the key message has been consumed and must not go on.
    bool preTranslate(const MSG& message);
    void dispatch(MSG& message);
    void moveFocus(bool backwards) override;
    unsigned long messagesHandled() const override { return messagesHandled_; }
    void releaseHeldKeys();
    // A held hot key, watched until it is let up (win32_hotkeys.cpp).
    void watchHeldHotkey();
    // While one of the program's own menus, dialogs or message boxes is open,
    // Esc is that window's (to close it), not the program's hot key (the
    // restart, which would lose what was not saved): its registration is set
    // aside, and taken up again when the last one closes.
    void setAsideEsc(bool aside);
    class EscToOwnWindow {
    public:
        explicit EscToOwnWindow(Win32Platform& platform) : platform_(platform) { platform_.setAsideEsc(true); }
        ~EscToOwnWindow() { platform_.setAsideEsc(false); }
        EscToOwnWindow(const EscToOwnWindow&) = delete;
        EscToOwnWindow& operator=(const EscToOwnWindow&) = delete;

    private:
        Win32Platform& platform_;
    };
    // win32_window_menu.cpp: the program's items below the system menu's own.
    void buildWindowMenu(HMENU menu);
    bool windowMenuChosen(WPARAM command);

    HINSTANCE instance_;
    std::string runDirectory_;
    std::string executableName_;
    ExitRoutines exitRoutines_;
    const FormSpec* form_ = nullptr;
    WindowEvents* events_ = nullptr;
    HWND main_ = nullptr;
    std::map<int, HWND> controls_;  // by control identifier
    ScopedGdiObject<HFONT> font_;      // the controls'
    ScopedGdiObject<HFONT> songFont_;  // the song labels': the default GUI font
    ScopedGdiObject<HBRUSH> background_;  // set by the overlay; the class's COLOR_BTNFACE until then
    ScopedGdiObject<HBRUSH> greenBrush_;
    std::map<int, Colour> textColours_, backgrounds_;  // by control identifier, where the program changed them
    int systemDpi_ = kFormDpi;  // the screen's at start, for which the system makes its fonts
    int dpi_ = kFormDpi;        // the window's: that of its monitor
    bool tellingDpi_ = false;   // the program is being told of a new DPI
    std::map<int, POINT> places_;  // each control's corner at 96 DPI, by control identifier
    bool noActivate_ = false;
    HWND previousForeground_ = nullptr;  // of another program, the last that had the focus
    Scoped<HWINEVENTHOOK, &UnhookWinEvent> foregroundHook_;
    bool followingForeground_ = false;
    std::vector<TextLine> lines_;  // the window's own, drawn on its background
    struct Face {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows from the top
    } face_;  // the picture of the shape that stands
    CoverRivals coverRivals_;
    HotkeyHook* hotkeyHook_ = nullptr;
    HotkeyRepeats hotkeyRepeats_;
    struct EscHotkey {
        HWND window = nullptr;
        int identifier = 0;  // 0: Esc is not a hot key of ours
        UINT modifiers = 0;  // as registered
    } esc_;
    int escAside_ = 0;  // own menus, dialogs and message boxes open now
    WNDPROC previousMainProcedure_ = nullptr;
    WNDPROC labelClassProcedure_ = nullptr;
    unsigned long messagesHandled_ = 0;  // by the waits, for the key-down rule
    std::map<int, std::string> dialogFileNames_;  // by dialog number
    int systemMenuItems_ = -1;  // the system's own items, before ours
    // Message boxes asked for while the window is made come up once it is shown.
    bool creating_ = false;
    std::vector<std::pair<std::string, std::string>> deferredBoxes_;  // text, caption
    HeldKeys heldKeys_;
    LoudnessMeasurer loudness_;  // outlives the player, which asks it for each song's gain
    Mp3Player player_;
    CuePlayer cue_;
};

}  // namespace win32
}  // namespace platform
