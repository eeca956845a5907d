#include "platform/win32/sound_outputs.h"

#include "platform/output_devices.h"
#include "platform/pcm/volume.h"

namespace platform {
namespace win32 {

std::vector<std::string> SoundOutputs::deviceNames() {
    std::vector<std::string> names;
    const UINT count = waveOutGetNumDevs();
    for (UINT i = 0; i < count; ++i) {
        WAVEOUTCAPSA caps = {};
        names.push_back(waveOutGetDevCapsA(i, &caps, sizeof caps) == MMSYSERR_NOERROR ? caps.szPname : "");
    }
    return names;
}

void SoundOutputs::choose(const std::string& device, const std::string& voice, int voicePercent) {
    const std::vector<std::string> names = deviceNames();
    const int mainIndex = deviceIndex(names, device);
    const UINT mainId = mainIndex < 0 ? WAVE_MAPPER : static_cast<UINT>(mainIndex);
    const int voiceId = deviceIndex(names, voice);
    voicePercent_ = voicePercent;
    if (mainId != mainId_) main_.close();
    if (voiceId != voiceId_) voice_.close();
    mainId_ = mainId;
    voiceId_ = voiceId;
    ready();
}

bool SoundOutputs::ready() {
    if (voiceId_ >= 0) voice_.ready(static_cast<UINT>(voiceId_));
    return main_.ready(mainId_);
}

void SoundOutputs::hold() {
    main_.hold();
    voice_.hold();
}

void SoundOutputs::release() {
    main_.release();
    voice_.release();
}

void SoundOutputs::silence() {
    main_.silence();
    voice_.silence();
}

void SoundOutputs::rest() {
    main_.rest();
    voice_.rest();
}

void SoundOutputs::write(WAVEHDR& buffer, const std::int16_t* samples, std::size_t count) {
    main_.write(buffer, samples, count);
    if (voiceId_ < 0) return;
    if (WAVEHDR* spare = voice_.freeBuffer()) {
        scaled_.assign(samples, samples + count);
        pcm::scaleVolume(scaled_.data(), scaled_.size(), voicePercent_);
        voice_.write(*spare, scaled_.data(), scaled_.size());
    }
}

}  // namespace win32
}  // namespace platform
