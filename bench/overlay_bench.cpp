// Figures of the overlay's shaping: from a 349 x 604 picture to a window
// region through horizontal runs, against one rectangle per pixel.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/timing.h"
#include "platform/image.h"
#include "platform/win32/window_region.h"

namespace {

using bench::milliseconds;
using bench::now;
using platform::Image;

// Magenta with `lines` lines of letter-like strokes: 2-pixel strokes with 1-pixel gaps.
Image overlayPicture(int lines) {
    // Three bytes per pixel, in the order of `bgr`.
    Image image{349, 604, std::vector<std::uint8_t>(349 * 604 * 3)};
    for (int y = 0; y < 604; ++y)
        for (int x = 0; x < 349; ++x) {
            const int line = y / 20;
            // Each 20-row line inks rows 5 to 14 across columns 56 to 175; x % 3 == 2 leaves every
            // third column blank. With 604 rows, at most 30 lines fit.
            const bool ink = line < lines && y % 20 >= 5 && y % 20 < 15 && x >= 56 && x < 56 + 120 && x % 3 != 2;
            std::uint8_t* p = &image.bgr[static_cast<std::size_t>((y * 349 + x) * 3)];
            // Ink is (0, 0, 0xFF) in BGR, and every other pixel is 0xFF00FF, the colour the region
            // leaves out.
            p[0] = ink ? 0 : 0xFF;
            p[1] = 0;
            p[2] = 0xFF;
        }
    return image;
}

// `region` lives until the end of each round, so freeing it is not part of the recorded time.
template <typename Build>
double medianMilliseconds(int rounds, Build build) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const LONGLONG start = now();
        const auto region = build();
        times.push_back(milliseconds(now() - start));
    }
    return bench::median(times);
}

// The baseline ORs a 1 x 1 rectangle into the region for each pixel that is not 0xFF00FF, one
// CombineRgn per pixel.
platform::win32::ScopedGdiObject<HRGN> pixelByPixel(const Image& image) {
    platform::win32::ScopedGdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixel(x, y) != 0xFF00FF) {
                const platform::win32::ScopedGdiObject<HRGN> pixel(CreateRectRgn(x, y, x + 1, y + 1));
                CombineRgn(region.get(), region.get(), pixel.get(), RGN_OR);
            }
    return region;
}

}  // namespace

int main() {
    std::printf("region from a 349 x 604 picture (median of 50 builds, runs found and joined):\n");
    for (int lines : {1, 4, 13, 30}) {
        const Image picture = overlayPicture(lines);
        // Computed once outside the timing, only to report how many runs each picture yields.
        const auto runs = platform::keptRuns(picture, 0xFF00FF);
        const double byRuns =
            medianMilliseconds(50, [&] { return platform::win32::regionOfRuns(platform::keptRuns(picture, 0xFF00FF)); });
        std::printf("  %2d lines of text: %6zu runs, %.3f ms (%.3f us per run)\n", lines, runs.size(), byRuns,
                    1000.0 * byRuns / static_cast<double>(runs.size()));
    }
    const Image picture = overlayPicture(13);
    const double byRuns =
        medianMilliseconds(50, [&] { return platform::win32::regionOfRuns(platform::keptRuns(picture, 0xFF00FF)); });
    // Only three rounds, since this path runs one region operation per inked pixel.
    const double byPixels = medianMilliseconds(3, [&] { return pixelByPixel(picture); });
    std::printf("13 lines: by runs %.3f ms, one rectangle per pixel %.1f ms: %.0f times faster\n", byRuns, byPixels,
                byPixels / byRuns);
    return 0;
}
