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
    // `in` input frames for every `out` output frames; takes effect from the next frame.
    void setStep(std::uint64_t in, std::uint64_t out) { step_ = ((in << 32) + out / 2) / out; }
    // `ratio` output frames for every input frame; takes effect from the next frame.
    void setRatio(double ratio) { step_ = static_cast<std::uint64_t>(static_cast<double>(kOne) / ratio + 0.5); }
    // Appends the stereo frames that fall within `frames` interleaved frames
    // of `in` (1 or 2 channels; mono goes to both sides) to `out`.
    void run(const std::int16_t* in, std::size_t frames, std::size_t channels, std::vector<std::int16_t>& out);

private:
    static constexpr std::uint64_t kOne = std::uint64_t{1} << 32;
    std::uint64_t step_ = kOne;  // input frames per output frame, 32.32 fixed point
    std::uint64_t position_ = 0;  // of the next output frame, from the held frame on
    std::int16_t held_[2] = {0, 0};  // the last input frame of the chunk before
    bool holding_ = false;
};

}  // namespace pcm
