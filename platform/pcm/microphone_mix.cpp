#include "platform/pcm/microphone_mix.h"

#include <algorithm>

namespace pcm {
namespace {

const Gain kLowered = gainOfDecibels(-12);

std::int16_t saturated(int value) { return static_cast<std::int16_t>(std::clamp(value, -32768, 32767)); }

}  // namespace

void MicrophoneMix::captured(const std::int16_t* samples, std::size_t frames) {
    // Steered by how far the queue stands from its set point, as the voice
    // copy of a song is by how far it stands from the user's device.
    follower_.observe(kMicrophoneSetPoint, microphoneQueued());
    stretched_.clear();
    follower_.stretch(samples, frames, stretched_);
    microphone_.insert(microphone_.end(), stretched_.begin(), stretched_.end());
    if (microphoneQueued() >= kMicrophoneSetPoint) filling_ = false;
}

void MicrophoneMix::song(const std::int16_t* samples, std::size_t frames) {
    song_.insert(song_.end(), samples, samples + frames * 2);
}

void MicrophoneMix::mix(std::size_t frames, std::vector<std::int16_t>& out) {
    const bool songPlays = !song_.empty();
    const Gain micGain = !songPlays || whileSong_ == MicWhileSong::Normal ? kUnity
                         : whileSong_ == MicWhileSong::Lower             ? kLowered
                                                                         : 0;
    const std::size_t start = out.size();
    out.resize(start + frames * 2, 0);
    std::int16_t* at = out.data() + start;
    if (!filling_) {
        const std::size_t take = std::min(frames * 2, microphone_.size());
        std::copy(microphone_.begin(), microphone_.begin() + static_cast<std::ptrdiff_t>(take), at);
        microphone_.erase(microphone_.begin(), microphone_.begin() + static_cast<std::ptrdiff_t>(take));
        applyGain(at, take, micGain);
        if (microphone_.empty()) filling_ = true;  // ran dry: fill again before drawing
    }
    const std::size_t take = std::min(frames * 2, song_.size());
    for (std::size_t i = 0; i < take; ++i) at[i] = saturated(at[i] + song_[i]);
    song_.erase(song_.begin(), song_.begin() + static_cast<std::ptrdiff_t>(take));
}

void MicrophoneMix::restartMicrophone() {
    microphone_.clear();
    follower_.reset();
    filling_ = true;
}

}  // namespace pcm
