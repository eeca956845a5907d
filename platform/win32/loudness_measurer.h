#pragma once
// Measures songs' loudness for 音量均衡 on a thread of its own at the lowest
// priority, one song after another, decoding each with its own ACM stream,
// and only while no song plays: the player's thread and its codec are never
// touched or kept waiting, so a press never waits for a measurement. What it
// found is kept in the cache file beside the program and read back at the
// next start. The measuring thread shares no lock with the player's: it hands
// over an immutable copy of what it knows, which the player takes up as it is.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/loudness_cache.h"
#include "platform/pcm/normalization.h"
#include "platform/win32/song_decoders.h"

namespace platform {
namespace win32 {

class LoudnessMeasurer {
public:
    LoudnessMeasurer();
    ~LoudnessMeasurer();
    LoudnessMeasurer(const LoudnessMeasurer&) = delete;
    LoudnessMeasurer& operator=(const LoudnessMeasurer&) = delete;

    // The cache file: what was measured before is read from it by the
    // measuring thread, as the first request starts it, and what it measures
    // is kept there.
    void keepIn(const std::string& cacheFile);
    // Posts `notKept` to `window` once, when what was measured cannot be
    // written to the cache file (it is kept for this run only).
    void notify(HWND window, UINT notKept);
    // Queues the songs not measured yet (as their files are now).
    void request(const std::vector<std::string>& files);
    // The song's loudness, if it was measured as its file is now (measured
    // this run, or read from the cache file and checked against the file
    // this run); none for a song not measured yet, or too short or silent
    // to measure. Called on one thread only, the player's; takes no lock.
    std::optional<pcm::Loudness> find(const std::string& path) const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    mutable std::unique_ptr<const LoudnessCache> taken_;  // the player's thread's own copy
};

// Decodes a whole song file with `codecs` and measures it; none when it
// holds nothing they decode. `stop` ends it early (none). Its time: a few
// seconds for a four-minute song. `codecs` are kept from song to song, so
// that Media Foundation is started once, not for each M4A.
std::optional<std::optional<pcm::Loudness>> measureSong(const std::string& path, const volatile LONG& stop,
                                                        SongDecoders& codecs);

}  // namespace win32
}  // namespace platform
