/*
 * Copies the screen's left columns into a 32-bit top-down memory bitmap and fingerprints it. The
 * constructor sets up the screen DC, a memory DC and the DIB section that read() fills by BitBlt
 * and then scans in place, and the destructor releases all three.
 */
#include "tests/e2e/screen_reader.h"

namespace e2e {

ScreenReader::ScreenReader(int width) : width_(width), height_(GetSystemMetrics(SM_CYSCREEN)) {
    screen_ = GetDC(nullptr);
    memory_ = CreateCompatibleDC(screen_);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    // A negative height makes the rows run top-down.
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    bitmap_ = CreateDIBSection(screen_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    SelectObject(memory_, bitmap_);
}

ScreenReader::~ScreenReader() {
    DeleteDC(memory_);
    DeleteObject(bitmap_);
    ReleaseDC(nullptr, screen_);
}

ScreenReader::Picture ScreenReader::read() const {
    BitBlt(memory_, 0, 0, width_, height_, screen_, 0, 0, SRCCOPY);
    // Makes sure the blit has written bits_ before they are read.
    GdiFlush();
    Picture picture{1469598103934665603ull, 0};  // FNV-1a
    const std::size_t pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    for (std::size_t i = 0; i < pixels; ++i) {
        // The mask drops the top byte, so only red, green and blue count.
        const std::uint32_t p = bits_[i] & 0xFFFFFF;
        picture.hash = (picture.hash ^ p) * 1099511628211ull;
        picture.magenta += p == 0xFF00FF;
    }
    return picture;
}

}  // namespace e2e
