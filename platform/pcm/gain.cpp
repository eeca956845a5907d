/*
 * Builds 16.16 fixed-point gains from a percent or decibels, multiplies two, and scales samples;
 * each gain built here is capped at 64 times unity.
 */
#include "platform/pcm/gain.h"

#include <algorithm>
#include <cmath>

namespace pcm {

// 50 % gives 32768, half of unity.
Gain gainOfPercent(int percent) { return static_cast<Gain>(std::clamp(percent, 0, 100)) * kUnity / 100; }

Gain gainOfDecibels(double decibels) {
    const double factor = std::pow(10.0, decibels / 20.0) * kUnity;
    return static_cast<Gain>(std::lround(std::clamp(factor, 0.0, 64.0 * kUnity)));
}

Gain times(Gain a, Gain b) {
    return static_cast<Gain>(std::min<std::uint64_t>(std::uint64_t{a} * b / kUnity, 64ull * kUnity));
}

void applyGain(std::int16_t* samples, std::size_t count, Gain gain) {
    if (gain == kUnity) return;
    for (std::size_t i = 0; i < count; ++i) {
        // The integer division truncates toward zero: -3 at half unity gives -1.
        const std::int64_t scaled = std::int64_t{samples[i]} * gain / std::int64_t{kUnity};
        samples[i] = static_cast<std::int16_t>(std::clamp<std::int64_t>(scaled, -32768, 32767));
    }
}

}  // namespace pcm
