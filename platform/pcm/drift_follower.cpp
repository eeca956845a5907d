#include "platform/pcm/drift_follower.h"

#include <algorithm>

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
    resampler_.setRatio(ratio_);
    resampler_.run(in, frames, 2, out);
}

void DriftFollower::squeeze(const std::int16_t* in, std::size_t frames, std::size_t keep,
                            std::vector<std::int16_t>& out) {
    if (keep == 0 || keep >= frames) return stretch(in, frames, out);
    resampler_.setStep(frames, keep);
    resampler_.run(in, frames, 2, out);
}

void DriftFollower::reset() { *this = DriftFollower(); }

}  // namespace pcm
