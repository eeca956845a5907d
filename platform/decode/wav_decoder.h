#pragma once
// RIFF WAVE: PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64 bits
// (plain or WAVE_FORMAT_EXTENSIBLE), any channel count (the first two play),
// rates from 1 kHz to 384 kHz. Chunks before the samples are passed over
// whatever their size; a data chunk that claims more than the file holds, or
// none (a stream written without its final size), plays to the file's end.
#include <memory>

#include "platform/decode/decoder.h"
#include "platform/mp3/mp3_frames.h"

namespace decode {

// Nothing when `source` holds no playable WAVE stream.
std::unique_ptr<Decoder> openWav(mp3::ByteSource& source);

}  // namespace decode
