#pragma once
// What the songs measured: each file's loudness and peak, known by its path
// and by the size, write time and fingerprint (a hash of its first and last
// 64 KB) it had when it was measured, so that a file changed since, even one
// replaced by another of the same size and time, is measured again. Kept
// beside the program as text, one file a line:
//     size<TAB>time<TAB>fingerprint<TAB>loudness<TAB>peak<TAB>path
// (loudness and peak "-" for a song too short or silent to measure). A line
// that does not read so, or whose loudness its peak cannot hold, is left out:
// its song is measured again, as are the lines of the first version of the
// file, which knew no fingerprint. The newest entries are kept, at most
// kMostEntries; reading stops after that many lines or kMostBytes, so that no
// file, however large, keeps the measuring waiting.
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/pcm/normalization.h"

namespace platform {

struct FileStamp {
    std::uint64_t size = 0, time = 0, fingerprint = 0;
};
inline bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.size == b.size && a.time == b.time && a.fingerprint == b.fingerprint;
}

// How much of each end of a file its fingerprint takes.
constexpr std::size_t kFingerprintSpan = 64 * 1024;
// The fingerprint of a file whose first and last kFingerprintSpan bytes (or
// fewer, for a small file) are these.
std::uint64_t fingerprintOf(const std::string& head, const std::string& tail);

struct MeasuredSong {
    std::string path;
    FileStamp stamp;
    std::optional<pcm::Loudness> loudness;  // none: nothing to measure
};

class LoudnessCache {
public:
    static constexpr std::size_t kMostEntries = 5000;
    static constexpr std::size_t kMostBytes = 4 * 1024 * 1024;
    static constexpr char kFileName[] = "jukebox-loudness.txt";

    LoudnessCache() = default;
    LoudnessCache(const LoudnessCache& other);
    LoudnessCache& operator=(const LoudnessCache& other);

    // The file's text, or its first kMostBytes and more (a line cut there is left out).
    void read(const std::string& text);
    std::string text() const;
    // The entry of that path (letter case ignored, as Windows' paths), whatever its stamp.
    const MeasuredSong* find(const std::string& path) const;
    void put(MeasuredSong song);
    std::size_t size() const { return songs_.size(); }

private:
    void index();

    std::list<MeasuredSong> songs_;  // oldest first
    std::unordered_map<std::string, std::list<MeasuredSong>::iterator> byPath_;  // by the path's folded case
};

}  // namespace platform
