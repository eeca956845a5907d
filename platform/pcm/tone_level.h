#pragma once
// A tone to find and how strongly a recording holds it: what 测试语音 plays
// into the voice output and looks for on every input device.
#include <cstdint>
#include <vector>

namespace pcm {

// Interleaved stereo frames at the device's rate: a sine at a quarter of full
// scale, faded in and out.
std::vector<std::int16_t> toneSamples(int hertz, int milliseconds);
// The loudest amplitude (of 32768) of that frequency in any 50 ms of the
// interleaved stereo recording (its left side), whatever else sounds with it.
double toneLevel(const std::vector<std::int16_t>& recording, int hertz);

}  // namespace pcm
