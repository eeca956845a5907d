// The loudness cache on any file: reading never fails, and what it kept
// reads back the same from the text it writes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/loudness_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LoudnessCache cache;
    cache.read(std::string(reinterpret_cast<const char*>(data), size));
    const std::string written = cache.text();
    platform::LoudnessCache again;
    again.read(written);
    if (again.text() != written) std::abort();
    return 0;
}
