/*
 * Drives a running copy of player.exe from outside its process for the end-to-end tests. A Player
 * copies the executable into a test folder, starts it, and holds its process handles until its
 * destructor ends it. Tests reach its controls by identifier, read them with window messages, and
 * act through SendInput, so each click and key takes the path a user's would. Windows of other
 * processes (dialogs, message boxes, popup menus) are found by class through findWindowOf and
 * openMenus. Nearly every wait polls through waitUntil, and pictures of the screen come from the
 * run script, which answers request files dropped under e2e-work.
 */
#include "tests/e2e/driver.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/win32/control_ids.h"

namespace e2e {

// The executable's own folder with its trailing backslash; a path with no backslash gives an empty
// string, since npos + 1 wraps to 0.
std::string ownDirectory() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of('\\') + 1);
}

namespace {

// `folder` must end in a backslash. Deletes depth first, clearing attributes so read-only files go
// too, but leaves `folder` itself; it works through the ANSI functions only.
void removeTree(const std::string& folder) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = entry.cFileName;
        // The entries for the folder itself and its parent are skipped, or the recursion would
        // climb out of the tree.
        if (name == "." || name == "..") continue;
        const std::string path = folder + name;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            removeTree(path + "\\");
            RemoveDirectoryA(path.c_str());
        } else {
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(path.c_str());
        }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
}

}  // namespace

// Sizes each conversion with a first call given no buffer, then converts UTF-8 to UTF-16 and
// UTF-16 to code page 936, whatever the system's own code page is; empty input gives an empty
// string.
std::string cp936(const std::string& utf8) {
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], wideLength);
    const int length = WideCharToMultiByte(936, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(936, 0, wide.data(), wideLength, &result[0], length, nullptr, nullptr);
    return result;
}

std::string freshFolder(const std::string& name) {
    const std::string root = ownDirectory() + "e2e-work\\";
    CreateDirectoryA(root.c_str(), nullptr);
    const std::string folder = root + name + "\\";
    removeTree(folder);
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// Checks `done` every 20 ms; after the deadline it is asked once more, so a condition that came
// true during the last sleep still counts. Unsigned subtraction keeps the elapsed time right when
// the tick count wraps.
bool waitUntil(const std::function<bool()>& done, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > milliseconds) return done();
        Sleep(20);
    }
    return true;
}

// Binary, so bytes come back unchanged; a missing or unreadable file gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Binary and truncating, so "\r\n" is written as given and nothing of an older, longer file is
// left.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool fileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Each test runs its own copy of player.exe, placed in `folder` under `exeName`, while the working
// directory stays the test binary's folder; the command line sits in a writable string because
// CreateProcessA may modify it.
Player::Player(const std::string& folder, const std::string& exeName) : folder_(folder) {
    const std::string exe = folder + exeName;
    if (!CopyFileA((ownDirectory() + "player.exe").c_str(), exe.c_str(), FALSE))
        throw std::runtime_error("cannot copy player.exe");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string commandLine = "\"" + exe + "\"";
    const DWORD started = GetTickCount();
    if (!CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, ownDirectory().c_str(),
                        &startup, &processInfo_))
        throw std::runtime_error("cannot start player.exe");
    // startMilliseconds_ counts from process creation until the main window appears, up to 20 s;
    // input idle and foreground come after and are not counted.
    waitUntil([this] { return (window_ = findWindowOf(processId(), platform::win32::kMainWindowClass)) != nullptr; },
              20000);
    if (!window_) throw std::runtime_error("player.exe showed no window");
    startMilliseconds_ = GetTickCount() - started;
    WaitForInputIdle(processInfo_.hProcess, 5000);
    bringToFront();
}

// SetForegroundWindow can be refused, so it is retried until the window really is in front or
// waitUntil gives up.
void Player::bringToFront() const {
    waitUntil([this] {
        SetForegroundWindow(window_);
        return GetForegroundWindow() == window_;
    });
}

