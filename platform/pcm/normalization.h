#pragma once
// 音量均衡: one gain per song that brings it to the target loudness, but
// never so far that its sample peak passes the ceiling, and never a boost
// above the limit; a song that could not be measured (too short, silent,
// not yet) keeps its own level.
#include <optional>

#include "platform/pcm/gain.h"

namespace pcm {

constexpr double kTargetLufs = -16.0;
constexpr double kPeakCeilingDbfs = -1.0;
constexpr double kMostBoostDb = 12.0;

struct Loudness {
    double lufs;
    double peak;  // the largest sample, 0 to 1
};

// Whether a loudness and a peak can come from one measurement: a peak above
// silence, and no more loudness than that peak can hold. No signal's power
// passes its peak's square, and the K-weighting raises none by more than its
// high shelf: a full-scale square wave high in the band, the loudest there
// is, measures +6.4 LUFS in stereo.
constexpr double kMostLoudnessOverPeakDb = 7.0;
bool plausible(const Loudness& measured);

// In decibels; 0 without a measurement, or with one no song can give.
double normalizationDecibels(const std::optional<Loudness>& measured);
Gain normalizationGain(const std::optional<Loudness>& measured);

}  // namespace pcm
