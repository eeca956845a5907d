// The MP4 box walker on any bytes.
#include "platform/decode/mp4_boxes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)decode::mp4SongSpan(data, size);
    return 0;
}
