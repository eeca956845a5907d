#pragma once
// FLAC (RFC 9639), native (not in Ogg): every subframe kind, stereo
// decorrelation, wasted bits, 4 to 24 bits per sample, any channel count (the
// first two play). The stream's sample count ends the song exactly. A frame
// whose checksum fails plays as silence of its length; a lost frame is
// passed over to the next sync; a stream cut short ends where it is cut.
#include <memory>

#include "platform/decode/decoder.h"
#include "platform/mp3/mp3_frames.h"

namespace decode {

// Nothing when `source` holds no playable FLAC stream.
std::unique_ptr<Decoder> openFlac(mp3::ByteSource& source);

}  // namespace decode
