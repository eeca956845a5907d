// Lines the window draws itself, in memory for a picture, and the shape made from one.
#include <cstring>

#include "platform/win32/ink.h"
#include "platform/win32/text_936.h"
#include "platform/win32/trace.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/window_region.h"

namespace platform {
namespace win32 {

void Win32Platform::drawLines(HDC dc, const std::vector<TextLine>& lines) {
    // As a static control of SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX draws its
    // text, clipped to its own rectangle: the same pixels as a song label's.
    constexpr UINT kFormat = DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
    for (const TextLine& line : lines) {
        RECT box{scaled(line.left), scaled(line.top), scaled(line.left + line.width), scaled(line.top + line.height)};
        COLORREF ink = 0;
        if (!inkOf(line.colour, ink)) ink = GetSysColor(COLOR_WINDOWTEXT);
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
        SelectObject(dc, songFont_.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ink);
        const std::wstring text = toWide(line.text);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, kFormat);
        RestoreDC(dc, saved);
    }
}

void Win32Platform::setWindowLines(const std::vector<TextLine>& lines) {
    if (lines.empty() && lines_.empty()) return;
    lines_ = lines;
    RedrawWindow(main_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

Image Win32Platform::drawLines(const std::vector<TextLine>& lines) {
    Image picture;
    RECT area;
    POINT client{0, 0};  // the client area's corner in the window rectangle
    if (!traced(GetWindowRect(main_, &area) != FALSE && ClientToScreen(main_, &client) != FALSE, "GetWindowRect"))
        return picture;
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return picture;
    const ScopedWindowDC window(main_);
    const ScopedMemoryDC memory(CreateCompatibleDC(window.get()));
    if (!traced(window.get() && memory, "CreateCompatibleDC")) return picture;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    const ScopedGdiObject<HBITMAP> bitmap(CreateDIBSection(window.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!traced(bitmap && bits, "CreateDIBSection")) return picture;
    const ScopedSelection selected(memory.get(), bitmap.get());
    const RECT whole{0, 0, width, height};
    FillRect(memory.get(), &whole, background_ ? background_.get() : GetSysColorBrush(COLOR_BTNFACE));
    SetViewportOrgEx(memory.get(), client.x - area.left, client.y - area.top, nullptr);
    drawLines(memory.get(), lines);
    GdiFlush();
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    picture.width = width;
    picture.height = height;
    picture.bgr.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int y = 0; y < height; ++y)
        std::memcpy(&picture.bgr[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3],
                    static_cast<const BYTE*>(bits) + static_cast<std::size_t>(y) * stride,
                    static_cast<std::size_t>(width) * 3);
    return picture;
}

bool Win32Platform::paintFace(HDC dc) {
    if (face_.pixels.empty()) return false;
    RECT area;
    POINT client{0, 0};
    if (!GetWindowRect(main_, &area) || !ClientToScreen(main_, &client)) return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = face_.width;
    info.bmiHeader.biHeight = -face_.height;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return traced(SetDIBitsToDevice(dc, area.left - client.x, area.top - client.y, static_cast<DWORD>(face_.width),
                                    static_cast<DWORD>(face_.height), 0, 0, 0, static_cast<UINT>(face_.height),
                                    face_.pixels.data(), &info, DIB_RGB_COLORS) != 0,
                  "SetDIBitsToDevice");
}

void Win32Platform::setWindowShape(const Image& picture, std::uint32_t transparent) {
    if (picture.width <= 0 || picture.height <= 0) return;
    // The colour as the screen, and so the picture, can hold it: on a display
    // of fewer than 24 bits magenta comes back rounded.
    const ScopedWindowDC screen(nullptr);
    const COLORREF held = GetNearestColor(screen.get(), transparent);
    ScopedGdiObject<HRGN> region(regionOfRuns(keptRuns(picture, held == CLR_INVALID ? transparent : held)));
    if (!traced(static_cast<bool>(region), "CombineRgn", "window shape")) return;
    // The picture becomes the window's background before the shape is set:
    // the names are painted with it, in one go, the moment the window shows,
    // not as each label gets round to painting itself over a magenta face.
    face_.width = picture.width;
    face_.height = picture.height;
    face_.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    for (std::size_t i = 0; i < face_.pixels.size(); ++i)
        face_.pixels[i] = static_cast<std::uint32_t>(picture.bgr[3 * i]) |
                          static_cast<std::uint32_t>(picture.bgr[3 * i + 1]) << 8 |
                          static_cast<std::uint32_t>(picture.bgr[3 * i + 2]) << 16;
    // The system owns the region once it is set.
    if (traced(SetWindowRgn(main_, region.get(), TRUE) != 0, "SetWindowRgn")) region.take();
}

void Win32Platform::clearWindowShape() {
    face_ = Face{};
    traced(SetWindowRgn(main_, nullptr, TRUE) != 0, "SetWindowRgn", "none");
}

}  // namespace win32
}  // namespace platform
