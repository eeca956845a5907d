// The player: what a request plays, followed on the clock by each file's
// play time as our frame reader counts it.
#include "platform/mp3/mp3_frames.h"
#include "platform/sim/sim_platform.h"

namespace platform {
namespace sim {

void SimSystem::playMp3(int count, const std::vector<std::string>& files) {
    ++playCalls_;
    playing_ = mp3::planPlay(count, files);
    playStarted_ = clock_;
}

std::string SimPlatform::audibleSong() {
    if (!playing_) return {};
    double elapsed = clock_ - playStarted_;
    mp3::Playlist playlist(*playing_);
    while (const std::string* file = playlist.next()) {
        mp3::FileSource source(hostPath(*file));
        const double length = mp3::summarize(source).seconds * 1000;  // 0 for what does not play
        if (elapsed < length) return *file;
        elapsed -= length;
        playlist.played(length > 0);
    }
    return {};
}

}  // namespace sim
}  // namespace platform
