#include "platform/pcm/drift_follower.h"

#include <algorithm>
#include <cmath>

namespace pcm {
namespace {

// Observed at every device period (about 10 ms). The queues' readings jump
// by whole periods, so the error is smoothed over about 0.3 s; the integral
// takes out a steady drift within a few seconds.
constexpr double kSmoothing = 0.03;
constexpr double kProportional = 1.5e-6;  // per frame of error
constexpr double kIntegral = 1e-8;        // per frame of error and observation

}  // namespace

void DriftFollower::observe(std::size_t mainQueued, std::size_t voiceQueued) {
    const double error = static_cast<double>(voiceQueued) - static_cast<double>(mainQueued);
    smoothed_ += (error - smoothed_) * kSmoothing;
    integral_ = std::clamp(integral_ + smoothed_ * kIntegral, -kLargestCorrection, kLargestCorrection);
    ratio_ = 1 - std::clamp(smoothed_ * kProportional + integral_, -kLargestCorrection, kLargestCorrection);
}

void DriftFollower::stretch(const std::int16_t* in, std::size_t frames, std::vector<std::int16_t>& out) {
    const auto side = [&](std::size_t frame, std::size_t channel) -> double {
        if (holding_) {
            if (frame == 0) return held_[channel];
            --frame;
        }
        return in[frame * 2 + channel];
    };
    const std::size_t available = frames + (holding_ ? 1 : 0);
    const double step = 1 / ratio_;
    for (;;) {
        const auto at = static_cast<std::size_t>(position_);
        const double fraction = position_ - static_cast<double>(at);
        if (at + 1 >= available) break;
        for (std::size_t channel = 0; channel < 2; ++channel) {
            const double a = side(at, channel), b = side(at + 1, channel);
            out.push_back(static_cast<std::int16_t>(std::lround(a + (b - a) * fraction)));
        }
        position_ += step;
    }
    if (available == 0) return;
    for (std::size_t channel = 0; channel < 2; ++channel)
        held_[channel] = static_cast<std::int16_t>(side(available - 1, channel));
    position_ -= static_cast<double>(available - 1);
    holding_ = true;
}

void DriftFollower::reset() { *this = DriftFollower(); }

}  // namespace pcm
