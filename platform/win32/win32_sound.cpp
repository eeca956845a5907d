// The player, the output devices it plays on, and its notices.
#include <algorithm>

#include "platform/pcm/device_format.h"
#include "platform/win32/acm_decoder.h"
#include "platform/win32/audio_devices.h"
#include "platform/win32/voice_check.h"
#include "platform/win32/win32_platform.h"

namespace platform {
namespace win32 {

unsigned long Win32Platform::playMp3(int count, const std::vector<std::string>& files) {
    return player_.play(count, files);
}

// True when ACM can decode the common MP3 format with the device's channel count.
bool Win32Platform::canDecodeMp3() { return AcmDecoder::available(commonMp3Format(pcm::kDeviceChannels)); }

std::vector<OutputDevice> Win32Platform::outputDevices() {
    // The device enumerator is a COM object, so COM is set up for the length of this call.
    const ScopedCom com;
    std::vector<OutputDevice> devices = listOutputDevices(deviceEnumerator().get());
    const std::vector<std::string> lost = player_.lostDevices();
    // Devices the player reports lost, matched by id, are marked not connected; all others are
    // marked connected.
    for (OutputDevice& device : devices)
        device.connected = std::find(lost.begin(), lost.end(), device.id) == lost.end();
    return devices;
}

void Win32Platform::setSoundOutputs(const DeviceChoice& device, const DeviceChoice& voice, int voicePercent) {
    player_.setOutputs(device, voice, voicePercent);
    // The cue sound follows the song device, not the voice device.
    cue_.setDevice(device);
}

void Win32Platform::playCue() { cue_.play(); }

std::vector<OutputDevice> Win32Platform::inputDevices() {
    const ScopedCom com;
    // The same listing, called with eCapture, returns the capture devices.
    return listOutputDevices(deviceEnumerator().get(), eCapture);
}

void Win32Platform::setMicrophone(const DeviceChoice& microphone, int whileSong) {
    player_.setMicrophone(microphone, whileSong);
}

void Win32Platform::checkVoice(const DeviceChoice& voice, const DeviceChoice& microphone) {
    // The result comes back later as kVoiceChecked, posted to the main window; handleMain then
    // takes ownership of the VoiceCheck it carries.
    startVoiceCheck(voice, microphone, main_, kVoiceChecked);
}

// The player gets the measurer's address so it can ask it for each song's gain.
void Win32Platform::setNormalize(Normalize normalize) { player_.setNormalize(normalize, &loudness_); }

void Win32Platform::measureLoudness(const std::vector<std::string>& files) { loudness_.request(files); }

void Win32Platform::prepareSongs(const std::vector<std::string>& files) { player_.prepare(files); }

}  // namespace win32
}  // namespace platform
