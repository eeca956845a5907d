// What measuring a song's loudness takes: a four-minute song decoded with the
// system's codec and metered, as the player's measuring thread does it
// (here at normal priority, on an idle machine).
// Usage (from the build folder, under Wine): loudness_bench SONG [ROUNDS]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/timing.h"
#include "platform/win32/loudness_measurer.h"

int main(int argc, char** argv) {
    if (argc < 2) return 1;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    std::vector<double> times;
    std::optional<std::optional<pcm::Loudness>> found;
    const volatile LONG never = 0;
    platform::win32::SongDecoders codecs(false);
    for (int i = 0; i < rounds; ++i) {
        const LONGLONG start = bench::now();
        found = platform::win32::measureSong(argv[1], never, codecs);
        times.push_back(bench::milliseconds(bench::now() - start));
    }
    if (!found || !*found) {
        std::printf("%s: nothing measured\n", argv[1]);
        return 1;
    }
    std::printf("measuring %s: median %.0f ms over %d rounds (%.1f LUFS, peak %.3f)\n", argv[1], bench::median(times),
                rounds, (*found)->lufs, (*found)->peak);
    return 0;
}
