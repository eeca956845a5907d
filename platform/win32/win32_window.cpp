// Settings of the main window itself: background, frame, place, picture and shape.
#include "platform/win32/win32_platform.h"
#include "platform/win32/window_region.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {
namespace win32 {

void Win32Platform::setWindowBackground(std::uint32_t colour) {
    if (background_) DeleteObject(background_);
    background_ = CreateSolidBrush(colour);
    RedrawWindow(main_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Win32Platform::setWindowBorderless() {
    const LONG style = GetWindowLongA(main_, GWL_STYLE);
    SetWindowLongA(main_, GWL_STYLE, style & ~static_cast<LONG>(WS_DLGFRAME | WS_THICKFRAME | WS_CAPTION | WS_SYSMENU));
    const LONG extended = GetWindowLongA(main_, GWL_EXSTYLE);
    SetWindowLongA(main_, GWL_EXSTYLE,
                   extended & ~static_cast<LONG>(WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE));
    SetWindowPos(main_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Platform::setWindowMinimizeBox(bool present) {
    const LONG style = GetWindowLongA(main_, GWL_STYLE);
    SetWindowLongA(main_, GWL_STYLE, present ? style | WS_MINIMIZEBOX : style & ~static_cast<LONG>(WS_MINIMIZEBOX));
}

void Win32Platform::setWindowStateNormal() {
    if (IsWindowVisible(main_)) ShowWindow(main_, SW_SHOWNORMAL);
}

void Win32Platform::setWindowLeft(int left) {
    RECT area;
    GetWindowRect(main_, &area);
    SetWindowPos(main_, nullptr, std::clamp(left, -32627, 32627), area.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Platform::setWindowTop(int top) {
    RECT area;
    GetWindowRect(main_, &area);
    SetWindowPos(main_, nullptr, area.left, std::clamp(top, -32627, 32627), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Image Win32Platform::captureWindow() {
    Image picture;
    RECT area;
    if (!GetWindowRect(main_, &area)) return picture;
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return picture;
    HDC window = GetWindowDC(main_);
    HDC memory = CreateCompatibleDC(window);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, width, height, window, 0, 0, SRCCOPY)) {
            GdiFlush();
            const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
            picture.width = width;
            picture.height = height;
            picture.bgr.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
            for (int y = 0; y < height; ++y)
                std::memcpy(&picture.bgr[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3],
                            static_cast<const BYTE*>(bits) + static_cast<std::size_t>(y) * stride,
                            static_cast<std::size_t>(width) * 3);
        }
        SelectObject(memory, old);
    }
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(main_, window);
    return picture;
}

void Win32Platform::setWindowShape(const Image& picture, std::uint32_t transparent) {
    if (picture.width <= 0 || picture.height <= 0) return;
    // The colour as the screen, and so the picture, can hold it: on a display
    // of fewer than 24 bits magenta comes back rounded.
    HDC screen = GetDC(nullptr);
    const COLORREF held = GetNearestColor(screen, transparent);
    ReleaseDC(nullptr, screen);
    HRGN region = regionOfRuns(keptRuns(picture, held == CLR_INVALID ? transparent : held));
    if (!region) return;
    if (!SetWindowRgn(main_, region, TRUE)) DeleteObject(region);  // the system owns it once set
}

}  // namespace win32
}  // namespace platform
