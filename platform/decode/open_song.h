#pragma once
// A song file's decoder, whichever format its first bytes say it holds (the
// name's ending does not count: a FLAC renamed .mp3 plays as FLAC). WAV and
// FLAC decode here, the same on every system; MP3 and MP4 (AAC) are left to
// the system's codecs, through the backend. An Ogg stream is told apart and
// stays silent: no decoder of it is safe with a broken file yet.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/decode/decoder.h"
#include "platform/mp3/mp3_frames.h"

namespace decode {

enum class Container { Mp3, Wav, Flac, Ogg, Mp4 };

// What the first bytes of a file (as many as it has, up to 64) say; whatever
// none of the others claims is taken for MP3, whose frames may follow junk.
Container containerOf(const std::uint8_t* head, std::size_t size);

// The decoders the system itself has.
class SystemDecoders {
public:
    virtual ~SystemDecoders() = default;
    // Mp3 or Mp4 from `source`; nothing when it will not play.
    virtual std::unique_ptr<Decoder> open(Container container, mp3::ByteSource& source) = 0;
};

// The song in `file`, or nothing when it will not play. The decoder owns the file.
std::unique_ptr<Decoder> openSong(std::unique_ptr<mp3::ByteSource> file, SystemDecoders& system);

}  // namespace decode
