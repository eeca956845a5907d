#pragma once
// The recordings of the tests' sound system (tests/e2e/wine_env.sh): a file a
// sink, named by an environment variable, 16-bit stereo at 44.1 kHz, growing
// with the sink's clock.
#include <windows.h>

#include <cstdlib>
#include <string>

namespace bench {

// The recording's Windows path (Wine maps the Linux root to Z:).
inline std::string sinkFile(const char* variable) {
    const char* file = std::getenv(variable);
    std::string path = "Z:";
    for (const char* c = file ? file : ""; *c; ++c) path += *c == '/' ? '\\' : *c;
    return path;
}

// Its size now, in whole frames' bytes.
inline long long sinkFileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return ((static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow) / 4 * 4;
}

}  // namespace bench
