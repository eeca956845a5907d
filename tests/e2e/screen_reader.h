#pragma once
// Reads the screen back from inside Wine's desktop, every process's windows
// included, fast enough to follow it every few milliseconds (a picture
// through the run script takes a tenth of a second or more).
#include <windows.h>

#include <cstdint>

namespace e2e {

class ScreenReader {
public:
    // The screen's columns left of `width`, all its rows.
    explicit ScreenReader(int width);
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    struct Picture {
        std::uint64_t hash;  // of every pixel: two pictures alike or not
        int magenta;         // pixels of exactly 0xFF00FF
    };
    Picture read() const;

private:
    int width_, height_;
    HDC screen_ = nullptr, memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

}  // namespace e2e
