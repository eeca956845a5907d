// The MP4 box walker on any bytes, and the song's frames it gives.
#include "platform/decode/mp4_boxes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const auto span = decode::mp4SongSpan(data, size)) {
        (void)decode::songFrames(*span, 48000, 0);
        (void)decode::songFrames(*span, 44100, 1LL << 40);
    }
    return 0;
}
