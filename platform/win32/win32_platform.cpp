/*
 * Builds the main window and its child controls from a FormSpec, turns the controls' Win32
 * notifications into WindowEvents calls, and lets the rest of the program set text, position,
 * visibility and focus by ControlId. Window procedures are static, so they reach the single object
 * through instanceOf, which the constructor sets. The expected order is: construct (fonts, working
 * folder), then loadWindow (class, window, controls, events.created), then messageLoop. Controls
 * are found by their child identifier in controls_, and designOf maps a window handle back to its
 * ControlId and design, accepting only direct children of the main window. Key-downs go through
 * preTranslate before they are translated.
 */
#include "platform/win32/win32_platform.h"

#include <algorithm>

#include "platform/ansi_text.h"
#include "platform/key_codes.h"
#include "platform/win32/control_ids.h"

namespace platform {
namespace win32 {
namespace {

// Set in the constructor; any window procedure that runs before it would dereference null.
Win32Platform* instanceOf = nullptr;  // the program has one platform and one window

// A private message from the WM_APP range; its lParam carries the combo box's handle.
constexpr UINT kListItemSelected = WM_APP + 1;  // posted after CBN_SELENDOK
// MAX_PATH; a longer path is cut short by GetModuleFileNameA.
constexpr int kModulePathSize = 260;
// Outside the clamp range of moveControl, so never taken for a real position.
constexpr int kKeep = 0x7FFFFFFF;  // moveControl: leave this coordinate

// Null for a kind with no window of its own; createControl skips it.
const char* classNameOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button: return "BUTTON";
        case ControlKind::EditBox: return "EDIT";
        case ControlKind::Label:
        case ControlKind::SongLabel: return "STATIC";
        case ControlKind::ComboBox: return "COMBOBOX";
        case ControlKind::FileDialog: break;
    }
    return nullptr;
}

// Labels neither wrap nor treat & as a prefix; song labels centre one line vertically; combo boxes
// are pick-only lists with a scroll bar.
DWORD styleOf(const ControlSpec& design) {
    DWORD style = WS_CHILD | (design.visible ? WS_VISIBLE : 0) | (design.tabStop ? WS_TABSTOP : 0);
    if (design.border == Border::Flat) style |= WS_BORDER;
    switch (design.id.kind) {
        case ControlKind::Button: return style | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER;
        case ControlKind::EditBox: return style | ES_LEFT | ES_AUTOHSCROLL;
        case ControlKind::Label: return style | SS_LEFTNOWORDWRAP | SS_NOPREFIX;
        case ControlKind::SongLabel: return style | SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE;
        case ControlKind::ComboBox: return style | CBS_DROPDOWNLIST | WS_VSCROLL;
        case ControlKind::FileDialog: break;
    }
    return style;
}

// A control with no background is transparent, so it is painted after its siblings; colourControl
// pairs this with the null brush.
DWORD extendedStyleOf(const ControlSpec& design) {
    DWORD style = design.border == Border::Sunken ? WS_EX_CLIENTEDGE : 0;
    if (design.background == Colour::None) style |= WS_EX_TRANSPARENT;
    return style;
}

// GetKeyState reads the state as of the message being handled, not the live keyboard.
bool held(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

// A key is never its own modifier: Ctrl pressed alone gives 0, and Shift pressed while Ctrl is
// held gives kModifierCtrl only.
int modifierState(int key) {
    int state = 0;
    if (held(VK_CONTROL) && key != VK_CONTROL) state |= kModifierCtrl;
    if (held(VK_SHIFT) && key != VK_SHIFT) state |= kModifierShift;
    if (held(VK_MENU) && key != VK_MENU) state |= kModifierAlt;
    return state;
}

}  // namespace

Win32Platform::Win32Platform(HINSTANCE instance) : instance_(instance) {
    instanceOf = this;
    char path[kModulePathSize] = {};
    GetModuleFileNameA(nullptr, path, kModulePathSize);
    runDirectory_ = ansi::beforeLastBackslash(path);
    executableName_ = ansi::afterLastBackslash(path);
    // With the backslash, so that a drive's root folder is meant, not its current folder.
    SetCurrentDirectoryA((runDirectory_ + "\\").c_str());
    // 12-pixel characters, so that 快捷键10 fits its 48-pixel label.
    LOGFONTA face = {};
    // A negative height asks for the character height without internal leading.
    face.lfHeight = -12;
    face.lfWeight = FW_NORMAL;
    // The Simplified Chinese character set, so Chinese text in the ANSI code page is drawn.
    face.lfCharSet = GB2312_CHARSET;
    lstrcpyA(face.lfFaceName, "SimSun");
    font_ = CreateFontIndirectA(&face);
    // The default GUI font without smoothing: blended edges over the overlay
    // colour would stay behind as a pink fringe around the song names.
    LOGFONTA gui = {};
    // A copy of the stock GUI font's description, changed only in its quality.
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    gui.lfQuality = NONANTIALIASED_QUALITY;
    songFont_ = CreateFontIndirectA(&gui);
    // A stock brush, never deleted.
    whiteBrush_ = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

// The form and events are kept by pointer, so both must outlive the window.
void Win32Platform::loadWindow(const FormSpec& form, WindowEvents& events) {
    form_ = &form;
    events_ = &events;

    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Win32Platform::mainProcedure;
    windowClass.hInstance = instance_;
    // Both icons come from one resource, loaded at the system's large and small sizes.
    windowClass.hIcon = static_cast<HICON>(LoadImageA(instance_, form.iconResource.c_str(), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    windowClass.hIconSm = static_cast<HICON>(LoadImageA(instance_, form.iconResource.c_str(), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kMainWindowClass;
    RegisterClassExA(&windowClass);

    // Centred: a 1024-pixel screen and a 400-pixel form give left 312; a form larger than the
    // screen gives a negative offset.
    const int left = (GetSystemMetrics(SM_CXSCREEN) - form.width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - form.height) / 2;
    // Topmost, with no sizing frame or maximize box, so the window keeps the form's size.
    main_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_APPWINDOW, kMainWindowClass, form.title.c_str(),
                            WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, left, top, form.width,
                            form.height, nullptr, nullptr, instance_, nullptr);
    SendMessageA(main_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(windowClass.hIcon));
    SendMessageA(main_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(windowClass.hIconSm));
    // Controls are created in form order, which also sets the child windows' order before the tab
    // stops are moved.
    for (const ControlSpec& design : form.controls) createControl(design);
    // Tab follows the order of the child windows: the tab stops go last, in tab order.
    for (ControlId id : form.tabOrder)
        SetWindowPos(hwnd(id), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // After every control exists and before the window is shown, so the handler can set texts and
    // states before the first paint.
    events.created();
    SetWindowPos(main_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(main_);
}

void Win32Platform::createControl(const ControlSpec& design) {
    const char* className = classNameOf(design.id.kind);
    if (!className) return;  // the file dialog has no window of its own
    // A combo box's height includes its dropped-down list.
    const int height = design.dropDownHeight > 0 ? design.dropDownHeight : design.height;
    // The child ID; designOf reads it back with GetDlgCtrlID to find the ControlId.
    const int identifier = controlIdentifier(design.id);
    HWND control = CreateWindowExA(extendedStyleOf(design), className, design.text.c_str(), styleOf(design), design.left,
                                   design.top, design.width, height, main_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(identifier)), instance_, nullptr);
    HFONT font = design.id.kind == ControlKind::SongLabel ? songFont_ : font_;
    // FALSE: no redraw now, since nothing is shown yet.
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // EM_LIMITTEXT limits only what the user types, not text set with SetWindowText.
    if (design.typedTextLimit > 0) SendMessageA(control, EM_LIMITTEXT, static_cast<WPARAM>(design.typedTextLimit), 0);
    if (design.id.kind == ControlKind::Label) {
        // Labels turn the feedback message into their feedback event.
        labelClassProcedure_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Platform::labelProcedure)));
    }
    controls_[identifier] = control;
}

// GetMessageA gives 0 for WM_QUIT and -1 on error; both end the loop.
void Win32Platform::messageLoop() {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) dispatch(message);
}

void Win32Platform::dispatch(MSG& message) {
    // A consumed key is neither translated into WM_CHAR nor dispatched.
    if (preTranslate(message)) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

bool Win32Platform::preTranslate(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    ControlId id{};
    if (!events_ || !designOf(message.hwnd, id)) return false;
    const int key = deliveredKeyCode(static_cast<int>(message.wParam));
    // The window is no dialog and IsDialogMessage is not called, so Tab is handled here; Shift
    // moves backwards, and Ctrl or Alt leave it to the handler.
    if (key == VK_TAB && !held(VK_CONTROL) && !held(VK_MENU)) {
        HWND next = GetNextDlgTabItem(main_, message.hwnd, held(VK_SHIFT));
        if (next) SetFocus(next);
        return true;
    }
    // If messages were handled while keyDown ran, the count changes and the key is swallowed even
    // when the handler asked to pass it on.
    const unsigned long before = messagesProcessed_;
    const bool passOn = events_->keyDown(id, key, modifierState(key));
    return !passOn || messagesProcessed_ != before;
}

// Null for an unknown control; callers such as setDisabled pass that null straight to the Win32
// call.
HWND Win32Platform::hwnd(ControlId control) const {
    const auto found = controls_.find(controlIdentifier(control));
    return found == controls_.end() ? nullptr : found->second;
}

// Only direct children of the main window whose identifier maps back to a control of the form;
// anything else gives null.
const ControlSpec* Win32Platform::designOf(HWND control, ControlId& id) const {
    if (!control || GetParent(control) != main_) return nullptr;
    if (!controlFromIdentifier(GetDlgCtrlID(control), id)) return nullptr;
    return form_->find(id);
}

std::string Win32Platform::text(ControlId control) {
    HWND window = hwnd(control);
    if (!window) return {};
    const int length = GetWindowTextLengthA(window);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    // GetWindowTextLengthA can report more than is copied, so the text is cut to the count
    // actually copied.
    text.resize(static_cast<std::size_t>(GetWindowTextA(window, &text[0], length + 1)));
    return text;
}

void Win32Platform::setText(ControlId control, const std::string& text) {
    HWND window = hwnd(control);
    SetWindowTextA(window, text.c_str());
    if (control.kind == ControlKind::SongLabel && window) {
        // A label without a background of its own: repaint what lies behind it too.
        RECT area;
        GetWindowRect(window, &area);
        // From screen coordinates to the main window's client area; the rectangle is two points.
        MapWindowPoints(nullptr, main_, reinterpret_cast<POINT*>(&area), 2);
        // RDW_ALLCHILDREN also repaints the controls that overlap the area.
        RedrawWindow(main_, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

void Win32Platform::setDisabled(ControlId control, bool disabled) { EnableWindow(hwnd(control), !disabled); }

void Win32Platform::setVisible(ControlId control, bool visible) {
    ShowWindow(hwnd(control), visible ? SW_SHOW : SW_HIDE);
}

// Moves a control within the client area, keeping its size.
void Win32Platform::moveControl(ControlId control, int left, int top) {
    HWND window = hwnd(control);
    if (!window) return;
    RECT area;
    GetWindowRect(window, &area);
    MapWindowPoints(nullptr, main_, reinterpret_cast<POINT*>(&area), 2);
    // kKeep keeps the current coordinate, so setLeft and setTop move along one axis only.
    if (left == kKeep) left = area.left;
    if (top == kKeep) top = area.top;
    // Each coordinate is clamped to that range: 40000 becomes 32627.
    SetWindowPos(window, nullptr, std::clamp(left, -32627, 32627), std::clamp(top, -32627, 32627), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Platform::setLeft(ControlId control, int left) { moveControl(control, left, kKeep); }

void Win32Platform::setTop(ControlId control, int top) { moveControl(control, kKeep, top); }

void Win32Platform::setFocus(ControlId control) { SetFocus(hwnd(control)); }

bool Win32Platform::registerHotKey(WindowHandle window, int identifier, int modifiers, int keyCode) {
    return RegisterHotKey(reinterpret_cast<HWND>(window), identifier, static_cast<UINT>(modifiers),
                          static_cast<UINT>(keyCode)) != FALSE;
}

bool Win32Platform::unregisterHotKey(WindowHandle window, int identifier) {
    return UnregisterHotKey(reinterpret_cast<HWND>(window), identifier) != FALSE;
}

// Must follow window creation; the replaced procedure is kept so hookProcedure can pass every
// message on.
void Win32Platform::hookWindowProcedure(WindowHandle window, HotkeyHook& hook) {
    hotkeyHook_ = &hook;
    previousMainProcedure_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        reinterpret_cast<HWND>(window), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Platform::hookProcedure)));
}

// SendMessageA is synchronous: the feedback event has run when this returns. Only a label handles
// the message.
void Win32Platform::sendFeedback(ControlId target, int first, int second) {
    SendMessageA(hwnd(target), kFeedbackMessage, static_cast<WPARAM>(first), static_cast<LPARAM>(second));
}

LRESULT CALLBACK Win32Platform::hookProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32Platform& self = *instanceOf;
    // Hot keys are reported, then still passed on to the previous procedure.
    if (message == WM_HOTKEY && self.hotkeyHook_) self.hotkeyHook_->hotkeyMessage(static_cast<int>(wParam));
    return CallWindowProcA(self.previousMainProcedure_, window, message, wParam, lParam);
}

LRESULT CALLBACK Win32Platform::labelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32Platform& self = *instanceOf;
    ControlId id{};
    // Only the feedback message of a label of the form becomes an event; everything else goes to
    // the STATIC class's procedure.
    if (message == static_cast<UINT>(kFeedbackMessage) && self.designOf(window, id)) {
        self.events_->feedback(id, static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    }
    return CallWindowProcA(self.labelClassProcedure_, window, message, wParam, lParam);
}

LRESULT CALLBACK Win32Platform::mainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return instanceOf->handleMain(window, message, wParam, lParam);
}

// Returns the brush to paint with, or 0 for the default colours.
LRESULT Win32Platform::colourControl(HDC dc, HWND control, bool editing) {
    ControlId id{};
    const ControlSpec* design = designOf(control, id);
    if (!design) return 0;
    // Only red is set; any other text colour is left as the system's.
    if (design->textColour == Colour::Red) SetTextColor(dc, RGB(255, 0, 0));
    switch (design->background) {
        case Colour::None:
            SetBkMode(dc, TRANSPARENT);
            // The null brush paints nothing behind the text.
            return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        case Colour::White:
            if (!editing) return 0;  // a disabled box is greyed as usual
            SetBkColor(dc, RGB(255, 255, 255));
            return reinterpret_cast<LRESULT>(whiteBrush_);
        case Colour::ButtonFace:
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        default: return 0;
    }
}

LRESULT Win32Platform::handleMain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            ControlId id{};
            // Only notifications from controls of the form; with a handle that is not one of them,
            // designOf gives null and the message goes to DefWindowProcA.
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
            // The list's handle arrives in lParam, as posted above.
            if (events_ && designOf(reinterpret_cast<HWND>(lParam), id)) events_->listItemSelected(id);
            return 0;
        }
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC: {
            const LRESULT brush = colourControl(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam),
                                                message == WM_CTLCOLOREDIT);
            // 0 leaves the colours to DefWindowProcA.
            if (brush) return brush;
            break;
        }
        case WM_ERASEBKGND:
            // With no background brush set, DefWindowProcA erases with the class brush.
            if (background_) {
                RECT area;
                GetClientRect(window, &area);
                FillRect(reinterpret_cast<HDC>(wParam), &area, background_);
                return TRUE;
            }
            break;
        case WM_HELP: return TRUE;  // F1 opens no help
        // Closing the window ends messageLoop.
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace win32
}  // namespace platform
