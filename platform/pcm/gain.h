#pragma once
// A factor on 16-bit samples, in steps of 1/65536: the voice volume, a
// song's loudness gain, or both at once. Applied as one multiplication per
// sample, rounded toward zero and held within the samples' range: nothing
// else changes the music.
#include <cstddef>
#include <cstdint>

namespace pcm {

using Gain = std::uint32_t;
constexpr Gain kUnity = 65536;

Gain gainOfPercent(int percent);  // 0 to 100; never louder
Gain gainOfDecibels(double decibels);
Gain times(Gain a, Gain b);
void applyGain(std::int16_t* samples, std::size_t count, Gain gain);

}  // namespace pcm
