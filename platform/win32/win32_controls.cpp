// The controls: standard child windows built from the form, their texts,
// states and places, their colours, and the drop-down list.
#include <windows.h>
#include <imm.h>

#include "platform/coordinates.h"
#include "platform/win32/ink.h"
#include "platform/win32/control_ids.h"
#include "platform/win32/text_936.h"
#include "platform/win32/trace.h"
#include "platform/win32/win32_platform.h"

namespace platform {
namespace win32 {
namespace {

// setLeft and setTop pass this for the coordinate they leave alone, so moveControl keeps that
// coordinate from places_ instead of taking it as a position.
constexpr int kKeep = 0x7FFFFFFF;  // moveControl: leave this coordinate

// The file dialog maps to nullptr, which createControl takes as "make no window for this control".
const wchar_t* classNameOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button: return L"BUTTON";
        case ControlKind::EditBox: return L"EDIT";
        case ControlKind::Label:
        case ControlKind::SongLabel: return L"STATIC";
        case ControlKind::ComboBox: return L"COMBOBOX";
        case ControlKind::FileDialog: break;
    }
    return nullptr;
}

// A spec's border picks one style: Flat adds WS_BORDER here, while Sunken adds WS_EX_CLIENTEDGE in
// extendedStyleOf. CBS_DROPDOWNLIST makes the combo box pick-only, with no typing.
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

// A Colour::None background adds WS_EX_TRANSPARENT, and colourControl hands such a control the
// null brush, so what lies behind it shows through.
DWORD extendedStyleOf(const ControlSpec& design) {
    DWORD style = design.border == Border::Sunken ? WS_EX_CLIENTEDGE : 0;
    if (design.background == Colour::None) style |= WS_EX_TRANSPARENT;
    return style;
}

}  // namespace

// A control's rectangle in the main window's client area.
RECT Win32Platform::placeOf(HWND control) const {
    // GetWindowRect gives screen coordinates. Mapping from the desktop (nullptr) converts both
    // corners, read as two POINTs, into main_'s client coordinates, which repaint then
    // invalidates.
    RECT area;
    GetWindowRect(control, &area);
    MapWindowPoints(nullptr, main_, reinterpret_cast<POINT*>(&area), 2);
    return area;
}

void Win32Platform::createControl(const ControlSpec& design) {
    const wchar_t* className = classNameOf(design.id.kind);
    if (!className) return;  // the file dialog has no window of its own
    // A combo box's window height includes its dropped list, so a positive dropDownHeight replaces
    // height; takeDpi follows the same rule when it resizes.
    const int height = design.dropDownHeight > 0 ? design.dropDownHeight : design.height;
    // One identifier serves as the child-window ID and as the key of controls_, places_ and the
    // colour maps; designOf turns it back into a ControlId through GetDlgCtrlID.
    const int identifier = controlIdentifier(design.id);
    HWND control = CreateWindowExW(extendedStyleOf(design), className, toWide(design.text).c_str(), styleOf(design),
                                   scaled(design.left), scaled(design.top), scaled(design.width), scaled(height), main_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(identifier)), instance_, nullptr);
    // On failure nothing is recorded, so hwnd later returns nullptr for this control.
    if (!traced(control != nullptr, "CreateWindowExW", fromWide(className))) return;
    HFONT font = design.id.kind == ControlKind::SongLabel ? songFont_.get() : font_.get();
    // WM_SETFONT does not take ownership of the font, so songFont_ and font_ must outlive the
    // control; takeDpi keeps the old fonts until they are replaced.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (design.typedTextLimit > 0) SendMessageW(control, EM_LIMITTEXT, static_cast<WPARAM>(design.typedTextLimit), 0);
    // Each label is a fresh STATIC window, so the procedure it replaces is the class's own, and
    // one field can hold it for every label.
    if (design.id.kind == ControlKind::Label) {
        // Labels turn the feedback message into their feedback event.
        labelClassProcedure_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Platform::labelProcedure)));
    }
    controls_[identifier] = control;
    // The place is kept in unscaled form units, not pixels, so moveControl and takeDpi can scale
    // it afresh for the current DPI.
    places_[identifier] = POINT{design.left, design.top};
}

HWND Win32Platform::hwnd(ControlId control) const {
    const auto found = controls_.find(controlIdentifier(control));
    return found == controls_.end() ? nullptr : found->second;
}

const ControlSpec* Win32Platform::designOf(HWND control, ControlId& id) const {
    // Only direct children of main_ are looked up; any other window, and any ID
    // controlFromIdentifier rejects, gives nullptr.
    if (!control || GetParent(control) != main_) return nullptr;
    if (!controlFromIdentifier(GetDlgCtrlID(control), id)) return nullptr;
    return form_->find(id);
}

std::string Win32Platform::text(ControlId control) {
    HWND window = hwnd(control);
    if (!window) return {};
    const int length = GetWindowTextLengthW(window);
    // There is room for the terminator, and the string is then cut to the count actually copied.
    // For example, "abc" gives a length of 3, a buffer of 4, 3 characters copied and a 3-character
    // result.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, &text[0], length + 1)));
    return fromWideKeepingAll(text);
}

