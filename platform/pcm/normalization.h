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

// In decibels; 0 without a measurement.
double normalizationDecibels(const std::optional<Loudness>& measured);
Gain normalizationGain(const std::optional<Loudness>& measured);

}  // namespace pcm
