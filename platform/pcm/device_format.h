#pragma once
// Every song goes to the sound device in one format, 16-bit stereo at
// 44.1 kHz, so the device opened at start never has to be opened again for a
// song of another rate or channel count (that costs as much as the rest of a
// press together). Mono is doubled to both sides; another rate is resampled
// by linear interpolation, carried across the chunks of a stream.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/pcm/linear_resampler.h"

namespace pcm {

constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;

class ToDeviceFormat {
public:
    ToDeviceFormat(int rate, int channels);
    // Appends the frames of the interleaved `in` (a whole number of frames),
    // in the device's format, to `out`.
    void convert(const std::int16_t* in, std::size_t count, std::vector<std::int16_t>& out);

private:
    std::size_t channels_;
    LinearResampler resampler_;
};

}  // namespace pcm
