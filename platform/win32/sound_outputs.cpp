/*
 * Keeps the song's output device and an optional voice copy open as chosen, falls back to the
 * system's default when the chosen device is gone, and lists the devices that failed. Every block
 * goes to the main device, scaled when normalizing. A scaled copy, stretched to follow the main
 * queue, goes to the voice output or into the microphone mixer.
 */
#include "platform/win32/sound_outputs.h"

#include <algorithm>

#include "platform/pcm/gain.h"

namespace platform {
namespace win32 {
// watch_ is built from enumerator_ and changed_, so both must stay declared before it; changed_ is
// an auto-reset event that starts unsignaled.
SoundOutputs::SoundOutputs()
    : enumerator_(deviceEnumerator()),
      changed_(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      watch_(enumerator_.get(), changed_.get()) {}

void SoundOutputs::choose(const DeviceChoice& device, const DeviceChoice& voice, int voicePercent,
                          Platform::Normalize normalize) {
    device_ = device;
    voice_ = voice;
    voicePercent_ = voicePercent;
    normalize_ = normalize;
    setSongGain(pcm::kUnity);
    refresh();
}

void SoundOutputs::setMicrophone(const DeviceChoice& microphone, pcm::MicWhileSong whileSong) {
    microphone_ = microphone;
    whileSong_ = whileSong;
}

void SoundOutputs::setSongGain(pcm::Gain gain) {
    // Only Both scales the main device, and any mode but Off scales the voice copy. The voice
    // percent applies in every mode: with Off the voice copy gets gainOfPercent(voicePercent_)
    // alone and the main stays at unity.
    mainGain_ = normalize_ == Platform::Normalize::Both ? gain : pcm::kUnity;
    voiceGain_ = pcm::times(normalize_ == Platform::Normalize::Off ? pcm::kUnity : gain, pcm::gainOfPercent(voicePercent_));
}

void SoundOutputs::lookAgain() {
    // Retries only while something is missing, and at most once per kLookInterval milliseconds;
    // the unsigned tick difference stays right across GetTickCount's wrap.
    if (missing() && GetTickCount() - lastLook_ >= kLookInterval) refresh();
}

void SoundOutputs::refresh(bool systemChanged) {
    lastLook_ = GetTickCount();
    const std::vector<OutputDevice> devices = listOutputDevices(enumerator_.get());
    const int mainAt = findDevice(devices, device_);
    // Empty when the chosen device is not listed, which makes openMain use the system's default.
    const std::string mainWanted = mainAt >= 0 ? devices[static_cast<std::size_t>(mainAt)].id : std::string();
    if (main_.lost() && !main_.id().empty()) noteLost(main_.id(), true);
    const bool onWanted = main_.isOpen() && !main_.lost() && main_.id() == mainWanted;
    mainWanted_ = mainWanted;
    // A stream on the default is reopened after a system change, so it moves to the new default
    // device.
    if (!onWanted || (systemChanged && mainWanted.empty())) openMain(mainWanted);

    voiceMissing_ = false;
    const int voiceAt = voice_.empty() ? -1 : findDevice(devices, voice_);
    voiceWanted_ = voiceAt >= 0 ? devices[static_cast<std::size_t>(voiceAt)].id : std::string();
    // With a microphone the voice mixer keeps the voice output, all the time.
    mixer_.choose(microphone_.empty() ? std::string() : voiceWanted_, microphone_, whileSong_);
    // With a microphone the mixer carries the voice copy, so the separate voice stream closes; it
    // counts as missing only when a voice device was chosen but is not listed.
    if (voice_.empty() || !microphone_.empty()) {
        voiceOut_.close();
        voiceMissing_ = !voice_.empty() && voiceWanted_.empty();
        return;
    }
    if (voiceOut_.lost() && !voiceOut_.id().empty()) noteLost(voiceOut_.id(), true);
    if (voiceWanted_.empty()) {
        voiceOut_.close();
        voiceMissing_ = true;
    } else if (!voiceOut_.isOpen() || voiceOut_.lost() || voiceOut_.id() != voiceWanted_) {
        voiceMissing_ = !openVoice(voiceWanted_);
    }
}

bool SoundOutputs::openMain(const std::string& id) {
    if (main_.open(enumerator_.get(), id)) {
        if (!id.empty()) noteLost(id, false);
        return true;
    }
    // Failing on the default itself leaves nothing to fall back to.
    if (id.empty()) return false;
    noteLost(id, true);
    // The system's default meanwhile; a stream already there stays as it is.
    const bool onDefault = main_.isOpen() && !main_.lost() && main_.id().empty();
    return onDefault || main_.open(enumerator_.get(), std::string());
}

bool SoundOutputs::openVoice(const std::string& id) {
    // Twice the room of the user's device: the voice copy follows its clock
    // within that room, ahead or behind, without dropping a chunk.
    const bool opened = voiceOut_.open(enumerator_.get(), id, 2 * AudioEndpoint::kQueueMilliseconds);
    noteLost(id, !opened);
    return opened;
}

void SoundOutputs::noteLost(const std::string& id, bool lost) {
    const auto at = std::find(lost_.begin(), lost_.end(), id);
    if (lost && at == lost_.end()) lost_.push_back(id);
    if (!lost && at != lost_.end()) lost_.erase(at);
}

bool SoundOutputs::missing() const {
    const bool mainMissing = !device_.empty() && (mainWanted_.empty() || main_.id() != mainWanted_);
    return mainMissing || voiceMissing_ || !main_.isOpen() || main_.lost();
}

bool SoundOutputs::ready() {
    if (!main_.isOpen() || main_.lost()) refresh();
    return main_.isOpen() && !main_.lost();
}

void SoundOutputs::hold() {
    main_.stop();
    voiceOut_.stop();
    mixer_.cutSong();
    // Resetting the follower and dropping the pending chunk keeps the next song's voice copy from
    // carrying the last song's drift or samples.
    follower_.reset();
    voiceChunk_.clear();
}

void SoundOutputs::start() {
    main_.start();
    // The voice copy's first chunk waited for this: the user's sound is not
    // kept waiting for the voice output's work.
    writeVoice();
    voiceOut_.start();
}

void SoundOutputs::write(const std::int16_t* samples, std::uint32_t frames) {
    const bool mixing = mixer_.active();
    const bool voice = mixing || (voiceOut_.isOpen() && !voiceOut_.lost());
    // Both queue levels are read before this block is written; the follower uses them to stretch
    // the copy so the voice side keeps pace with the main device.
    if (voice) follower_.observe(main_.queued(), mixing ? mixer_.songQueued() : voiceOut_.queued());
    if (mainGain_ == pcm::kUnity) {
        main_.write(samples, frames);
    } else {
        mainScaled_.assign(samples, samples + std::size_t{frames} * 2);
        pcm::applyGain(mainScaled_.data(), mainScaled_.size(), mainGain_);
        main_.write(mainScaled_.data(), frames);
    }
    if (!voice) return;
    scaled_.assign(samples, samples + std::size_t{frames} * 2);
    pcm::applyGain(scaled_.data(), scaled_.size(), voiceGain_);
    follower_.stretch(scaled_.data(), frames, voiceChunk_);
    // Before start the chunk is held back; start sends it once the main stream runs.
    if (main_.started()) writeVoice();
}

void SoundOutputs::writeVoice() {
    if (!voiceChunk_.empty() && mixer_.active()) {
        mixer_.song(voiceChunk_.data(), voiceChunk_.size() / 2);
        voiceChunk_.clear();
    }
    if (voiceChunk_.empty() || !voiceOut_.isOpen()) return;
    // A voice output with no room drops what it cannot take, never waits.
    const std::uint32_t room = voiceOut_.room();
    // With room for 480 frames and a 1000-frame chunk, 480 frames go out and 520 are dropped.
    voiceOut_.write(voiceChunk_.data(), std::min(room, static_cast<std::uint32_t>(voiceChunk_.size() / 2)));
    voiceChunk_.clear();
    // A write that loses the device closes the voice stream and marks it missing, so lookAgain
    // tries it again.
    if (voiceOut_.lost()) {
        noteLost(voiceOut_.id(), true);
        voiceOut_.close();
        voiceMissing_ = true;
    }
}

void SoundOutputs::abandonMain() {
    if (!main_.id().empty()) noteLost(main_.id(), true);
    main_.close();
}

void SoundOutputs::rest() {
    main_.rest();
    voiceOut_.rest();
}

}  // namespace win32
}  // namespace platform
