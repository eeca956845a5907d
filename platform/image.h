#pragma once
// A picture of a window in memory, and the parts of it a window region keeps.
#include <cstdint>
#include <vector>

namespace platform {

// 24 bits a pixel, rows from the top, blue-green-red, no row padding.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgr;

    std::uint32_t pixel(int x, int y) const {  // as a Windows colour 0x00BBGGRR
        const std::uint8_t* p = &bgr[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(x)) * 3];
        return static_cast<std::uint32_t>(p[2]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[0]) << 16);
    }
};

// A rectangle one pixel high: the pixels left <= x < right of row y.
struct Run {
    int y, left, right;
    friend bool operator==(const Run& a, const Run& b) {
        return a.y == b.y && a.left == b.left && a.right == b.right;
    }
};

// Every maximal horizontal run of pixels whose colour is not `transparent`
// (0x00BBGGRR), row by row from the top. An image whose pixels do not fill
// its size gives nothing.
std::vector<Run> keptRuns(const Image& image, std::uint32_t transparent);

}  // namespace platform
