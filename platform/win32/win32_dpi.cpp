// The window's DPI: read from the window itself where the system can say,
// and the whole form scaled again when it changes, as when the window moves
// onto a monitor of another DPI. The system stretches nothing: the text
// stays crisp, and the overlay's names keep clean edges against its magenta.
#include "platform/coordinates.h"
#include "platform/win32/control_ids.h"
#include "platform/win32/system_library.h"
#include "platform/win32/win32_platform.h"

namespace platform {
namespace win32 {

int Win32Platform::windowDpi() const {
    // Windows 10 1607 on; before it, the window keeps the screen's DPI
    // (Windows 8.1 still tells of a new one, by WM_DPICHANGED).
    using GetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto get = systemFunction<GetDpiForWindow>("user32.dll", "GetDpiForWindow");
    const UINT dpi = get && main_ ? get(main_) : 0;
    return dpi ? usableDpi(static_cast<int>(dpi)) : dpi_;
}

void Win32Platform::followWindowDpi() {
    const int dpi = windowDpi();
    if (dpi != dpi_) takeDpi(dpi, nullptr);
}

void Win32Platform::takeDpi(int dpi, const RECT* suggested) {
    if (dpi == dpi_ || !main_ || !form_) return;
    dpi_ = dpi;
    // The controls let go of the old fonts before they are deleted.
    const ScopedGdiObject<HFONT> oldFont(font_.take()), oldSongFont(songFont_.take());
    makeFonts();
    for (const ControlSpec& design : form_->controls) {
        const auto made = controls_.find(controlIdentifier(design.id));
        if (made == controls_.end()) continue;
        const POINT place = places_[made->first];
        const int height = design.dropDownHeight > 0 ? design.dropDownHeight : design.height;
        SetWindowPos(made->second, nullptr, clampCoordinate(scaled(place.x)), clampCoordinate(scaled(place.y)),
                     scaled(design.width), scaled(height), SWP_NOZORDER | SWP_NOACTIVATE);
        const HFONT font = design.id.kind == ControlKind::SongLabel ? songFont_.get() : font_.get();
        SendMessageW(made->second, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    // Where the system suggests (it keeps the window under the pointer that
    // drags it), else where it stands, at the form's size for the new DPI.
    RECT area;
    if (!suggested && GetWindowRect(main_, &area)) suggested = &area;
    if (suggested)
        SetWindowPos(main_, nullptr, suggested->left, suggested->top, scaled(form_->width), scaled(form_->height),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(main_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    if (!events_ || tellingDpi_) return;  // the program re-places its window: no second round from that move
    tellingDpi_ = true;
    events_->dpiChanged();
    tellingDpi_ = false;
}

}  // namespace win32
}  // namespace platform
