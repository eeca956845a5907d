#pragma once
// A song's sound, decoded a block at a time into 16-bit interleaved samples
// of the stream's own rate and channels (one or two). What a decoder hands
// out is the song alone: where the format says where the music starts and
// ends (an encoder's delay and padding, a stream's sample count), the rest
// never comes out. A stream that turns out broken ends where it breaks, or
// plays silence for a block that fails its check, and never throws.
#include <cstdint>
#include <vector>

namespace decode {

struct StreamFormat {
    int sampleRate = 0;
    int channels = 0;  // 1 or 2
};

class Decoder {
public:
    virtual ~Decoder() = default;
    virtual StreamFormat format() const = 0;
    // Appends the next block's samples to `pcm`; false at the end of the song.
    // A block may add no samples and still return true.
    virtual bool decode(std::vector<std::int16_t>& pcm) = 0;
};

}  // namespace decode
