#pragma once
// Ogg Vorbis, through stb_vorbis (Debian's libstb-dev, compiled in) fed a
// block at a time, any channel count (the first two play). A missing or
// broken page is passed over to the next one; a packet larger than any real
// stream's ends the song.
#include <memory>

#include "platform/decode/decoder.h"
#include "platform/mp3/mp3_frames.h"

namespace decode {

// Nothing when `source` holds no playable Ogg Vorbis stream.
std::unique_ptr<Decoder> openVorbis(mp3::ByteSource& source);

}  // namespace decode
