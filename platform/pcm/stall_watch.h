#pragma once
// A device that stops taking sound without a word (a hung driver, a device
// that went and whose system does not say so) has gone as well: once it has
// taken nothing for the limit, the player gives it up. What such a device
// took into its own buffers at once was never heard: the song reached the
// user only if the device kept taking it for a quarter of a second.
#include <cstdint>

namespace pcm {

class StallWatch {
public:
    static constexpr std::uint32_t kLimitMilliseconds = 500;
    static constexpr std::uint32_t kHeardMilliseconds = 250;

    // The stream started at `now` (milliseconds of any steady clock).
    void started(std::uint32_t now);
    // After each look at the device: frames written in all, frames it still
    // holds, the time. True once it has taken nothing for the limit.
    bool stalled(std::uint64_t written, std::uint64_t queued, std::uint32_t now);
    // Whether the device played any of the song, as far as can be told.
    bool reached() const { return reached_; }

private:
    std::uint32_t startedAt_ = 0, lastProgress_ = 0;
    std::uint64_t lastPlayed_ = 0;
    bool reached_ = false;
};

}  // namespace pcm
