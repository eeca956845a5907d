#pragma once
// Runs a decoder over the fuzzer's input to its end: whatever the bytes, it
// says a format it can play, hands out whole frames of at most 65535 samples
// a block, and ends.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/decode/decoder.h"
#include "tests/fuzz/fuzz_bytes.h"

template <typename Open>
int fuzzDecoder(const std::uint8_t* data, std::size_t size, Open open) {
    FuzzBytes source(data, size);
    const std::unique_ptr<decode::Decoder> decoder = open(source);
    if (!decoder) return 0;
    const decode::StreamFormat format = decoder->format();
    if (format.sampleRate < 1000 || format.channels < 1 || format.channels > 2) std::abort();
    std::vector<std::int16_t> pcm;
    for (int block = 0; block < 1000000; ++block) {
        pcm.clear();
        if (!decoder->decode(pcm)) return 0;
        if (pcm.size() % static_cast<std::size_t>(format.channels) != 0) std::abort();
        if (pcm.size() > 65536u * 2) std::abort();
    }
    std::abort();  // a decoder that never ends
}
