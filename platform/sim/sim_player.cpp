// The player: what a request plays, followed on the clock by each file's
// play time as our frame reader counts it, with the real player's notices.
#include "platform/mp3/mp3_frames.h"
#include "platform/sim/sim_platform.h"

namespace platform {
namespace sim {

unsigned long SimSystem::playMp3(int count, const std::vector<std::string>& files) {
    ++playCalls_;
    playing_ = mp3::planPlay(count, files);
    playStarted_ = clock_;
    lengths_.clear();
    if (playing_)
        for (const std::string& file : playing_->files) {
            mp3::FileSource source(hostPath(file));
            lengths_.push_back(mp3::summarize(source).seconds * 1000);
        }
    ++ticket_;
    notePlayer(true);
    return ticket_;
}

std::string SimSystem::audible() const {
    if (!playing_) return {};
    double elapsed = clock_ - playStarted_;
    mp3::Playlist playlist(*playing_);
    for (std::size_t i = 0; const std::string* file = playlist.next(); i = (i + 1) % lengths_.size()) {
        if (elapsed < lengths_[i]) return *file;
        elapsed -= lengths_[i];
        playlist.played(lengths_[i] > 0);
    }
    return {};
}

void SimSystem::notePlayer(bool newPlay) {
    const bool heard = !audible().empty();
    if (heard && (!heard_ || newPlay)) post({Message::SoundStarted, static_cast<int>(ticket_), std::nullopt, 0});
    if (!heard && heard_) post({Message::SoundStopped, 0, std::nullopt, 0});
    heard_ = heard;
}

void SimSystem::setSoundOutputs(const DeviceChoice& device, const DeviceChoice& voice, int voicePercent) {
    outputs_ = {device, voice, voicePercent};
}

std::string SimPlatform::audibleSong() { return audible(); }

}  // namespace sim
}  // namespace platform
