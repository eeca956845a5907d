#pragma once
// What a call playMp3(count, files) asks for, and the order in which its
// files play. The Win32 player and the stand-in both walk a request this way.
#include <optional>
#include <string>
#include <vector>

namespace mp3 {

struct PlayRequest {
    std::vector<std::string> files;  // none empty
    int repetitions;                 // -1: without end

    bool endless() const { return repetitions < 0; }
};

// Nothing to play for the count 0 or a list of empty names.
std::optional<PlayRequest> planPlay(int count, const std::vector<std::string>& files);

// The list `repetitions` times over, or without end. A round in which no file
// played ends it, so a list of files that will not play never spins.
class Playlist {
public:
    explicit Playlist(const PlayRequest& request) : request_(request) {}
    // The next file to play; null when the list is done.
    const std::string* next();
    // Whether the file that next() handed out was heard.
    void played(bool heard) { anyHeard_ |= heard; }

private:
    const PlayRequest& request_;
    std::size_t index_ = 0;
    int round_ = 0;
    bool anyHeard_ = false;
};

}  // namespace mp3
