#pragma once
// A second output (the voice copy) runs on a clock of its own, which gains
// or loses against the device the user hears: 0.1 % is 0.6 s in ten minutes.
// Every chunk written to the first device goes to the second stretched or
// shrunk by a ratio within ±0.5 %, steered by how far the second's queue
// stands from the first's, so both copies stay together for hours and no
// buffer is ever dropped or repeated. At such ratios linear interpolation
// cannot be heard: it moves the pitch by less than a tenth of a semitone.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/pcm/linear_resampler.h"

namespace pcm {

class DriftFollower {
public:
    static constexpr double kLargestCorrection = 0.005;

    // The frames queued on each device just before a chunk is written.
    void observe(std::size_t mainQueued, std::size_t voiceQueued);
    // Appends the interleaved stereo `frames` of `in`, stretched by the
    // current ratio, to `out`; what falls between chunks is carried.
    void stretch(const std::int16_t* in, std::size_t frames, std::vector<std::int16_t>& out);
    // Appends the chunk played in about `keep` frames (at most as many as it
    // has), whatever the ratio, which this leaves as it was.
    void squeeze(const std::int16_t* in, std::size_t frames, std::size_t keep, std::vector<std::int16_t>& out);
    // Output frames per input frame, now.
    double ratio() const { return ratio_; }
    // Both devices start again together: in step, nothing carried.
    void reset();

private:
    double smoothed_ = 0;  // frames the voice queue stands ahead of the main one
    double integral_ = 0;
    double ratio_ = 1;
    LinearResampler resampler_;
};

}  // namespace pcm
