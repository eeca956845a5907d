/*
 * Cuts the song's frames out of decoded chunks by counting frames seen and frames passed across
 * calls, so the skip and the length can straddle chunk boundaries.
 */
#include "platform/pcm/song_window.h"

#include <algorithm>

namespace pcm {

SongWindow::SongWindow(long skip, long long length, int channels)
    : skip_(std::max(0L, skip)), length_(length), channels_(static_cast<std::size_t>(std::max(1, channels))) {}

void SongWindow::pass(const std::int16_t* in, std::size_t count, std::vector<std::int16_t>& out) {
    const auto frames = static_cast<long long>(count / channels_);
    // For example, with skip 1000, 600 frames seen and a chunk of 1152, frames from 400 on are
    // kept.
    const long long first = std::clamp(skip_ - seen_, 0LL, frames);  // the first frame in the song
    long long last = frames;
    if (length_ >= 0) last = std::clamp(first + (length_ - passed_), first, frames);
    seen_ += frames;
    passed_ += last - first;
    out.insert(out.end(), in + first * static_cast<long long>(channels_), in + last * static_cast<long long>(channels_));
}

}  // namespace pcm
