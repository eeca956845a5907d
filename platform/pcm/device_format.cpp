#include "platform/pcm/device_format.h"

#include <algorithm>

namespace pcm {

ToDeviceFormat::ToDeviceFormat(int rate, int channels)
    : channels_(channels == 1 ? 1 : 2),
      step_(((static_cast<std::uint64_t>(std::max(1, rate)) << 32) + kDeviceRate / 2) /
            static_cast<std::uint64_t>(kDeviceRate)) {}

void ToDeviceFormat::convert(const std::int16_t* in, std::size_t count, std::vector<std::int16_t>& out) {
    const std::size_t frames = count / channels_;
    const auto side = [&](std::size_t frame, std::size_t channel) -> std::int32_t {
        // Frame 0 is the frame held from the chunk before, when there is one.
        if (holding_) {
            if (frame == 0) return held_[channel];
            --frame;
        }
        return in[frame * channels_ + (channels_ == 1 ? 0 : channel)];
    };
    const std::size_t available = frames + (holding_ ? 1 : 0);
    constexpr std::uint64_t kFraction = (std::uint64_t{1} << 32) - 1;
    for (;;) {
        // Each output frame lies at or between input frames, which must be here.
        const std::size_t at = static_cast<std::size_t>(position_ >> 32);
        const auto fraction = static_cast<std::int64_t>(position_ & kFraction);
        if (at >= available || (fraction && at + 1 >= available)) break;
        for (std::size_t channel = 0; channel < 2; ++channel) {
            const std::int32_t a = side(at, channel);
            const std::int32_t b = fraction ? side(at + 1, channel) : a;
            out.push_back(static_cast<std::int16_t>(a + (((b - a) * fraction + (std::int64_t{1} << 31)) >> 32)));
        }
        position_ += step_;
    }
    if (available == 0) return;
    // Hold the last frame for the next chunk, and count from it.
    for (std::size_t channel = 0; channel < 2; ++channel)
        held_[channel] = static_cast<std::int16_t>(side(available - 1, channel));
    position_ -= static_cast<std::uint64_t>(available - 1) << 32;
    holding_ = true;
}

}  // namespace pcm
