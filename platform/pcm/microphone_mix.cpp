#include "platform/pcm/microphone_mix.h"

#include <algorithm>

namespace pcm {
namespace {

const Gain kLowered = gainOfDecibels(-12);
constexpr int kQuietPeak = 328;       // −40 dBFS: a pause, or a breath
constexpr std::size_t kFastest = 4;   // a pause is played at most this much faster

bool quiet(const std::int16_t* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (samples[i] > kQuietPeak || samples[i] < -kQuietPeak) return false;
    return true;
}

std::int16_t saturated(int value) { return static_cast<std::int16_t>(std::clamp(value, -32768, 32767)); }

}  // namespace

void MicrophoneMix::captured(const std::int16_t* samples, std::size_t frames) {
    // A voice output that has taken nothing for a second is away, said or not
    // (no stall lasts that long).
    undrawn_ += frames;
    if (undrawn_ > kUndrawnLimit) outputAway();
    if (away_) return;  // no one would hear it now, and everyone later
    loop_.heard(samples, frames);
    if (loop_.looped()) {
        microphone_.clear();
        return;
    }
    const std::size_t queued = microphoneQueued();
    stretched_.clear();
    // Late from the first period that stands that far above the set point until back at it.
    late_ = queued > kMicrophoneSetPoint + (late_ ? 0 : kLate);
    if (late_ && quiet(samples, frames * 2)) {
        const std::size_t late = queued - kMicrophoneSetPoint;
        follower_.squeeze(samples, frames, std::max(frames / kFastest, frames - std::min(frames, late)), stretched_);
    } else {
        // Steered by how far the queue stands from its set point, as the
        // voice copy of a song is by how far it stands from the user's
        // device; a stall's backlog is no clock's drift, and counts as a period.
        follower_.observe(kMicrophoneSetPoint, std::min(queued, kMicrophoneSetPoint + kPeriod));
        follower_.stretch(samples, frames, stretched_);
    }
    microphone_.insert(microphone_.end(), stretched_.begin(), stretched_.end());
    if (filling_ && microphoneQueued() > kMicrophoneSetPoint + kPeriod) {
        // Nothing was drawn yet: sound older than that would only make all that follows late.
        const auto kept = static_cast<std::ptrdiff_t>(2 * (kMicrophoneSetPoint + kPeriod));
        microphone_.erase(microphone_.begin(), microphone_.end() - kept);
    }
    if (microphoneQueued() >= kMicrophoneSetPoint) filling_ = false;
}

void MicrophoneMix::song(const std::int16_t* samples, std::size_t frames) {
    song_.insert(song_.end(), samples, samples + frames * 2);
}

void MicrophoneMix::mix(std::size_t frames, std::vector<std::int16_t>& out) {
    away_ = false;
    undrawn_ = 0;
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
    songSent_.assign(frames * 2, 0);
    std::copy(song_.begin(), song_.begin() + static_cast<std::ptrdiff_t>(take), songSent_.begin());
    loop_.sent(songSent_.data(), frames);
    song_.erase(song_.begin(), song_.begin() + static_cast<std::ptrdiff_t>(take));
}

void MicrophoneMix::outputAway() {
    cutSong();
    restartMicrophone();
    away_ = true;
}

void MicrophoneMix::restartMicrophone() {
    microphone_.clear();
    follower_.reset();
    filling_ = true;
    late_ = false;
}

}  // namespace pcm