Player::~Player() {
    // A zero wait tells whether the process still runs; only then is it ended, with up to 5 s to
    // go, before both handles are closed.
    if (WaitForSingleObject(processInfo_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(processInfo_.hProcess, 1);
        WaitForSingleObject(processInfo_.hProcess, 5000);
    }
    CloseHandle(processInfo_.hThread);
    CloseHandle(processInfo_.hProcess);
}

HWND Player::control(platform::ControlId id) const {
    return GetDlgItem(window_, platform::win32::controlIdentifier(id));
}

// Goes through the ANSI messages, so text passes through the system code page; the extra byte is
// for the terminator and only the reported count is kept.
std::string Player::text(HWND window) const {
    const auto length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    const auto copied = SendMessageA(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    return std::string(buffer.data(), static_cast<std::size_t>(copied));
}

std::string Player::text(platform::ControlId id) const { return text(control(id)); }

void Player::setText(platform::ControlId id, const std::string& text) const {
    SendMessageA(control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Checks only the control's own WS_VISIBLE bit, not whether its parent is shown.
bool Player::visible(platform::ControlId id) const {
    return (GetWindowLongA(control(id), GWL_STYLE) & WS_VISIBLE) != 0;
}

// Reads the focus of the player's main thread, which works across processes.
HWND Player::focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(processInfo_.dwThreadId, &info);
    return info.hwndFocus;
}

// MapWindowPoints treats the RECT as two POINTs, turning screen coordinates into coordinates in
// the player's client area.
RECT Player::clientRect(platform::ControlId id) const {
    RECT area{};
    GetWindowRect(control(id), &area);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&area), 2);
    return area;
}

void Player::clickAt(int screenX, int screenY, bool bringToFront) const {
    // The window under the point comes to the front first, as a click would bring it.
    if (HWND under = bringToFront ? WindowFromPoint(POINT{screenX, screenY}) : nullptr) {
        HWND top = GetAncestor(under, GA_ROOT);
        waitUntil([top] {
            SetForegroundWindow(top);
            return GetForegroundWindow() == top;
        }, 1000);
    }
    // Absolute coordinates run from 0 to 65535 over the screen.
    const LONG x = MulDiv(screenX, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    // With a 1024-pixel-high screen, y = 1023 maps to 1023 * 65535 / 1023 = 65535, the bottom
    // edge, and y = 0 to 0.
    const LONG y = MulDiv(screenY, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = x;
        input.mi.dy = y;
    }
    // Move, then button down and up, all at the same absolute point, so the click lands where the
    // pointer already is.
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    // The pointer must have arrived before the button goes down.
    waitUntil([&] {
        // The pointer is set directly and by a move input, and the loop repeats until its position
        // reads back exactly.
        SetCursorPos(screenX, screenY);
        SendInput(1, &inputs[0], sizeof(INPUT));
        Sleep(20);
        POINT cursor{};
        GetCursorPos(&cursor);
        return cursor.x == screenX && cursor.y == screenY;
    });
    // Down and up go in one call, so no other input falls between them.
    SendInput(2, &inputs[1], sizeof(INPUT));
}

// Clicks the centre of the control's screen rectangle, first bringing the window under it to the
// front.
void Player::click(platform::ControlId id) const {
    RECT area{};
    GetWindowRect(control(id), &area);
    clickAt((area.left + area.right) / 2, (area.top + area.bottom) / 2);
}

// Posts the close command without waiting; waitForExit tells when the process has ended.
void Player::close() const { PostMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0); }

bool Player::waitForExit(DWORD milliseconds) const {
    return WaitForSingleObject(processInfo_.hProcess, milliseconds) == WAIT_OBJECT_0;
}

bool Player::waitForOverlay() const {
    return waitUntil([&] { return !(GetWindowLongA(window_, GWL_STYLE) & WS_CAPTION); });
}

// Covers frame and title bar, as GetWindowRect gives the whole window.
std::string Player::saveScreenshot(const std::string& name) const {
    RECT area{};
    GetWindowRect(window_, &area);
    return screenshot(name, area);
}

// The request is written under a temporary name and then renamed, so the run script never reads a
// half-written one; both folders are created first, failing harmlessly if present.
std::string requestFromRunScript(const std::string& kind, const std::string& name, const std::string& content) {
    const std::string folder = ownDirectory() + "e2e-work\\" + kind + "\\";
    CreateDirectoryA((ownDirectory() + "e2e-work").c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    writeFile(folder + name + ".request.tmp", content);
    MoveFileA((folder + name + ".request.tmp").c_str(), (folder + name + ".request").c_str());
    return folder + name + ".request";
}

std::string screenshot(const std::string& name, const RECT& area) {
    // The run script answers with a picture of the X screen, which shows
    // every process's windows.
    const std::string picture = ownDirectory() + "e2e-work\\screenshots\\" + name + ".bmp";
    // An older picture is deleted first, so the wait below is not satisfied by a stale file.
    DeleteFileA(picture.c_str());
    std::ostringstream request;
    // Geometry as WIDTHxHEIGHT+LEFT+TOP: a 300x200 window at (10, 20) asks for "300x200+10+20".
    request << (area.right - area.left) << "x" << (area.bottom - area.top) << "+" << area.left << "+" << area.top;
    requestFromRunScript("screenshots", name, request.str());
    // After 10 s the path is returned anyway; a missing file then reads as empty and
    // fromBitmapFile gives an empty picture.
    waitUntil([&] { return fileExists(picture); }, 10000);
    return picture;
}

namespace {

// State carried through EnumWindows: a processId of 0 matches any process, and found stays null
// until a match.
struct ClassSearch {
    DWORD processId;
    const char* className;
    HWND found;
};

BOOL CALLBACK matchClass(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<ClassSearch*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    char className[64] = {};
    // Class names longer than the 64-byte buffer are cut off before the comparison.
    GetClassNameA(window, className, sizeof className);
    if ((search->processId == 0 || processId == search->processId) && std::string(className) == search->className &&
        IsWindowVisible(window)) {
        search->found = window;
        // Returning FALSE ends the enumeration at the first visible match.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// EnumWindows visits top-level windows only, so the result is the first visible window of that
// class and process in its order, or null.
HWND findWindowOf(DWORD processId, const char* className) {
    ClassSearch search{processId, className, nullptr};
    EnumWindows(&matchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Polls for a main-class window; one that still belongs to `oldProcess` counts as not found, and
// null comes back when time runs out.
HWND restartedPlayerWindow(DWORD oldProcess, DWORD milliseconds) {
    HWND found = nullptr;
    waitUntil(
        [&] {
            HWND window = findWindowOf(0, platform::win32::kMainWindowClass);
            DWORD processId = 0;
            if (window) GetWindowThreadProcessId(window, &processId);
            found = processId != oldProcess ? window : nullptr;
            return found != nullptr;
        },
        milliseconds);
    return found;
}

void endProcessOf(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // Terminate and synchronize rights are enough to end the process and then wait up to 5 s for
    // it.
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId);
    TerminateProcess(process, 1);
    WaitForSingleObject(process, 5000);
    CloseHandle(process);
}

// Waits up to `milliseconds` for a dialog of the process; the ANSI text is read into 1024 bytes,
// so longer text is cut, and no box gives an empty string.
std::string messageBoxText(DWORD processId, DWORD milliseconds) {
    HWND box = nullptr;
    if (!waitUntil([&] { return (box = findWindowOf(processId, "#32770")) != nullptr; }, milliseconds)) return {};
    // The text stands in the box's static control (identifier 0xFFFF).
    char text[1024] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    return text;
}

void closeMessageBox(DWORD processId) {
    // IDOK is posted, not sent, so this call never blocks on the box; it then waits until no box
    // of the process remains.
    if (HWND box = findWindowOf(processId, "#32770")) PostMessageA(box, WM_COMMAND, IDOK, 0);
    waitUntil([&] { return findWindowOf(processId, "#32770") == nullptr; });
}

// Converts through the system ANSI code page; each byte yields at most one UTF-16 unit, so
// path.size() units are room enough before the resize.
std::string Player::chooseFile(platform::ControlId browse, const std::string& path) const {
    std::wstring wide(path.size(), L'\0');
    wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()),
                                                        wide.data(), static_cast<int>(wide.size()))));
    return chooseFile(browse, wide);
}

std::string Player::chooseFile(platform::ControlId browse, const std::wstring& path) const {
    click(browse);
    HWND dialog = nullptr;
    const DWORD clicked = GetTickCount();
    // The dialog has 15 s to appear; an open slower than 2 s is logged but does not fail.
    if (!waitUntil([&] { return (dialog = findWindowOf(processId(), "#32770")) != nullptr; }, 15000)) {
        std::printf("the file dialog did not open within 15 s of the click\n");
        return {};
    }
    if (GetTickCount() - clicked > 2000) std::printf("the file dialog opened %lu ms after the click\n", GetTickCount() - clicked);
    const std::string types = text(GetDlgItem(dialog, 0x470));  // the file type list
    HWND name = GetDlgItem(dialog, 0x47C);                      // the file name box
    // The name control may hold an edit inside it, which then takes the text; another identifier
    // is tried when the name box is missing.
    if (HWND inner = FindWindowExA(name, nullptr, "Edit", nullptr)) name = inner;
    if (!name) name = GetDlgItem(dialog, 0x480);
    // Wide, so that a name no code page carries reaches the dialog as a user would type it.
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    RECT open{};
    GetWindowRect(GetDlgItem(dialog, IDOK), &open);
    // OK is clicked on the screen, as a user would, rather than sent a command.
    clickAt((open.left + open.right) / 2, (open.top + open.bottom) / 2);
    // Hidden is not yet gone: the dialog's loop still answers messages sent to the window.
    // A test whose next step needs the program to have taken the file waits for its effect.
    waitUntil([&] { return !IsWindow(dialog); });
    // Returns the type list's text, read through the ANSI messages.
    return types;
}

void bringDesktopToFront() {
    // The shell's window when there is one, else the desktop window, takes the foreground, leaving
    // the player without focus.
    HWND desktop = GetShellWindow() ? GetShellWindow() : GetDesktopWindow();
    SetForegroundWindow(desktop);
}

// Down and up in a single SendInput, so no other input falls between them.
void pressKey(WORD virtualKey) {
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = virtualKey;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
}

// Sends modifier down, key down, key up, modifier up: the order a user's chord takes.
void pressKeyWith(WORD modifier, WORD virtualKey) {
    INPUT inputs[4] = {};
    for (INPUT& input : inputs) input.type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[3].ki.wVk = modifier;
    inputs[1].ki.wVk = inputs[2].ki.wVk = virtualKey;
    inputs[2].ki.dwFlags = inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, inputs, sizeof(INPUT));
}

// Alt+Space opens the foreground window's window menu; success means exactly one popup menu is
// showing.
bool openWindowMenu() {
    pressKeyWith(VK_MENU, VK_SPACE);
    return waitUntil([] { return openMenus() == 1; });
}

void chooseFromWindowMenu(WindowMenuItem item, int entry) {
    openWindowMenu();
    // Up from nothing chosen reaches the last item: ours stand last.
    for (int i = static_cast<int>(WindowMenuItem::Count) - static_cast<int>(item); i > 0; --i) pressKey(VK_UP);
    // A negative entry chooses the item itself; otherwise Right opens its submenu and Down moves
    // to entry number `entry`, counting from 0.
    if (entry >= 0) {
        pressKey(VK_RIGHT);  // opens the submenu at its first entry
        waitUntil([] { return openMenus() == 2; });
        for (int i = 0; i < entry; ++i) pressKey(VK_DOWN);
    }
    pressKey(VK_RETURN);
    waitUntil([] { return openMenus() == 0; });
    // The menu posts the chosen command to the window as it ends, and the window answers
    // a message sent to it before it takes that post: nothing outside can see the command
    // handled, so it gets a while.
    Sleep(300);
}

// Counts visible popup-menu windows on the whole desktop, whatever process owns them.
int openMenus() {
    int open = 0;
    for (HWND menu = nullptr; (menu = FindWindowExA(nullptr, menu, "#32768", nullptr)) != nullptr;)
        open += IsWindowVisible(menu) ? 1 : 0;
    return open;
}

// The high bit of GetAsyncKeyState is set while the key is down, system-wide.
bool keyDown(WORD virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

// Registration succeeds only when no program holds that combination, so success means free; the
// hotkey is released at once.
bool hotkeyFree(UINT virtualKey, UINT modifiers) {
    if (!RegisterHotKey(nullptr, 0x7000, modifiers, virtualKey)) return false;
    UnregisterHotKey(nullptr, 0x7000);
    return true;
}

std::vector<bool> openSubmenuChecks(int entries) {
    // Wine keeps a menu's items in its own process: they are read off the
    // screen, where each entry's check mark stands dark in the left margin.
    std::vector<bool> checks;
    HWND last = nullptr;
    for (HWND menu = nullptr; (menu = FindWindowExA(nullptr, menu, "#32768", nullptr)) != nullptr;)
        if (IsWindowVisible(menu) && !last) last = menu;  // the top of the z-order: opened last
    RECT area;
    if (!last || entries <= 0 || !GetClientRect(last, &area)) return checks;
    // Entries are taken as equal in height: a 100-pixel client with 5 entries gives 20 each, and
    // entry 1 is sampled in rows 22 to 37, columns 2 to 15.
    const int height = (area.bottom - area.top) / entries;
    const HDC screen = GetDC(nullptr);
    for (int k = 0; k < entries; ++k) {
        int dark = 0;
        for (int y = k * height + 2; y < (k + 1) * height - 2; ++y)
            for (int x = 2; x < 16; ++x) {
                POINT at{x, y};
                ClientToScreen(last, &at);
                const COLORREF pixel = GetPixel(screen, at.x, at.y);
                // A pixel is dark when its channels sum below 240: (79, 79, 79) = 237 is dark,
                // (80, 80, 80) = 240 is not; at least 4 dark pixels mark a check.
                if (pixel != CLR_INVALID && GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 240) ++dark;
            }
        checks.push_back(dark >= 4);
    }
    ReleaseDC(nullptr, screen);
    return checks;
}

}  // namespace e2e
