#pragma once
// Plays MP3 files on a thread of its own: frames found by our stream reader
// are decoded one at a time by the system's ACM MP3 codec and queued to the
// sound device in short buffers, so sound starts after the first frame and a
// replaced song falls silent at once. The calling (GUI) thread hands the
// request over and never waits.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/wave_device.h"

namespace platform {
namespace win32 {

class Mp3Player {
public:
    Mp3Player() = default;
    ~Mp3Player();
    Mp3Player(const Mp3Player&) = delete;
    Mp3Player& operator=(const Mp3Player&) = delete;

    // Replaces whatever plays; count as playMp3 takes it.
    void play(int count, const std::vector<std::string>& files);
    void stop() { play(0, {}); }

    // Performance counter readings of the latest play: when it was asked
    // for, and when its first decoded samples went to the device (0 until then).
    struct Timing {
        LONGLONG requested = 0;
        LONGLONG firstSamples = 0;
    };
    Timing timing() const;

    static constexpr int kBuffers = WaveDevice::kBuffers;
    static constexpr int kBufferMilliseconds = WaveDevice::kBufferMilliseconds;

    struct Channel;

private:
    Channel* channel_ = nullptr;  // made with the player's thread at the first play
};

}  // namespace win32
}  // namespace platform
