#pragma once
// Plays MP3 files on a thread of its own: frames found by our stream reader
// are decoded a frame at a time by the system's ACM MP3 codec and queued to
// waveOut in short buffers, so sound starts after the first frame and a
// replaced song falls silent within a buffer. The GUI thread never waits.
#include <windows.h>

#include <string>
#include <vector>

namespace platform {
namespace win32 {

class Mp3Player {
public:
    Mp3Player() = default;
    ~Mp3Player() { stop(); }
    Mp3Player(const Mp3Player&) = delete;
    Mp3Player& operator=(const Mp3Player&) = delete;

    void play(int count, const std::vector<std::string>& files);
    void stop();

    // Performance counter readings of the current play: when it was asked
    // for, and when its first decoded samples went to the device (0 until then).
    struct Timing {
        LONGLONG requested = 0;
        LONGLONG firstSamples = 0;
    };
    Timing timing() const;

    // Output queue: this many buffers of this many milliseconds each.
    static constexpr int kBuffers = 4;
    static constexpr int kBufferMilliseconds = 15;

    struct Session;

private:
    Session* current_ = nullptr;
};

}  // namespace win32
}  // namespace platform
