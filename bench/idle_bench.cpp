// What an armed player costs while nothing plays, before any song and after
// one: what its sound output writes into the sink, and (read off top by
// scripts/bench.sh, which sees the line "measuring SECONDS PHASE" first) its
// processor time and that of Wine's server.
// Usage (from the build folder, under Wine with the sink): idle_bench SECONDS
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/e2e/driver.h"
#include "tests/e2e/songs.h"

namespace {

long long sinkSize() {
    const char* file = std::getenv("JUKEBOX_SOUND_FILE");
    std::string path = "Z:";
    for (const char* c = file ? file : ""; *c; ++c) path += *c == '/' ? '\\' : *c;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The processor time is for scripts/bench.sh to read off top: Wine does not
// count another process's times.
void measure(const char* phase, int seconds) {
    std::printf("measuring %d %s\n", seconds, phase);
    std::fflush(stdout);
    const long long bytes = sinkSize();
    Sleep(static_cast<DWORD>(seconds * 1000));
    std::printf("%-24s sound output writes %lld bytes a second into the sink\n", phase,
                (sinkSize() - bytes) / seconds);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const std::string folder = e2e::freshFolder("idle");
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + "tone1s-mono.mp3"}));
    e2e::Player player(folder);
    e2e::bringDesktopToFront();
    Sleep(2000);
    measure("armed, before any song:", seconds);
    e2e::pressKey(VK_F5);
    Sleep(3000);
    measure("armed, after one song:", seconds);
    return 0;
}
