/*
 * Builds a request from a count and names, then steps an index through its files and a round
 * counter through the repetitions; only played(true) between calls lets a finished round start
 * another.
 */
#include "platform/mp3/playlist.h"

namespace mp3 {

std::optional<PlayRequest> planPlay(int count, const std::vector<std::string>& files) {
    if (count == 0) return std::nullopt;
    PlayRequest request{{}, count < 0 ? -1 : count};
    for (const auto& file : files)
        if (!file.empty()) request.files.push_back(file);
    if (request.files.empty()) return std::nullopt;
    return request;
}

const std::string* Playlist::next() {
    if (index_ == request_.files.size()) {  // a round is over
        if (!anyHeard_) return nullptr;
        ++round_;
        index_ = 0;
        anyHeard_ = false;
    }
    // With two repetitions of three files, the seventh call raises round_ to 2 and returns null.
    if (request_.files.empty() || (!request_.endless() && round_ >= request_.repetitions)) return nullptr;
    return &request_.files[index_++];
}

}  // namespace mp3
