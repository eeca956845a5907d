// Figures of the MP3 player on this system: key-to-sound latency for a short
// and a long file, how long a new play holds the GUI thread, the output
// queue, and what 200 plays in two seconds leave behind.
// Usage: player_bench SHORT.mp3 LONG.mp3
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "platform/win32/audio_endpoint.h"
#include "platform/win32/mp3_player.h"

namespace {

using bench::median;
using bench::milliseconds;
using bench::now;
using platform::win32::Mp3Player;

int threadCount() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    CloseHandle(snapshot);
    return count;
}

DWORD handleCount() {
    DWORD count = 0;
    GetProcessHandleCount(GetCurrentProcess(), &count);
    return count;
}

double privateMegabytes(bool peak) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(peak ? counters.PeakPagefileUsage : counters.PagefileUsage) / (1024.0 * 1024.0);
}

// Starts `file` over and over; returns the key-to-sound times and how long play() held the caller.
void latency(Mp3Player& player, const std::string& file, int rounds, std::vector<double>& toSound,
             std::vector<double>& held) {
    for (int i = 0; i < rounds; ++i) {
        const LONGLONG before = now();
        player.play(1, {file});
        held.push_back(milliseconds(now() - before));
        while (player.timing().firstSamples == 0 && milliseconds(now() - before) < 2000) Sleep(0);
        const auto t = player.timing();
        if (t.firstSamples) toSound.push_back(milliseconds(t.firstSamples - t.requested));
        Sleep(150);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: player_bench SHORT.mp3 LONG.mp3\n");
        return 2;
    }
    Mp3Player player;
    // The rows are armed a second before the first press.
    player.prepare({argv[1], argv[2]});
    Sleep(1000);
    std::vector<double> warm, unused;
    latency(player, argv[1], 3, warm, unused);  // the device and codec opened once before
    if (!warm.empty()) std::printf("key to first samples, first play of the run: %.2f ms\n", warm.front());

    std::vector<double> shortToSound, longToSound, held;
    latency(player, argv[1], 30, shortToSound, held);
    latency(player, argv[2], 30, longToSound, held);
    const double shortMedian = median(shortToSound), longMedian = median(longToSound);
    std::printf("key to first samples, short file: median %.2f ms over %zu plays\n", shortMedian,
                shortToSound.size());
    std::printf("key to first samples, long file:  median %.2f ms over %zu plays\n", longMedian, longToSound.size());
    std::printf("long / short: %.2f\n", shortMedian > 0 ? longMedian / shortMedian : 0.0);
    std::printf("a new play holds the calling (GUI) thread: median %.3f ms, max %.3f ms\n", median(held),
                *std::max_element(held.begin(), held.end()));
    std::printf("output queue: %d ms\n", platform::win32::AudioEndpoint::kQueueMilliseconds);

    player.stop();
    Sleep(500);
    const int threadsBefore = threadCount();
    const DWORD handlesBefore = handleCount();
    const double memoryBefore = privateMegabytes(false);
    for (int i = 0; i < 200; ++i) {
        player.play(1, {i % 2 ? argv[1] : argv[2]});
        Sleep(10);
    }
    player.stop();
    Sleep(1500);
    std::printf("200 plays in %d ms: threads %d -> %d, handles %lu -> %lu (0: not counted by this system), "
                "private memory %.2f -> %.2f MB\n",
                200 * 10, threadsBefore, threadCount(), handlesBefore, handleCount(), memoryBefore,
                privateMegabytes(false));

    // The same time of playing, endlessly repeated short file against the long one.
    for (const char* file : {argv[1], argv[2]}) {
        Sleep(500);
        const double idle = privateMegabytes(false);
        player.play(-1, {file});
        double peak = idle;
        for (int i = 0; i < 50; ++i) {
            Sleep(100);
            peak = std::max(peak, privateMegabytes(false));
        }
        player.stop();
        std::printf("playing %s for 5 s: private memory %.2f MB idle, %.2f MB at most (+%.2f MB)\n", file, idle, peak,
                    peak - idle);
    }
    return 0;
}
