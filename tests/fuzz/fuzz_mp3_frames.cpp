// The MP3 stream reader on any bytes: it never reads past them, and every
// frame it hands out starts with a layer III header of the frame's own size.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/mp3/mp3_frames.h"
#include "tests/fuzz/fuzz_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzBytes source(data, size);
    mp3::FrameReader reader(source);
    if (!reader.open()) return 0;
    std::vector<std::uint8_t> frame;
    std::size_t total = 0;
    while (reader.next(frame)) {
        const auto header = mp3::parseHeader(frame.data());
        if (!header || static_cast<std::size_t>(header->frameBytes) != frame.size()) std::abort();
        total += frame.size();
        if (total > size) std::abort();  // more frame bytes than there were bytes
    }
    return 0;
}