void Win32Platform::setText(ControlId control, const std::string& text) {
    HWND window = hwnd(control);
    // Every kind except the song label gets its text set directly. A song label's text change is
    // hidden with redraw switched off, then shown by repaint.
    if (control.kind != ControlKind::SongLabel) {
        SetWindowTextW(window, toWide(text).c_str());
        return;
    }
    // A label without a background of its own: what lies behind it is
    // repainted too, with it, once the handler is done; a static control
    // would otherwise paint itself at once, over the old text, for each line.
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    SetWindowTextW(window, toWide(text).c_str());
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    repaint(control);
}

void Win32Platform::setDisabled(ControlId control, bool disabled) { EnableWindow(hwnd(control), !disabled); }

void Win32Platform::setVisible(ControlId control, bool visible) {
    ShowWindow(hwnd(control), visible ? SW_SHOW : SW_HIDE);
}

// Moves a control within the client area, keeping its size.
void Win32Platform::moveControl(ControlId control, int left, int top) {
    HWND window = hwnd(control);
    if (!window) return;
    // The entry exists whenever the window does, because createControl records both, so operator[]
    // never adds a zero place here.
    POINT& place = places_[controlIdentifier(control)];
    if (left != kKeep) place.x = left;
    if (top != kKeep) place.y = top;
    // With SWP_NOSIZE the zero width and height are ignored, so the control keeps its size.
    SetWindowPos(window, nullptr, clampCoordinate(scaled(place.x)), clampCoordinate(scaled(place.y)), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Platform::setLeft(ControlId control, int left) { moveControl(control, left, kKeep); }

void Win32Platform::setTop(ControlId control, int top) { moveControl(control, kKeep, top); }

void Win32Platform::setFocus(ControlId control) { SetFocus(hwnd(control)); }

void Win32Platform::turnOffInputMethod(ControlId control) {
    // Detaching the input context turns off input-method composition for this box.
    if (const HWND box = hwnd(control)) ImmAssociateContext(box, nullptr);
}

void Win32Platform::setTextColour(ControlId control, Colour colour) {
    // An override takes precedence over the form's colour in colourControl, and nothing in this
    // file removes it.
    textColours_[controlIdentifier(control)] = colour;
    repaint(control);
}

void Win32Platform::setBackgroundColour(ControlId control, Colour colour) {
    backgrounds_[controlIdentifier(control)] = colour;
    repaint(control);
}

// A control drawn again; one without a background of its own with what lies behind it.
void Win32Platform::repaint(ControlId control) {
    HWND window = hwnd(control);
    if (!window) return;
    const RECT area = placeOf(window);
    // The rectangle is invalidated on the main window with RDW_ERASE and RDW_ALLCHILDREN, so the
    // background under a transparent control is redrawn before the control paints over it.
    RedrawWindow(main_, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// A zero result sets no colour and leaves the handling to the caller. The editing flag is false
// for a disabled box.
LRESULT Win32Platform::colourControl(HDC dc, HWND control, bool editing) {
    ControlId id{};
    const ControlSpec* design = designOf(control, id);
    if (!design) return 0;
    // The override wins when there is one. For example, if the form says White and
    // setBackgroundColour stored Green, the result is Green.
    const auto changed = [&](const std::map<int, Colour>& colours, Colour form) {
        const auto found = colours.find(controlIdentifier(id));
        return found == colours.end() ? form : found->second;
    };
    COLORREF ink = 0;
    // If inkOf gives no ink, the DC's text colour is left as it was.
    if (inkOf(changed(textColours_, design->textColour), ink)) SetTextColor(dc, ink);
    switch (changed(backgrounds_, design->background)) {
        case Colour::None:
            SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        case Colour::White:
            if (!editing) return 0;  // a disabled box is greyed as usual
            SetBkColor(dc, RGB(255, 255, 255));
            return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        case Colour::ButtonFace:
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        case Colour::Green:
            // The green brush is made once, on first use, and kept in greenBrush_. Stock and
            // system-colour brushes are returned without being created.
            if (!greenBrush_) greenBrush_.reset(CreateSolidBrush(RGB(0, 255, 0)));
            SetBkColor(dc, RGB(0, 255, 0));
            return reinterpret_cast<LRESULT>(greenBrush_.get());
        default: return 0;
    }
}

int Win32Platform::listCount(ControlId list) {
    return static_cast<int>(SendMessageW(hwnd(list), CB_GETCOUNT, 0, 0));
}

void Win32Platform::listSelect(ControlId list, int index) {
    SendMessageW(hwnd(list), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::string Win32Platform::listItem(ControlId list, int index) {
    // An index outside the list gives CB_ERR, and so an empty string.
    const LRESULT length = SendMessageW(hwnd(list), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR) return {};
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(hwnd(list), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return fromWideKeepingAll(text.data());
}

void Win32Platform::listAdd(ControlId list, const std::string& text) {
    // CB_ERR and CB_ERRSPACE are both negative. Without CBS_SORT, the item is appended at the end.
    if (SendMessageW(hwnd(list), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(text).c_str())) < 0)
        traceFailure("CB_ADDSTRING", GetLastError(), text);
}

void Win32Platform::listClear(ControlId list) { SendMessageW(hwnd(list), CB_RESETCONTENT, 0, 0); }

void Win32Platform::listSelectPrefix(ControlId list, const std::string& prefix) {
    // A start of -1 searches the whole list from the top and selects the first item that begins
    // with the prefix. If nothing matches, the current selection is left unchanged.
    SendMessageW(hwnd(list), CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(toWide(prefix).c_str()));
}

}  // namespace win32
}  // namespace platform
