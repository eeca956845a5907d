#include "platform/pcm/normalization.h"

#include <algorithm>
#include <cmath>

namespace pcm {

double normalizationDecibels(const std::optional<Loudness>& measured) {
    if (!measured || !std::isfinite(measured->lufs)) return 0.0;
    double decibels = std::min(kTargetLufs - measured->lufs, kMostBoostDb);
    if (measured->peak > 0) decibels = std::min(decibels, kPeakCeilingDbfs - 20.0 * std::log10(measured->peak));
    return decibels;
}

Gain normalizationGain(const std::optional<Loudness>& measured) {
    return gainOfDecibels(normalizationDecibels(measured));
}

}  // namespace pcm
