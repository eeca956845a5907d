/*
 * Makes each output frame by linear interpolation at a fractional input position, carrying the
 * position and the last input frame from one run() to the next so a chunk boundary adds no gap or
 * repeat.
 */
#include "platform/pcm/linear_resampler.h"

namespace pcm {

void LinearResampler::run(const std::int16_t* in, std::size_t frames, std::size_t channels,
                          std::vector<std::int16_t>& out) {
    // Frame 0 is the frame held from the chunk before, when there is one.
    const std::size_t shift = holding_ ? 1 : 0;
    const std::size_t available = frames + shift;
    if (available == 0) return;
    const std::size_t right = channels == 1 ? 0 : 1;
    const auto frame = [&](std::size_t at) { return at < shift ? held_ : in + (at - shift) * channels; };
    // Room for about available / step output frames, plus one: at step 1.0 and 100 frames, 101
    // frames.
    out.reserve(out.size() + 2 * static_cast<std::size_t>((std::uint64_t{available} << 32) / step_ + 1));
    constexpr std::uint64_t kFraction = kOne - 1;
    constexpr std::int64_t kHalf = std::int64_t{1} << 31;
    for (;;) {
        // Each output frame lies at or between input frames, which must be here.
        const auto at = static_cast<std::size_t>(position_ >> 32);
        const auto fraction = static_cast<std::int64_t>(position_ & kFraction);
        // A position exactly on an input frame needs only that frame; between two it needs the
        // next as well, so the loop stops before reading past the chunk.
        if (at >= available || (fraction && at + 1 >= available)) break;
        const std::int16_t* a = frame(at);
        const std::int16_t* b = fraction ? frame(at + 1) : a;
        const auto between = [&](std::size_t side) {
            return static_cast<std::int16_t>(a[side] + ((std::int64_t{b[side] - a[side]} * fraction + kHalf) >> 32));
        };
        out.push_back(between(0));
        out.push_back(between(right));
        position_ += step_;
    }
    const std::int16_t* last = frame(available - 1);
    held_[0] = last[0];
    held_[1] = last[right];
    // The last frame, now held, becomes frame 0 of the next run, so the position moves back by all
    // the frames before it.
    position_ -= static_cast<std::uint64_t>(available - 1) << 32;
    holding_ = true;
}

}  // namespace pcm
