/*
 * Lists the pixel runs a window region keeps: each row is scanned left to right, and a run opens
 * at the first kept pixel and closes at the next transparent one.
 */
#include "platform/image.h"

namespace platform {

std::vector<Run> keptRuns(const Image& image, std::uint32_t transparent) {
    std::vector<Run> runs;
    if (image.width <= 0 || image.height <= 0 ||
        image.bgr.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
        return runs;
    // The colour is 0x00BBGGRR, but pixels are stored blue first, so its bytes are compared
    // crosswise.
    const std::uint8_t red = transparent & 0xFF, green = (transparent >> 8) & 0xFF, blue = (transparent >> 16) & 0xFF;
    const std::uint8_t* p = image.bgr.data();
    for (int y = 0; y < image.height; ++y) {
        int start = -1;
        for (int x = 0; x < image.width; ++x, p += 3) {
            const bool kept = p[0] != blue || p[1] != green || p[2] != red;
            if (kept && start < 0) start = x;
            if (!kept && start >= 0) {
                runs.push_back({y, start, x});
                start = -1;
            }
        }
        // A run still open at the row's end closes at the width.
        if (start >= 0) runs.push_back({y, start, image.width});
    }
    return runs;
}

}  // namespace platform
