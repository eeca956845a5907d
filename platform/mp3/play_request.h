#pragma once
// What a call playMp3(count, files) asks for: the list without its empty
// names, played `repetitions` times, or without end when it is negative.
#include <optional>
#include <string>
#include <vector>

namespace mp3 {

struct PlayRequest {
    std::vector<std::string> files;
    int repetitions;  // -1: without end

    bool endless() const { return repetitions < 0; }
};

// Nothing to play for the count 0 or a list of empty names.
inline std::optional<PlayRequest> planPlay(int count, const std::vector<std::string>& files) {
    if (count == 0) return std::nullopt;
    PlayRequest request{{}, count < 0 ? -1 : count};
    for (const auto& file : files)
        if (!file.empty()) request.files.push_back(file);
    if (request.files.empty()) return std::nullopt;
    return request;
}

}  // namespace mp3
