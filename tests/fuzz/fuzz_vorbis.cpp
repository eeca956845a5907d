// The Ogg Vorbis decoder on any bytes.
#include "platform/decode/vorbis_decoder.h"
#include "tests/fuzz/fuzz_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzDecoder(data, size, [](mp3::ByteSource& source) { return decode::openVorbis(source); });
}
