/*
 * Scales samples by a clamped whole percentage; at 100 it returns at once.
 */
#include "platform/pcm/volume.h"

#include <algorithm>

namespace pcm {

void scaleVolume(std::int16_t* samples, std::size_t count, int percent) {
    const int gain = std::clamp(percent, 0, 100);
    if (gain == 100) return;
    // Integer division truncates toward zero, so −3 at 50 % becomes −1.
    for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(samples[i] * gain / 100);
}

}  // namespace pcm
