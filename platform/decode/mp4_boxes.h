#pragma once
// Where the song lies in an MP4 (M4A) file's sound track, read from its
// boxes: AAC's encoder adds silence before the music (its delay) and after it
// (padding to a whole packet), and the file says how much, either in iTunes'
// `iTunSMPB` tag (moov/udta/meta/ilst) or in the track's edit list
// (moov/trak/edts/elst). Nothing here decodes sound.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace decode {

// In the sound track's own time units (its `mdhd` timescale), which count
// the track's samples; the decoder's output is placed on the same line.
struct Mp4SongSpan {
    std::uint32_t timescale = 0;  // units a second, never 0
    std::int64_t start = 0;       // the song's first sample
    std::int64_t length = -1;     // negative when the file does not say
};

// The first sound track's span, or nothing when the file holds no sound track
// (no tracks, only video, or its boxes broken before one is found).
std::optional<Mp4SongSpan> mp4SongSpan(const std::uint8_t* file, std::size_t size);

// What of a decoder's output is the song, in samples at its output `rate`,
// when its first sample lies at `firstTime` on the track's time line (in
// 100 ns units, as Media Foundation stamps samples): a system that has
// dropped the encoder's delay already hands out its first sample that much
// later, and only what is left of the delay is dropped here.
struct SongFrames {
    long skip = 0;
    long long length = -1;  // negative: to the end
};
SongFrames songFrames(const Mp4SongSpan& span, int rate, long long firstTime);

}  // namespace decode
