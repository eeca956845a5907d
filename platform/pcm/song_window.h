#pragma once
// Keeps of a stream of decoded samples only those of the song: the decoder's
// and the encoder's delay at the start and the encoder's padding at the end
// are dropped, so a song sounds from its first audible sample on.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pcm {

class SongWindow {
public:
    // `skip` and `length` count samples per channel (frames); a negative
    // length keeps everything after the skip.
    SongWindow(long skip, long long length, int channels);

    // Appends to `out` what of the interleaved `in` lies in the song.
    void pass(const std::int16_t* in, std::size_t count, std::vector<std::int16_t>& out);
    // Everything the song holds has passed: what follows is padding.
    bool over() const { return length_ >= 0 && passed_ >= length_; }

private:
    long long skip_;
    long long length_;
    std::size_t channels_;
    long long seen_ = 0;    // frames that came in
    long long passed_ = 0;  // frames that went out
};

}  // namespace pcm
