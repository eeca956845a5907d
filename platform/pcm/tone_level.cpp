/*
 * Makes a test tone and measures its strength in a recording with the Goertzel recurrence, over
 * half-overlapping 50 ms blocks, keeping the strongest.
 */
#include "platform/pcm/tone_level.h"

#include <algorithm>
#include <cmath>

#include "platform/pcm/device_format.h"

namespace pcm {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kBlock = kDeviceRate / 20;  // 50 ms
constexpr int kFade = kDeviceRate / 100;  // 10 ms

}  // namespace

std::vector<std::int16_t> toneSamples(int hertz, int milliseconds) {
    const int frames = kDeviceRate * milliseconds / 1000;
    std::vector<std::int16_t> out;
    out.reserve(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        // The tone's loudness rises linearly over its first 10 ms and falls over its last 10 ms;
        // the first and last frames are silent.
        const double ramp = std::min(1.0, std::min(i, frames - 1 - i) / static_cast<double>(kFade));
        const auto sample =
            static_cast<std::int16_t>(std::lround(8192 * ramp * std::sin(2 * kPi * hertz * i / kDeviceRate)));
        out.push_back(sample);
        out.push_back(sample);
    }
    return out;
}

double toneLevel(const std::vector<std::int16_t>& recording, int hertz) {
    // This is the recurrence's coefficient, twice the cosine of the tone's phase step per frame.
    const double coefficient = 2 * std::cos(2 * kPi * hertz / kDeviceRate);
    const std::size_t frames = recording.size() / 2;
    double loudest = 0;
    // Blocks step by half their length, so any tone of 75 ms or more fills at least one block
    // wherever it starts; a recording under 50 ms yields 0.
    for (std::size_t start = 0; start + kBlock <= frames; start += kBlock / 2) {
        double s1 = 0, s2 = 0;
        for (std::size_t i = start; i < start + kBlock; ++i) {
            const double s = recording[2 * i] + coefficient * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        // This is the squared magnitude at the tone's frequency, kept from going below 0 by
        // rounding; twice its root over the block length gives the amplitude, about 8192 for a
        // clean tone from toneSamples.
        const double power = std::max(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2);
        loudest = std::max(loudest, 2 * std::sqrt(power) / kBlock);
    }
    return loudest;
}

}  // namespace pcm
