#pragma once
// Drives a running player.exe from another process, as a user would: finds
// its window and controls, clicks with the mouse, presses keys.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/control_id.h"

namespace e2e {

// The code page 936 bytes of a UTF-8 text.
std::string cp936(const std::string& utf8);

// The test program's folder, with a trailing backslash.
std::string ownDirectory();

// A fresh, empty folder for one test, beside the test program; returned with
// a trailing backslash.
std::string freshFolder(const std::string& name);

// Polls until `done` holds or `milliseconds` have passed.
bool waitUntil(const std::function<bool()>& done, DWORD milliseconds = 5000);

// Whole-file helpers for what the program leaves behind.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);

class Player {
public:
    // Copies player.exe into `folder` (under another name if given) and
    // starts it from the test's own directory; waits for its main window.
    explicit Player(const std::string& folder, const std::string& exeName = "player.exe");
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    HWND window() const { return window_; }
    HWND control(platform::ControlId id) const;
    DWORD processId() const { return processInfo_.dwProcessId; }
    const std::string& folder() const { return folder_; }
    // From the start of the process to its window shown.
    DWORD startMilliseconds() const { return startMilliseconds_; }

    std::string text(platform::ControlId id) const;
    std::string text(HWND window) const;
    void setText(platform::ControlId id, const std::string& text) const;
    bool enabled(platform::ControlId id) const { return IsWindowEnabled(control(id)) != FALSE; }
    bool visible(platform::ControlId id) const;
    HWND focus() const;  // the player's focused window
    // Control rectangle in the main window's client coordinates.
    RECT clientRect(platform::ControlId id) const;

    void click(platform::ControlId id) const;  // a left click at the control's centre
    // A left click at a point of the screen; the window under it is brought
    // to the front first, as the click would, unless it must not be.
    void clickAt(int screenX, int screenY, bool bringToFront = true) const;
    void bringToFront() const;
    // Opens the open-file dialog with a browse button and confirms `path` in it,
    // and waits until the program has taken it; returns the text of the
    // dialog's file type list.
    std::string chooseFile(platform::ControlId browse, const std::string& path) const;
    std::string chooseFile(platform::ControlId browse, const std::wstring& path) const;
    void close() const;                        // the close box's command
    bool waitForExit(DWORD milliseconds = 5000) const;
    // Waits until the window has become the overlay (its title bar gone).
    bool waitForOverlay() const;
    // A 24-bit BMP of the screen under the window; returns its path.
    std::string saveScreenshot(const std::string& name) const;

private:
    std::string folder_;
    PROCESS_INFORMATION processInfo_{};
    HWND window_ = nullptr;
    DWORD startMilliseconds_ = 0;
};

// Hands a request to tests/e2e/run.sh, which watches e2e-work\KIND\ beside
// the test program and answers NAME.request, then deletes it. Returns its path.
std::string requestFromRunScript(const std::string& kind, const std::string& name, const std::string& content);

// Takes a 24-bit BMP of a screen area, named `name`; returns its path (the
// file is missing when no picture could be taken).
std::string screenshot(const std::string& name, const RECT& area);

// Gives the focus to the desktop, as another program would take it.
void bringDesktopToFront();

// The text of the process's message box, once one comes up; empty when none does.
std::string messageBoxText(DWORD processId, DWORD milliseconds = 5000);
// Answers the process's message box with its OK button.
void closeMessageBox(DWORD processId);

// A visible top-level window of the process (0: any) with the class name.
HWND findWindowOf(DWORD processId, const char* className);

// Waits for the main window of a player.exe other than the process
// `oldProcess` (the one the restart started); null when none came up.
HWND restartedPlayerWindow(DWORD oldProcess, DWORD milliseconds = 20000);

// Ends the process of a window (a player started by the restart, say).
void endProcessOf(HWND window);

// Presses and releases a key system-wide.
void pressKey(WORD virtualKey);
// The same with a modifier key (VK_CONTROL, VK_MENU, VK_SHIFT) held around it.
void pressKeyWith(WORD modifier, WORD virtualKey);
// Whether the key is down system-wide now (a push-to-talk key the player holds).
bool keyDown(WORD virtualKey);

// The program's own items of the window menu, in their order below the system's
// (以管理员身份重新启动 is absent: Wine runs every program elevated).
enum class WindowMenuItem {
    OutputDevice,
    VoiceOutput,
    VoiceVolume,
    Normalize,
    Microphone,
    MicWhileSong,
    CheckVoice,
    PushToTalk,
    OverlayKeys,
    EscOnlyInOverlay,
    PressAgainStops,
    PreviousPack,
    NextPack,
    HotkeyModifiers,
    LogonStart,
    Count
};

// Opens the focused window's menu with Alt+Space, as a user would; true once it stands open.
bool openWindowMenu();
// Opens the focused player's window menu (openWindowMenu) and
// chooses one of the program's items, or the `entry`-th entry (from 0) of
// its submenu.
void chooseFromWindowMenu(WindowMenuItem item, int entry = -1);
// How many menus stand open on the screen (a submenu counts on its own).
int openMenus();

// Whether another program could take the key as a hot key now (takes and releases it),
// with RegisterHotKey's modifier flags.
bool hotkeyFree(UINT virtualKey, UINT modifiers = 0);

// Which of the `entries` entries of the submenu that stands open now (the
// last menu opened) have a check mark, as the screen shows them.
std::vector<bool> openSubmenuChecks(int entries);

}  // namespace e2e
