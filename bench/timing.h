/*
 * Reads the performance counter, turns tick counts into milliseconds and takes medians.
 */
#pragma once
// The performance counter, for the benchmarks.
#include <windows.h>

#include <algorithm>
#include <vector>

namespace bench {

inline LONGLONG now() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

inline double milliseconds(LONGLONG ticks) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // An even count takes the upper middle: {1, 2, 3, 4} gives 3; an empty list gives 0.
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace bench
