#pragma once
// Plays MP3 files on a thread of its own. The thread opens the sound device
// and the system's ACM MP3 codec as soon as the player is made, so that a
// press finds both ready; it runs as an audio thread (MMCSS "Playback", or
// time-critical priority), keeps a few hundred milliseconds decoded ahead of
// the device, and stops the device's stream once a song has been heard to
// its end, so an idle player costs nothing. The calling (GUI) thread hands a
// request over and never waits: the device falls silent at once and the new
// song starts from its first audible sample.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/wave_device.h"

namespace platform {
namespace win32 {

class Mp3Player {
public:
    Mp3Player();
    ~Mp3Player();
    Mp3Player(const Mp3Player&) = delete;
    Mp3Player& operator=(const Mp3Player&) = delete;

    // Replaces whatever plays; count as playMp3 takes it. Returns the play's number.
    unsigned long play(int count, const std::vector<std::string>& files);
    void stop() { play(0, {}); }
    // Where the next songs play (SoundOutputs::choose).
    void setOutputs(const std::string& device, const std::string& voice, int voicePercent);
    // The player posts `started` (wParam: the play's number) to `window`
    // when a song's first samples go out, and `stopped` when nothing plays
    // any more after something did.
    void notify(HWND window, UINT started, UINT stopped);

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
    Channel* channel_ = nullptr;  // shared with the player's thread
};

}  // namespace win32
}  // namespace platform
