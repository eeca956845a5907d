#pragma once
// Plays MP3 files on a thread of its own. The thread opens the sound devices
// and the system's ACM MP3 codec as soon as the player is made, so that a
// press finds both ready; it runs as an audio thread (MMCSS "Playback", or
// time-critical priority), keeps the device's queue full, and stops the
// stream once a song has been heard to its end, so an idle player costs
// nothing. Each wait on it has a limit: a device that goes mid-song ends that
// song within a second, and the next plays on the system's default. The
// calling (GUI) thread hands a request over and never waits: the device
// falls silent at once and the new song starts from its first audible sample.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/output_devices.h"
#include "platform/platform.h"
#include "platform/win32/loudness_measurer.h"

namespace platform {
namespace win32 {

// Whether the process's player is playing a song now: work that can wait
// (measuring loudness) waits, since Wine, unlike Windows, runs every thread at
// the same priority.
bool songPlaying();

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
    void setOutputs(const DeviceChoice& device, const DeviceChoice& voice, int voicePercent);
    // A microphone mixed into the voice output (none: nothing captured), and
    // what becomes of it while a song plays (0 as it is, 1 lower, 2 muted).
    void setMicrophone(const DeviceChoice& microphone, int whileSong);
    // 音量均衡 from the next song on, with the loudness `measurer` knows.
    void setNormalize(Platform::Normalize normalize, const LoudnessMeasurer* measurer);
    // The songs of the rows just armed: when one of them is an M4A (by its
    // name: nothing is read on the calling thread), the system's decoder is
    // started with it as soon as nothing plays, so that the first M4A's
    // press does not wait for it.
    void prepare(const std::vector<std::string>& files);
    // Identifiers of listed devices that failed the player and have not come back.
    std::vector<std::string> lostDevices() const;
    // The player posts `started` (wParam: the play's number) to `window`
    // when a song's first samples go out, `stopped` when nothing plays any
    // more after something did, and `microphoneLooped` when the microphone
    // is found to hear the voice output.
    void notify(HWND window, UINT started, UINT stopped, UINT microphoneLooped);

    // Performance counter readings of the latest play: when it was asked
    // for, and when its first decoded samples went to the device (0 until then).
    struct Timing {
        LONGLONG requested = 0;
        LONGLONG firstSamples = 0;
    };
    Timing timing() const;

    struct Channel;

private:
    // Applies `change` (which says whether it changed anything) to the
    // outputs the player's thread takes up, and wakes it only if so.
    template <typename Change>
    void changeOutputs(Change change);

    Channel* channel_ = nullptr;  // shared with the player's thread
};

}  // namespace win32
}  // namespace platform
