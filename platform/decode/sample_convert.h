#pragma once
// Samples of any width and kind as the 16 bits the player and the meter take.
#include <cstdint>

namespace decode {

// A signed integer sample of `bits` bits (1 to 32), its top 16 bits kept.
inline std::int16_t fromSigned(std::int32_t sample, int bits) {
    if (bits > 16) return static_cast<std::int16_t>(sample >> (bits - 16));
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(sample) << (16 - bits));
}

// A float sample, full scale at ±1; beyond it clipped, NaN silent.
inline std::int16_t fromFloat(double sample) {
    if (!(sample == sample)) return 0;
    const double scaled = sample * 32768.0;
    if (scaled >= 32767.0) return 32767;
    if (scaled <= -32768.0) return -32768;
    return static_cast<std::int16_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
}

}  // namespace decode
