#include "platform/win32/window_region.h"

#include <algorithm>

namespace platform {
namespace win32 {
namespace {

using Region = ScopedGdiObject<HRGN>;

// The region of runs [first, last), all of one band of rows.
Region bandRegion(const std::vector<Run>& runs, std::size_t first, std::size_t last, std::vector<char>& data) {
    const std::size_t count = last - first;
    data.resize(sizeof(RGNDATAHEADER) + sizeof(RECT) * count);
    auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
    auto* rects = reinterpret_cast<RECT*>(data.data() + sizeof(RGNDATAHEADER));
    RECT bounds{runs[first].left, runs[first].y, runs[first].right, runs[first].y + 1};
    for (std::size_t i = 0; i < count; ++i) {
        const Run& run = runs[first + i];
        rects[i] = RECT{run.left, run.y, run.right, run.y + 1};
        bounds.left = std::min<LONG>(bounds.left, run.left);
        bounds.right = std::max<LONG>(bounds.right, run.right);
        bounds.bottom = run.y + 1;
    }
    *header = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(count),
                            static_cast<DWORD>(count * sizeof(RECT)), bounds};
    return Region(
        ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<RGNDATA*>(data.data())));
}

}  // namespace

ScopedGdiObject<HRGN> regionOfRuns(const std::vector<Run>& runs) {
    // A region per row, then joined pairwise like a merge sort: each join
    // costs the size of its two halves, so the whole stays near linear even
    // where the system adds rectangles to a region one at a time.
    std::vector<Region> parts;
    std::vector<char> data;
    for (std::size_t first = 0; first < runs.size();) {
        std::size_t last = first;
        while (last < runs.size() && runs[last].y == runs[first].y) ++last;
        parts.push_back(bandRegion(runs, first, last, data));
        if (!parts.back()) return Region();
        first = last;
    }
    while (parts.size() > 1) {
        std::vector<Region> joined;
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
            if (CombineRgn(parts[i].get(), parts[i].get(), parts[i + 1].get(), RGN_OR) == ERROR) return Region();
            joined.push_back(std::move(parts[i]));
        }
        if (parts.size() % 2) joined.push_back(std::move(parts.back()));
        parts.swap(joined);
    }
    return parts.empty() ? Region(CreateRectRgn(0, 0, 0, 0)) : std::move(parts.front());
}

}  // namespace win32
}  // namespace platform
