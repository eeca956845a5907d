#pragma once
// Linear interpolation of a stream that comes in chunks: the last frame of
// each chunk is held for the next, so the output runs on across chunks as
// if the stream were one. Fixed point throughout: on a 32-bit x86 build a
// conversion from floating point per sample costs more than the rest.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pcm {

class LinearResampler {
public:
    static constexpr std::uint64_t kOne = std::uint64_t{1} << 32;

    // Input frames per output frame, 32.32 fixed point; takes effect from the next frame.
    void setStep(std::uint64_t step) { step_ = step; }
    // Appends the stereo frames that fall within `frames` interleaved frames
    // of `in` (1 or 2 channels; mono goes to both sides) to `out`.
    void run(const std::int16_t* in, std::size_t frames, std::size_t channels, std::vector<std::int16_t>& out);

private:
    std::uint64_t step_ = kOne;
    std::uint64_t position_ = 0;  // of the next output frame, from the held frame on
    std::int16_t held_[2] = {0, 0};  // the last input frame of the chunk before
    bool holding_ = false;
};

}  // namespace pcm
