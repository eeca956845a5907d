/*
 * Measures loudness as samples stream in: each sample runs through its channel's shelf and then
 * its high pass, the weighted squares add up into 100 ms sub-blocks, and every four consecutive
 * sub-blocks give one block's mean square. integrated() gates those blocks twice and turns the
 * mean of the survivors into LUFS. The peak is taken from the raw samples, before any filtering.
 */
#include "platform/pcm/loudness_meter.h"

#include <algorithm>
#include <cmath>

namespace pcm {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kAbsoluteGate = -70.0;  // LUFS
constexpr double kRelativeGate = -10.0;  // LU
constexpr std::size_t kSubBlocksPerBlock = 4;

// A mean square of 0.01 gives -0.691 - 20 = -20.691 LUFS.
double lufs(double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare); }

// The two stages of the K-weighting, from their analogue prototypes by the
// bilinear transform at this rate: at 48 kHz they are the standard's
// coefficients, at any other rate the same curve.
void kWeighting(int rate, double (&shelf)[5], double (&highPass)[5]) {
    {
        const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
        const double k = std::tan(kPi * f0 / rate);
        const double vh = std::pow(10.0, gain / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        // Stored as b0, b1, b2, a1, a2 with a0 divided out, the order Biquad::run() reads them in.
        shelf[0] = (vh + vb * k / q + k * k) / a0;
        shelf[1] = 2.0 * (k * k - vh) / a0;
        shelf[2] = (vh - vb * k / q + k * k) / a0;
        shelf[3] = 2.0 * (k * k - 1.0) / a0;
        shelf[4] = (1.0 - k / q + k * k) / a0;
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(kPi * f0 / rate);
        const double a0 = 1.0 + k / q + k * k;
        // The numerator 1, -2, 1 sums to zero, a double zero at DC, so a constant offset
        // contributes no energy.
        highPass[0] = 1.0;
        highPass[1] = -2.0;
        highPass[2] = 1.0;
        highPass[3] = 2.0 * (k * k - 1.0) / a0;
        highPass[4] = (1.0 - k / q + k * k) / a0;
    }
}

}  // namespace

LoudnessMeter::LoudnessMeter(int rate, int channels)
    : channels_(channels < 1 ? 1 : channels),
      channelWeight_(channels == 1 ? 2.0 : 1.0),
      subBlockFrames_(static_cast<std::size_t>(rate > 10 ? rate / 10 : 1)) {
    double shelf[5], highPass[5];
    // A rate of zero or below has its filter made for 44100 Hz.
    kWeighting(rate > 0 ? rate : 44100, shelf, highPass);
    for (int c = 0; c < channels_; ++c) {
        shelf_.push_back({shelf[0], shelf[1], shelf[2], shelf[3], shelf[4]});
        highPass_.push_back({highPass[0], highPass[1], highPass[2], highPass[3], highPass[4]});
    }
}

void LoudnessMeter::add(const std::int16_t* samples, std::size_t count) {
    const auto channels = static_cast<std::size_t>(channels_);
    // A trailing partial frame is skipped: with two channels and a count of 5, only four samples
    // are read.
    for (std::size_t i = 0; i + channels <= count; i += channels) {
        for (std::size_t c = 0; c < channels; ++c) {
            const double x = samples[i + c] / 32768.0;
            peak_ = std::max(peak_, std::fabs(x));
            const double y = highPass_[c].run(shelf_[c].run(x));
            // The channels' weighted squares add into one energy, so a stereo frame counts both
            // sides and a mono one counts twice.
            energy_ += channelWeight_ * y * y;
        }
        if (++frames_ < subBlockFrames_) continue;
        subBlocks_.push_back(energy_);
        if (subBlocks_.size() > kSubBlocksPerBlock) subBlocks_.erase(subBlocks_.begin());
        // No block is made until four sub-blocks exist; after that each new sub-block closes a 400
        // ms block that shares 300 ms with the one before. At 48000 Hz the divisor is 4 × 4800 =
        // 19200 frames.
        if (subBlocks_.size() == kSubBlocksPerBlock) {
            double block = 0;
            for (double e : subBlocks_) block += e;
            blocks_.push_back(block / static_cast<double>(kSubBlocksPerBlock * subBlockFrames_));
        }
        frames_ = 0;
        energy_ = 0;
    }
}

std::optional<double> LoudnessMeter::integrated() const {
    // The mean square of the blocks louder than `gate` (LUFS), and how many there were.
    const auto above = [&](double gate, std::size_t& count) {
        double sum = 0;
        count = 0;
        for (double block : blocks_)
            if (block > 0 && lufs(block) > gate) {
                sum += block;
                ++count;
            }
        return count ? sum / static_cast<double>(count) : 0.0;
    };
    std::size_t count = 0;
    // The gates average mean squares, not LUFS values: if the blocks above -70 LUFS average -20
    // LUFS, the second pass keeps those above -30 LUFS.
    const double ungated = above(kAbsoluteGate, count);
    // No block above -70 LUFS means a silent song or one shorter than 400 ms.
    if (count == 0) return std::nullopt;
    const double gated = above(lufs(ungated) + kRelativeGate, count);
    if (count == 0) return std::nullopt;
    return lufs(gated);
}

}  // namespace pcm
