#pragma once
// What the songs measured: each file's loudness and peak, known by its path
// and by the size and write time it had when it was measured, so that a
// file changed since is measured again. Kept beside the program as text,
// one file a line:
//     size<TAB>time<TAB>loudness<TAB>peak<TAB>path
// (loudness "-" for a song too short or silent to measure). A line that does
// not read so is left out; the newest entries are kept, at most kMostEntries.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/pcm/normalization.h"

namespace platform {

struct MeasuredSong {
    std::string path;
    std::uint64_t size = 0, time = 0;
    std::optional<pcm::Loudness> loudness;  // none: nothing to measure
};

class LoudnessCache {
public:
    static constexpr std::size_t kMostEntries = 5000;
    static constexpr char kFileName[] = "jukebox-loudness.txt";

    void read(const std::string& text);
    std::string text() const;
    // The entry of that path (letter case ignored, as Windows' paths) if the
    // file is still as it was.
    const MeasuredSong* find(const std::string& path, std::uint64_t size, std::uint64_t time) const;
    void put(MeasuredSong song);

private:
    std::vector<MeasuredSong> songs_;  // oldest first
};

}  // namespace platform
