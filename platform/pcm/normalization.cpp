/*
 * Turns a song's measured loudness into one gain in decibels; a missing or impossible measurement
 * gives 0 dB, the song's own level.
 */
#include "platform/pcm/normalization.h"

#include <algorithm>
#include <cmath>

namespace pcm {

bool plausible(const Loudness& measured) {
    return std::isfinite(measured.lufs) && std::isfinite(measured.peak) && measured.peak > 0 && measured.peak <= 1 &&
           measured.lufs <= 20.0 * std::log10(measured.peak) + kMostLoudnessOverPeakDb;
}

double normalizationDecibels(const std::optional<Loudness>& measured) {
    if (!measured || !plausible(*measured)) return 0.0;
    const double decibels = std::min(kTargetLufs - measured->lufs, kMostBoostDb);
    // For example, at −30 LUFS with peak 0.5 the target wants 14 dB and the boost limit cuts that
    // to 12, then the peak at −6.02 dBFS leaves only 5.02 dB.
    return std::min(decibels, kPeakCeilingDbfs - 20.0 * std::log10(measured->peak));
}

Gain normalizationGain(const std::optional<Loudness>& measured) {
    return gainOfDecibels(normalizationDecibels(measured));
}

}  // namespace pcm
