#pragma once
#include <cstddef>
#include <cstdint>

namespace pcm {

// Scales 16-bit samples to `percent` of their loudness (0 to 100).
void scaleVolume(std::int16_t* samples, std::size_t count, int percent);

}  // namespace pcm
