#pragma once
// Where songs play: the device the user hears, and a voice output (a virtual
// audio cable a voice chat takes as its microphone) that gets every chunk
// too, at its own loudness, following the first device's clock. Devices are
// found by what they are, again at every change: a chosen device that is
// missing or fails plays on the system's default (a voice output: not at
// all) until it can be opened again, which is tried every second while it
// is missing (before a song at most once a second, never within one) and
// whenever the system reports a change. The voice output never holds up the
// device the user hears, and its loss never stops it.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/output_devices.h"
#include "platform/pcm/gain.h"
#include "platform/platform.h"
#include "platform/pcm/drift_follower.h"
#include "platform/win32/audio_devices.h"
#include "platform/win32/audio_endpoint.h"
#include "platform/win32/voice_mixer.h"

namespace platform {
namespace win32 {

class SoundOutputs {
public:
    // How often a missing device is looked for.
    static constexpr DWORD kLookInterval = 1000;

    SoundOutputs();

    void choose(const DeviceChoice& device, const DeviceChoice& voice, int voicePercent,
                Platform::Normalize normalize = Platform::Normalize::Off);
    // Whether songs are brought to one loudness; the gain of the song that
    // starts now, which goes to the copies 音量均衡 names.
    bool normalizes() const { return normalize_ != Platform::Normalize::Off; }
    void setSongGain(pcm::Gain gain);
    // A microphone (empty: none) mixed into the voice output, through the
    // voice mixer; it takes effect with the next choose().
    void setMicrophone(const DeviceChoice& microphone, pcm::MicWhileSong whileSong);
    // Where to post `message` when the microphone is found to hear the voice output.
    void notifyLooped(HWND window, UINT message) { mixer_.notifyLooped(window, message); }
    // Opens again what is not open where it should be. With `systemChanged`
    // (the system reported a change) a stream on the default device is
    // opened afresh too, since the default may now be another device.
    void refresh(bool systemChanged = false);
    // Whether a chosen device is not playing where it should: refresh() is
    // then worth trying again after a while.
    bool missing() const;
    // refresh() when a chosen device is missing and it has not been looked
    // for in the last second: before a song, so a device that is back plays it.
    void lookAgain();
    // Identifiers of listed devices that failed and have not come back.
    const std::vector<std::string>& lostDevices() const { return lost_; }
    // Signalled whenever the system reports a change of devices.
    HANDLE systemChanged() const { return changed_.get(); }

    bool ready();
    // A new song: both fall silent and wait for its first chunks.
    void hold();
    void start();
    // Frames the user's device can take now.
    std::uint32_t room() { return main_.room(); }
    std::uint32_t queued() { return main_.queued(); }
    void write(const std::int16_t* samples, std::uint32_t frames);
    bool started() const { return main_.started(); }
    // The user's device has gone, or stopped taking sound for `reason`.
    bool mainLost() const { return main_.lost(); }
    void abandonMain();
    // Silence at once, and nothing runs until the next song.
    void rest();
    HANDLE periodPassed() const { return main_.periodPassed(); }

private:
    bool openMain(const std::string& id);
    bool openVoice(const std::string& id);
    void noteLost(const std::string& id, bool lost);
    void writeVoice();

    ScopedCom com_;
    ComRef<IMMDeviceEnumerator> enumerator_;
    ScopedHandle changed_;
    DeviceWatch watch_;
    DeviceChoice device_, voice_;
    int voicePercent_ = 100;
    Platform::Normalize normalize_ = Platform::Normalize::Off;
    pcm::Gain mainGain_ = pcm::kUnity, voiceGain_ = pcm::kUnity;  // the song's, with the voice volume
    AudioEndpoint main_, voiceOut_;  // voiceOut_: while no microphone goes into the voice output
    DeviceChoice microphone_;
    pcm::MicWhileSong whileSong_ = pcm::MicWhileSong::Normal;
    VoiceMixer mixer_;               // the voice output, while a microphone goes into it
    std::string mainWanted_;  // empty: the default
    std::string voiceWanted_;  // empty: no voice output
    bool voiceMissing_ = false;  // a voice output is chosen but not open
    DWORD lastLook_ = 0;
    std::vector<std::string> lost_;
    pcm::DriftFollower follower_;
    std::vector<std::int16_t> scaled_, mainScaled_;
    std::vector<std::int16_t> voiceChunk_;  // stretched, not yet written
};

}  // namespace win32
}  // namespace platform
