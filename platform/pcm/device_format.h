#pragma once
// Every song goes to the sound device in one format, 16-bit stereo at
// 44.1 kHz, so the device opened at start never has to be opened again for a
// song of another rate or channel count (that costs as much as the rest of a
// press together). Mono is doubled to both sides; another rate is resampled
// by linear interpolation, carried across the chunks of a stream.
#include <cstddef>
#include <cstdint>
#include <vector>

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
    std::uint64_t step_;       // input frames per output frame, 32.32 fixed point
    std::uint64_t position_ = 0;  // of the next output frame, from the held frame on
    std::int16_t held_[2] = {0, 0};  // the last input frame of the chunk before
    bool holding_ = false;
};

}  // namespace pcm
