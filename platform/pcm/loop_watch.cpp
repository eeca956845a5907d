#include "platform/pcm/loop_watch.h"

#include <algorithm>
#include <cmath>

#include "platform/pcm/device_format.h"

namespace pcm {
namespace {

constexpr std::size_t kValuesPerSecond = kDeviceRate / LoopWatch::kStep;
constexpr std::size_t kWindow = kValuesPerSecond / 10;        // what is compared: the microphone's last 100 ms
constexpr std::size_t kLongestDelay = kValuesPerSecond / 2;   // from the voice output back to the microphone
constexpr std::size_t kLookEvery = kValuesPerSecond / 5;
constexpr double kFloor = 100;       // an RMS below this (−50 dBFS) is a pause: nothing to compare
constexpr double kAlike = 0.7;       // correlation: the same waveform, whatever else sounds with it
// The copy's gain: a loop fainter than this dies out within a few rounds,
// and a room's echo of the speakers is fainter still.
constexpr double kNearlyAsLoud = 0.5;

}  // namespace

LoopWatch::LoopWatch()
    : sent_(kLongestDelay + kWindow), heard_(kWindow), window_(kWindow), span_(kLongestDelay + kWindow) {}

void LoopWatch::Stream::add(const std::int16_t* samples, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) {
        sum += samples[2 * i] + samples[2 * i + 1];
        if (++summed < kStep) continue;
        values[count++ % values.size()] = static_cast<float>(sum) / (2 * kStep);
        sum = 0;
        summed = 0;
    }
}

float LoopWatch::Stream::at(std::size_t back) const {
    return back < count ? values[(count - 1 - back) % values.size()] : 0.0f;
}

void LoopWatch::sent(const std::int16_t* samples, std::size_t frames) {
    const std::size_t before = sent_.count;
    sent_.add(samples, frames);
    for (std::size_t i = before; i < sent_.count; ++i)
        if (std::fabs(sent_.at(sent_.count - 1 - i)) > kFloor) {
            songLeft_ = kLongestDelay + kWindow;
            break;
        }
}

void LoopWatch::heard(const std::int16_t* samples, std::size_t frames) {
    if (looped_) return;
    const std::size_t before = heard_.count;
    heard_.add(samples, frames);
    const std::size_t added = heard_.count - before;
    sinceLook_ += added;
    // Only while a song's copy may still be on its way: otherwise it costs nothing.
    if (songLeft_ == 0 || sinceLook_ < kLookEvery) {
        songLeft_ -= std::min(songLeft_, added);
        return;
    }
    songLeft_ -= std::min(songLeft_, added);
    sinceLook_ = 0;
    look();
}

void LoopWatch::look() {
    // Newest first, in one piece each, for the sums below.
    for (std::size_t i = 0; i < kWindow; ++i) window_[i] = heard_.at(i);
    for (std::size_t i = 0; i < span_.size(); ++i) span_[i] = sent_.at(i);
    double heardEnergy = 0;
    for (float v : window_) heardEnergy += double(v) * v;
    const double floor = kFloor * kFloor * kWindow;
    if (heardEnergy < floor) return;
    // The songs' copy at each delay, its energy kept as the window slides back.
    double sentEnergy = 0;
    for (std::size_t i = 0; i < kWindow; ++i) sentEnergy += double(span_[i]) * span_[i];
    for (std::size_t delay = 0; delay <= kLongestDelay; ++delay) {
        if (delay > 0) {
            const double left = span_[delay - 1], entered = span_[delay + kWindow - 1];
            sentEnergy += entered * entered - left * left;
        }
        if (sentEnergy < floor) continue;
        const float* at = span_.data() + delay;
        float sums[4] = {0, 0, 0, 0};  // four at a time, for the processor's sake
        std::size_t i = 0;
        for (; i + 4 <= kWindow; i += 4)
            for (std::size_t k = 0; k < 4; ++k) sums[k] += window_[i + k] * at[i + k];
        for (; i < kWindow; ++i) sums[0] += window_[i] * at[i];
        const double shared = double(sums[0]) + sums[1] + sums[2] + sums[3];
        if (shared / std::sqrt(heardEnergy * sentEnergy) >= kAlike && shared / sentEnergy >= kNearlyAsLoud) {
            looped_ = true;
            return;
        }
    }
}

}  // namespace pcm
