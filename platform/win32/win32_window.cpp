// The main window itself: its class, its creation from the form, its
// procedure, and the settings the overlay changes.
#include <memory>
#include <utility>

#include "platform/coordinates.h"
#include "platform/win32/control_ids.h"
#include "platform/win32/system_library.h"
#include "platform/win32/text_936.h"
#include "platform/win32/trace.h"
#include "platform/win32/win32_platform.h"

namespace platform {
namespace win32 {
namespace {

constexpr UINT kListItemSelected = WM_APP + 1;  // posted after CBN_SELENDOK
constexpr UINT kSoundStarted = WM_APP + 2;      // posted by the player's thread
constexpr UINT kSoundStopped = WM_APP + 3;
constexpr UINT kLoudnessNotKept = WM_APP + 20;  // posted by the measuring thread
constexpr UINT kMicrophoneLooped = WM_APP + 17;  // posted by the voice mixer's thread
constexpr UINT_PTR kOnTopTimer = 1;
constexpr UINT_PTR kProgramTimers = 100;  // plus the program's own number
constexpr DWORD kFrame = WS_CAPTION | WS_SYSMENU;  // the form's fixed frame: a title bar with the system menu
constexpr UINT kOnTopMilliseconds = 500;
constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED: onto a monitor of another DPI (Windows 8.1 on)

HICON loadIcon(HINSTANCE instance, const std::string& resource, int sizeMetric) {
    const int size = GetSystemMetrics(sizeMetric);
    HICON icon = static_cast<HICON>(LoadImageW(instance, toWide(resource).c_str(), IMAGE_ICON, size, size, 0));
    traced(icon != nullptr, "LoadImageW", resource);
    return icon;
}

// 12-pixel characters (at 96 DPI), so that 快捷键10 fits its 48-pixel label.
HFONT controlFont(int height) {
    LOGFONTW face = {};
    face.lfHeight = -height;
    face.lfWeight = FW_NORMAL;
    face.lfCharSet = GB2312_CHARSET;
    lstrcpyW(face.lfFaceName, L"SimSun");
    return CreateFontIndirectW(&face);
}

// The default GUI font without smoothing: blended edges over the overlay
// colour would stay behind as a pink fringe around the song names. The
// system makes it for the screen's DPI already. A system set to another
// language makes it for its own script: the names are then drawn in the font
// a Chinese system gives, 12-pixel SimSun (at 96 DPI), `chineseHeight`.
HFONT songFont(int chineseHeight) {
    LOGFONTW gui = {};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    if (gui.lfCharSet != GB2312_CHARSET) {
        gui.lfHeight = -chineseHeight;
        gui.lfCharSet = GB2312_CHARSET;
        lstrcpyW(gui.lfFaceName, L"SimSun");
    }
    gui.lfQuality = NONANTIALIASED_QUALITY;
    return CreateFontIndirectW(&gui);
}

// Where a window of this size stands centred on the screen.
POINT centredOnScreen(int width, int height) {
    return POINT{(GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2};
}

// A window another virtual desktop (or the system) keeps out of sight is
// reported visible all the same; the desktop window manager knows.
bool cloaked(HWND window) {
    using GetAttribute = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);
    static const auto get = systemFunction<GetAttribute>("dwmapi.dll", "DwmGetWindowAttribute");
    constexpr DWORD kCloaked = 14;  // DWMWA_CLOAKED
    DWORD value = 0;
    return get && SUCCEEDED(get(window, kCloaked, &value, sizeof value)) && value != 0;
}

// Sets or clears `bits` of the window's style (GWL_STYLE) or extended style (GWL_EXSTYLE).
void setStyleBits(HWND window, int which, DWORD bits, bool on) {
    const LONG style = GetWindowLongA(window, which);
    SetWindowLongA(window, which, on ? style | static_cast<LONG>(bits) : style & ~static_cast<LONG>(bits));
}

// A changed frame takes effect, in place.
void frameChanged(HWND window) {
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void Win32Platform::makeFonts() {
    font_.reset(controlFont(scaled(12)));
    songFont_.reset(songFont(MulDiv(12, systemDpi_, kFormDpi)));  // at the screen's DPI, scaled below
    if (dpi_ == systemDpi_) return;
    // The screen's DPI is the system's, for which it makes the GUI font; the
    // window stands on a monitor of another.
    LOGFONTW face = {};
    if (!traced(GetObjectW(songFont_.get(), sizeof face, &face) != 0, "GetObjectW", "song font")) return;
    face.lfHeight = MulDiv(face.lfHeight, dpi_, systemDpi_);
    songFont_.reset(CreateFontIndirectW(&face));
}

void Win32Platform::loadWindow(const FormSpec& form, WindowEvents& events) {
    {
        // The program says it is DPI aware (its manifest): it scales itself, crisply.
        const HDC screen = GetDC(nullptr);
        const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kFormDpi;
        if (screen) ReleaseDC(nullptr, screen);
        systemDpi_ = dpi_ = usableDpi(dpi);
    }
    form_ = &form;
    events_ = &events;
    makeFonts();

    const std::wstring className = toWide(kMainWindowClass);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Win32Platform::mainProcedure;
    windowClass.hInstance = instance_;
    windowClass.hIcon = loadIcon(instance_, form.iconResource, SM_CXICON);
    windowClass.hIconSm = loadIcon(instance_, form.iconResource, SM_CXSMICON);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = className.c_str();
    traced(RegisterClassExW(&windowClass) != 0, "RegisterClassExW");

    const POINT corner = centredOnScreen(scaled(form.width), scaled(form.height));
    main_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_APPWINDOW, className.c_str(), toWide(form.title).c_str(),
                            WS_OVERLAPPED | kFrame | WS_MINIMIZEBOX, corner.x, corner.y, scaled(form.width),
                            scaled(form.height), nullptr, nullptr, instance_, nullptr);
    if (!traced(main_ != nullptr, "CreateWindowExW", "main window")) return;
    if (windowDpi() != dpi_) {  // the primary monitor's DPI changed since the user logged on
        takeDpi(windowDpi(), nullptr);
        centreWindow();
    }
    // Which window of another program has the focus, to give it back after 游戏.
    foregroundHook_.reset(SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                                          &Win32Platform::foregroundChanged, 0, 0,
                                          WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS));
    traced(static_cast<bool>(foregroundHook_), "SetWinEventHook");
    SendMessageA(main_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(windowClass.hIcon));
    SendMessageA(main_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(windowClass.hIconSm));
    GetSystemMenu(main_, FALSE);  // the window's own copy, which takes the program's items
    player_.notify(main_, kSoundStarted, kSoundStopped, kMicrophoneLooped);
    loudness_.notify(main_, kLoudnessNotKept);
    for (const ControlSpec& design : form.controls) createControl(design);
    // Tab follows the order of the child windows: the tab stops go last, in tab order.
    for (ControlId id : form.tabOrder)
        SetWindowPos(hwnd(id), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    creating_ = true;
    events.created();
    creating_ = false;
    SetWindowPos(main_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(main_);
    for (const auto& box : std::exchange(deferredBoxes_, {})) messageBox(box.first, box.second);
}

LRESULT CALLBACK Win32Platform::mainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return single->handleMain(window, message, wParam, lParam);
}

LRESULT Win32Platform::handleMain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            // Wine sends the choices of the window menu's submenus as menu commands.
            if (lParam == 0 && HIWORD(wParam) == 0 && windowMenuChosen(LOWORD(wParam))) return 0;
            ControlId id{};
            if (!events_ || !designOf(reinterpret_cast<HWND>(lParam), id)) break;
            const WORD code = HIWORD(wParam);
            if (id.kind == ControlKind::Button && code == BN_CLICKED) events_->clicked(id);
            if (id.kind == ControlKind::EditBox && code == EN_SETFOCUS) events_->gotFocus(id);
            // Posted, so that the list's text is the chosen entry's when the event runs.
            if (id.kind == ControlKind::ComboBox && code == CBN_SELENDOK)
                PostMessageA(main_, kListItemSelected, 0, lParam);
            return 0;
        }
        case kListItemSelected: {
            ControlId id{};
            if (events_ && designOf(reinterpret_cast<HWND>(lParam), id)) events_->listItemSelected(id);
            return 0;
        }
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC: {
            const LRESULT brush = colourControl(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam),
                                                message == WM_CTLCOLOREDIT);
            if (brush) return brush;
            break;
        }
        case WM_ERASEBKGND:
            if (paintFace(reinterpret_cast<HDC>(wParam))) return TRUE;
            if (background_) {
                RECT area;
                GetClientRect(window, &area);
                FillRect(reinterpret_cast<HDC>(wParam), &area, background_.get());
                drawLines(reinterpret_cast<HDC>(wParam), lines_);
                return TRUE;
            }
            break;
        case kSoundStarted:
            if (events_) events_->soundStarted(static_cast<unsigned long>(wParam));
            return 0;
        case kSoundStopped:
            if (events_) events_->soundStopped();
            return 0;
        case kLoudnessNotKept:
            if (events_) events_->loudnessNotKept();
            return 0;
        case kMicrophoneLooped:
            if (events_) events_->microphoneLooped();
            return 0;
        case kVoiceChecked: {
            const std::unique_ptr<VoiceCheck> result(reinterpret_cast<VoiceCheck*>(lParam));
            if (events_ && result) events_->voiceChecked(*result);
            return 0;
        }
        case WM_ENTERMENULOOP:
            setAsideEsc(true);
            break;
        case WM_EXITMENULOOP:
            setAsideEsc(false);
            break;
        case WM_INITMENUPOPUP:
            if (HIWORD(lParam)) buildWindowMenu(reinterpret_cast<HMENU>(wParam));  // the system menu
            break;
        case WM_SYSCOMMAND:
            if (windowMenuChosen(wParam)) return 0;
            break;
        case WM_MOUSEACTIVATE:
            if (noActivate_) return MA_NOACTIVATE;
            break;
        case WM_ACTIVATE:  // the window that loses the focus to ours, where the system names it
            if (LOWORD(wParam) != WA_INACTIVE) notePreviousForeground(reinterpret_cast<HWND>(lParam));
            break;
        case WM_TIMER:
            if (wParam == kOnTopTimer) bringBackOnTop();
            if (wParam >= kProgramTimers) {
                KillTimer(window, wParam);  // the program's timers run out once
                if (events_) events_->timerElapsed(static_cast<int>(wParam - kProgramTimers));
            }
            return 0;
        case kDpiChanged:
            takeDpi(usableDpi(HIWORD(wParam)), reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_HELP: return TRUE;  // F1 opens no help
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Win32Platform::setWindowBackground(std::uint32_t colour) {
    background_.reset(CreateSolidBrush(colour));
    traced(static_cast<bool>(background_), "CreateSolidBrush");
    RedrawWindow(main_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Win32Platform::resetWindowBackground() {
    background_.reset();
    RedrawWindow(main_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Win32Platform::setWindowBordered() {
    setStyleBits(main_, GWL_STYLE, kFrame, true);
    frameChanged(main_);
}

void Win32Platform::setWindowBorderless() {
    setStyleBits(main_, GWL_STYLE, WS_DLGFRAME | WS_THICKFRAME | WS_CAPTION | WS_SYSMENU, false);
    setStyleBits(main_, GWL_EXSTYLE, WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, false);
    frameChanged(main_);
}

void Win32Platform::setWindowMinimizeBox(bool present) { setStyleBits(main_, GWL_STYLE, WS_MINIMIZEBOX, present); }

void Win32Platform::setWindowStateNormal() {
    // Restored without being activated: the game keeps the focus.
    if (IsWindowVisible(main_)) ShowWindow(main_, SW_SHOWNOACTIVATE);
}

void Win32Platform::centreWindow() {
    RECT area;
    GetWindowRect(main_, &area);
    const POINT corner = centredOnScreen(area.right - area.left, area.bottom - area.top);
    SetWindowPos(main_, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Platform::setWindowNoActivate(bool on) {
    noActivate_ = on;
    setStyleBits(main_, GWL_EXSTYLE, WS_EX_NOACTIVATE, on);
    // The focus goes back where it was before our window took it, while the
    // system still lets this process hand it on.
    if (on && GetForegroundWindow() == main_) giveFocusBack();
    // No taskbar button and no Alt+Tab entry either: a click there would
    // activate the window and throw a full-screen game out. The taskbar sees
    // the change only while the window is hidden.
    const bool visible = IsWindowVisible(main_) != FALSE;
    if (visible) ShowWindow(main_, SW_HIDE);
    setStyleBits(main_, GWL_EXSTYLE, WS_EX_TOOLWINDOW, on);
    setStyleBits(main_, GWL_EXSTYLE, WS_EX_APPWINDOW, !on);
    if (visible) ShowWindow(main_, SW_SHOWNOACTIVATE);
}

// A window of another program that the focus can go back to: not one that
// never takes it (click-through, no-activate and tool windows of overlays),
// not one out of sight (hidden, cloaked on another virtual desktop, of no
// size), not the shell. A minimised game qualifies: it is restored.
bool Win32Platform::canTakeFocusBack(HWND window) const {
    if (!window || !IsWindow(window) || window == GetShellWindow() || GetAncestor(window, GA_ROOT) != window) return false;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) return false;
    const LONG style = GetWindowLongA(window, GWL_EXSTYLE);
    if (style & (WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) return false;
    if (IsIconic(window)) return true;
    RECT area;
    return IsWindowVisible(window) && !cloaked(window) && GetWindowRect(window, &area) && !IsRectEmpty(&area);
}

void Win32Platform::giveFocusBack() {
    HWND target = canTakeFocusBack(previousForeground_) ? previousForeground_ : nullptr;
    // Else the first such window below ours, as when an active window hides.
    for (HWND below = GetWindow(main_, GW_HWNDNEXT); below && !target; below = GetWindow(below, GW_HWNDNEXT))
        if (canTakeFocusBack(below)) target = below;
    if (!target) return;
    // Asynchronously: a full-screen game can take seconds to come back, and
    // this thread must not wait for the game's.
    if (IsIconic(target)) ShowWindowAsync(target, SW_RESTORE);
    traced(SetForegroundWindow(target) != FALSE, "SetForegroundWindow");
}

// Notes the window of another program that has the focus, the one to give
// it back to; the system calls this on the window's thread.
void CALLBACK Win32Platform::foregroundChanged(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD) {
    if (!single || object != OBJID_WINDOW) return;
    single->notePreviousForeground(window);
    single->reportForeground(window);
}

void Win32Platform::notePreviousForeground(HWND window) {
    if (window != main_ && canTakeFocusBack(window)) previousForeground_ = window;
}

void Win32Platform::setWindowShown(bool shown) {
    if (!shown) {
        // Hidden while it has the focus, it would leave the next window to the system's choice.
        if (GetForegroundWindow() == main_) giveFocusBack();
        ShowWindow(main_, SW_HIDE);
        return;
    }
    ShowWindow(main_, SW_SHOWNOACTIVATE);
    // Painted whole before the screen shows it: no name stands in magenta for a moment.
    RedrawWindow(main_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Win32Platform::setTimer(int timer, int milliseconds) {
    traced(SetTimer(main_, kProgramTimers + static_cast<UINT_PTR>(timer), static_cast<UINT>(milliseconds), nullptr) != 0,
           "SetTimer");
}

void Win32Platform::keepWindowOnTop(bool on) {
    if (on)
        traced(SetTimer(main_, kOnTopTimer, kOnTopMilliseconds, nullptr) != 0, "SetTimer");
    else
        KillTimer(main_, kOnTopTimer);
}

// Back above a top-most window that covers the names, without activation;
// a window that keeps coming back above them is given way to.
void Win32Platform::bringBackOnTop() {
    RECT window, names;
    GetWindowRect(main_, &window);
    const int shape = GetWindowRgnBox(main_, &names);
    if (shape == ERROR || shape == NULLREGION)
        names = window;
    else
        OffsetRect(&names, window.left, window.top);
    const DWORD now = GetTickCount();
    for (HWND above = GetWindow(main_, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
        RECT theirs, common;
        if (!IsWindowVisible(above) || cloaked(above) || !GetWindowRect(above, &theirs) ||
            !IntersectRect(&common, &names, &theirs))
            continue;
        if (!coverRivals_.goAbove(reinterpret_cast<std::uintptr_t>(above), now)) continue;
        SetWindowPos(main_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        return;
    }
}

void Win32Platform::setWindowTitle(const std::string& title) {
    traced(SetWindowTextW(main_, toWide(title).c_str()) != FALSE, "SetWindowTextW", "title");
}

// The corner of the monitor the user was using: that of the window of
// another program that had the focus last, else the primary one.
POINT Win32Platform::userMonitorCorner() const {
    const HWND user = previousForeground_ && IsWindow(previousForeground_) ? previousForeground_ : nullptr;
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    const HMONITOR monitor = user ? MonitorFromWindow(user, MONITOR_DEFAULTTOPRIMARY) : nullptr;
    if (!monitor || !GetMonitorInfoA(monitor, &info)) return POINT{0, 0};
    return POINT{info.rcMonitor.left, info.rcMonitor.top};
}

void Win32Platform::setWindowLeft(int left) {
    RECT area;
    GetWindowRect(main_, &area);
    SetWindowPos(main_, nullptr, userMonitorCorner().x + clampCoordinate(scaled(left)), area.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    followWindowDpi();
}

void Win32Platform::setWindowTop(int top) {
    RECT area;
    GetWindowRect(main_, &area);
    SetWindowPos(main_, nullptr, area.left, userMonitorCorner().y + clampCoordinate(scaled(top)), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    followWindowDpi();
}

}  // namespace win32
}  // namespace platform
