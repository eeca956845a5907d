/*
 * Judges a device stalled when its played frames (written minus still queued) stop changing, while
 * it still holds some, for longer than the limit.
 */
#include "platform/pcm/stall_watch.h"

namespace pcm {

void StallWatch::started(std::uint32_t now) { startedAt_ = lastProgress_ = now; }

bool StallWatch::stalled(std::uint64_t written, std::uint64_t queued, std::uint32_t now) {
    const std::uint64_t played = written - queued;
    if (played != lastPlayed_ || queued == 0) {
        lastProgress_ = now;
        reached_ |= played > 0;
    }
    lastPlayed_ = played;
    if (now - lastProgress_ <= kLimitMilliseconds) return false;
    // The song counts as heard only if progress went on at least 250 ms past the start.
    reached_ = lastProgress_ - startedAt_ >= kHeardMilliseconds;
    return true;
}

}  // namespace pcm
