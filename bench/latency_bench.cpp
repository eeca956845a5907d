// Key to sound, as a player meets it: a key pressed with SendInput while
// another program has the focus, up to the first loud sample that Wine's
// sound output plays into the default sink, as recorded from its monitor. The floor is floor_player.exe, a
// ready buffer written to a device opened at start, measured in the same run.
// Also the silent gaps in 24 s of a tone while twice as many busy threads as
// cores load the machine, for the player and for the one-buffer program.
// And both again with 音量均衡 measuring 13 songs in the background, against
// the same player with nothing being measured; and the first key pressed as
// the program starts with a loudness cache file of 100,000 lines.
// Usage (from the build folder, under Wine with the sound system of tests/e2e/wine_env.sh):
//     latency_bench ROUNDS [keys|gaps|measuring-keys|measuring-gaps|huge-cache-keys]   (the first two by default)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/sink_files.h"
#include "bench/timing.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/songs.h"

namespace {

using bench::median;
using bench::milliseconds;
using bench::now;

constexpr int kLoud = 2000;      // a sample this loud is sound, not silence or dither
constexpr int kFrameBytes = 4;   // 16-bit stereo
constexpr int kRate = 44100;
constexpr int kGapSeconds = 24;

// A sound sink file, named by an environment variable of tests/e2e/wine_env.sh.
class Sink {
public:
    explicit Sink(const char* variable = "JUKEBOX_SOUND_FILE") : path_(bench::sinkFile(variable)) {}
    long long size() const { return bench::sinkFileSize(path_); }
    // The left channel from byte `from` (a frame boundary) on.
    std::vector<short> samples(long long from) const {
        std::vector<short> left;
        HANDLE file = CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return left;
        LARGE_INTEGER at;
        at.QuadPart = from;
        SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
        std::vector<short> chunk(64 * 1024);
        DWORD got = 0;
        while (ReadFile(file, chunk.data(), static_cast<DWORD>(chunk.size() * sizeof(short)), &got, nullptr) && got > 0)
            for (DWORD i = 0; i + 1 < got / sizeof(short); i += 2) left.push_back(chunk[i]);
        CloseHandle(file);
        return left;
    }

private:
    std::string path_;
};

// Presses the key and returns, for each sink, the milliseconds of the sink's
// own timeline from the press to the first loud sample; -1 when none came
// within two seconds. The recording grows with the sink's clock, so a sample's
// place in it is when the sink played it; the press is placed where the
// recording stood then, which counts the recorder's own delay in every figure.
std::vector<double> keyToSound(WORD key, const std::vector<Sink>& sinks = {Sink()}) {
    std::vector<long long> pressedAt, scanned;
    for (const Sink& sink : sinks) pressedAt.push_back(sink.size());
    scanned = pressedAt;
    std::vector<double> times(sinks.size(), -1);
    const LONGLONG pressed = now();
    e2e::pressKey(key);
    std::size_t waiting = sinks.size();
    while (waiting > 0 && milliseconds(now() - pressed) < 2000) {
        for (std::size_t i = 0; i < sinks.size(); ++i) {
            const long long size = sinks[i].size();
            if (times[i] >= 0 || size <= scanned[i]) continue;
            const std::vector<short> left = sinks[i].samples(scanned[i]);
            for (std::size_t j = 0; j < left.size(); ++j)
                if (left[j] > kLoud || left[j] < -kLoud) {
                    const long long frames = (scanned[i] - pressedAt[i]) / kFrameBytes + static_cast<long long>(j);
                    times[i] = 1000.0 * static_cast<double>(frames) / kRate;
                    --waiting;
                    break;
                }
            scanned[i] = size;
        }
        Sleep(1);
    }
    return times;
}

// Silent stretches of 5 ms or more between the first and the last loud sample.
struct Gaps {
    int count = 0;
    int milliseconds = 0;
};
Gaps gapsIn(const std::vector<short>& left) {
    constexpr std::size_t kWindow = kRate / 200;  // 5 ms
    std::vector<bool> loud;
    for (std::size_t at = 0; at + kWindow <= left.size(); at += kWindow) {
        bool any = false;
        for (std::size_t i = at; i < at + kWindow && !any; ++i) any = left[i] > kLoud || left[i] < -kLoud;
        loud.push_back(any);
    }
    std::size_t first = 0, last = loud.size();
    while (first < loud.size() && !loud[first]) ++first;
    while (last > first && !loud[last - 1]) --last;
    Gaps gaps;
    for (std::size_t i = first; i < last; ++i) {
        if (loud[i]) continue;
        if (i == first || loud[i - 1]) ++gaps.count;
        gaps.milliseconds += 5;
    }
    return gaps;
}

// Twice as many threads as cores, spinning at normal priority while it lives.
class Load {
public:
    Load() {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        for (DWORD i = 0; i < 2 * info.dwNumberOfProcessors; ++i)
            threads_.push_back(CreateThread(nullptr, 0, &spin, const_cast<LONG*>(&stop_), 0, nullptr));
    }
    ~Load() {
        stop_ = 1;
        for (HANDLE thread : threads_) {
            WaitForSingleObject(thread, INFINITE);
            CloseHandle(thread);
        }
    }
    std::size_t threads() const { return threads_.size(); }

private:
    static DWORD WINAPI spin(void* stop) {
        volatile unsigned long work = 0;
        while (!*static_cast<volatile LONG*>(stop)) ++work;
        return 0;
    }
    volatile LONG stop_ = 0;
    std::vector<HANDLE> threads_;
};

Gaps gapsUnderLoad(WORD key, int seconds) {
    const Sink sink;
    const long long from = sink.size();
    {
        Load load;
        Sleep(300);
        e2e::pressKey(key);
        Sleep(static_cast<DWORD>(seconds * 1000 + 800));
    }
    return gapsIn(sink.samples(from));
}

class Floor {
public:
    explicit Floor(int seconds) {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        std::string line = "floor_player.exe " + std::to_string(seconds);
        CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_);
        e2e::waitUntil([] { return !e2e::hotkeyFree(VK_F1); }, 10000);
        Sleep(500);
    }
    ~Floor() {
        TerminateProcess(process_.hProcess, 0);
        WaitForSingleObject(process_.hProcess, 5000);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }

private:
    PROCESS_INFORMATION process_{};
};

// A player whose pack holds F1 and F2 with these songs, and whose jukebox.ini holds `settings`.
std::unique_ptr<e2e::Player> startPlayer(const std::string& name, const std::string& f1, const std::string& f2 = "",
                                         const std::string& settings = "") {
    const std::string folder = e2e::freshFolder(name);
    if (!settings.empty()) e2e::writeFile(folder + "jukebox.ini", settings);
    std::string ini = "[P]\r\n" + e2e::cp936("快捷键") + "1=112\r\n" + e2e::cp936("快捷键") + "2=113\r\n" +
                      e2e::cp936("路径") + "1=" + e2e::songsFolder() + f1 + "\r\n" + e2e::cp936("路径") + "2=" +
                      (f2.empty() ? "" : e2e::songsFolder() + f2) + "\r\n";
    e2e::writeFile(folder + "pz.ini", ini);
    auto player = std::make_unique<e2e::Player>(folder);
    e2e::bringDesktopToFront();
    return player;
}

void report(const char* what, const std::vector<double>& times, double floor) {
    std::printf("%-44s median %6.1f ms  (%zu presses)", what, median(times), times.size());
    if (floor > 0) std::printf("  ratio to the floor %.2f", median(times) / floor);
    std::printf("\n");
}

void keys(int rounds) {
    std::vector<double> floorTimes, firstTimes, laterTimes, otherFormatTimes, withVoiceTimes, voiceLag;
    {
        Floor floor(1);
        e2e::bringDesktopToFront();
        for (int i = 0; i < rounds; ++i) {
            floorTimes.push_back(keyToSound(VK_F1)[0]);
            Sleep(1500);
        }
    }
    for (int i = 0; i < rounds; ++i) {
        auto player = startPlayer("latency-first", "tone1s-mono.mp3");
        Sleep(1000);  // the window is up; the user reaches for the key
        firstTimes.push_back(keyToSound(VK_F1)[0]);
        Sleep(1200);
    }
    {
        auto player = startPlayer("latency-later", "tone1s-mono.mp3", "mpeg2.mp3");
        keyToSound(VK_F1);
        Sleep(1500);
        for (int i = 0; i < rounds; ++i) {
            laterTimes.push_back(keyToSound(VK_F1)[0]);
            Sleep(1500);
        }
        for (int i = 0; i < rounds; ++i) {  // a song of another rate, then ours again
            keyToSound(VK_F2);
            Sleep(2300);
            otherFormatTimes.push_back(keyToSound(VK_F1)[0]);
            Sleep(1500);
        }
    }
    {  // the same song also into a virtual cable at half its loudness
        auto player = startPlayer("latency-voice", "tone1s-mono.mp3", "", "[sound]\r\nvoice=CABLE Input (VB-Audio Virtual Cable)\r\nvoiceVolume=50\r\n");
        const std::vector<Sink> sinks = {Sink(), Sink("JUKEBOX_CABLE_FILE")};
        keyToSound(VK_F1, sinks);
        Sleep(1500);
        for (int i = 0; i < rounds; ++i) {
            const auto times = keyToSound(VK_F1, sinks);
            withVoiceTimes.push_back(times[0]);
            voiceLag.push_back(times[1] - times[0]);
            Sleep(1500);
        }
    }
    const double floor = median(floorTimes);
    std::printf("key to first sound in the sink, under Wine:\n");
    report("floor (ready buffer, device open at start)", floorTimes, 0);
    report("player, first press after start", firstTimes, floor);
    report("player, later presses", laterTimes, floor);
    report("player, first press after a 22.05 kHz song", otherFormatTimes, floor);
    report("player, later presses, with a voice output", withVoiceTimes, floor);
    std::printf("%-44s median %6.1f ms after the device the user hears\n", "the voice output's first sound", median(voiceLag));

}

void gaps() {
    Gaps player, oneBuffer;
    {
        auto p = startPlayer("gaps", "tone24s.mp3");
        player = gapsUnderLoad(VK_F1, kGapSeconds);
    }
    {
        Floor floorPlayer(kGapSeconds);
        e2e::bringDesktopToFront();
        oneBuffer = gapsUnderLoad(VK_F1, kGapSeconds);
    }
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    std::printf("silent gaps of 5 ms or more in %d s of a tone, %lu busy threads on %lu cores:\n", kGapSeconds,
                2 * info.dwNumberOfProcessors, info.dwNumberOfProcessors);
    std::printf("  player:             %d gaps, %d ms\n", player.count, player.milliseconds);
    std::printf("  one ready buffer:   %d gaps, %d ms\n", oneBuffer.count, oneBuffer.milliseconds);
}

// A player whose row 1 (F1) plays `song`, and whose other rows hold twelve
// links to the 30-minute song of scripts/bench.sh, so that with 音量均衡
// (normalize) on it measures 13 songs, one after another, all the while.
// `cache`, when given, is its loudness cache file at the start.
std::unique_ptr<e2e::Player> startMeasuringPlayer(const std::string& name, int normalize, const std::string& song,
                                                  const std::string& cache = {}) {
    const std::string folder = e2e::freshFolder(name);
    if (!cache.empty()) e2e::writeFile(folder + "jukebox-loudness.txt", cache);
    e2e::writeFile(folder + "jukebox.ini", "[sound]\r\nnormalize=" + std::to_string(normalize) + "\r\n");
    std::string ini = "[P]\r\n" + e2e::cp936("快捷键") + "1=112\r\n" + e2e::cp936("路径") + "1=" + e2e::songsFolder() +
                      song + "\r\n";
    for (int k = 2; k <= 13; ++k) {
        const std::string copy = folder + "long" + std::to_string(k) + ".mp3";
        CreateHardLinkA(copy.c_str(), (e2e::songsFolder() + "long30min.mp3").c_str(), nullptr);
        ini += e2e::cp936("路径") + std::to_string(k) + "=" + copy + "\r\n";
    }
    e2e::writeFile(folder + "pz.ini", ini);
    auto player = std::make_unique<e2e::Player>(folder);
    e2e::bringDesktopToFront();
    return player;
}

// How many songs the player's cache holds so far.
int measuredSongs(const e2e::Player& player) {
    const std::string cache = e2e::readFile(player.folder() + "jukebox-loudness.txt");
    int lines = 0;
    for (char c : cache) lines += c == '\n';
    return lines > 0 ? lines - 1 : 0;
}

void measuringKeys(int rounds) {
    std::printf("with 13 songs being measured in the background (normalize=2), against nothing measured (0):\n");
    for (int normalize : {0, 2}) {
        std::vector<double> times;
        auto player = startMeasuringPlayer("measuring-keys", normalize, "tone1s-mono.mp3");
        Sleep(500);
        for (int i = 0; i < rounds; ++i) {
            times.push_back(keyToSound(VK_F1)[0]);
            Sleep(1500);
        }
        const int measured = measuredSongs(*player);
        std::printf("  normalize=%d: key to first sound median %.1f ms (%d presses); songs measured by the last: %d of 13\n",
                    normalize, median(times), rounds, measured);
    }
}

// A cache file of other songs, far more lines than the program keeps.
std::string hugeCache() {
    std::string cache = "jukebox loudness 2\r\n";
    for (int i = 0; i < 100000; ++i)
        cache += "4000000\t1\t00000000000000ff\t-16.000000\t0.500000\tC:\\Music\\" + std::to_string(i) + ".mp3\r\n";
    return cache;
}

void hugeCacheKeys(int rounds) {
    std::vector<double> first, later;
    const std::string cache = hugeCache();
    for (int i = 0; i < rounds; ++i) {
        auto player = startMeasuringPlayer("huge-cache-keys", 2, "tone1s-mono.mp3", cache);
        first.push_back(keyToSound(VK_F1)[0]);  // -1: none within 2 s
        Sleep(1500);
        later.push_back(keyToSound(VK_F1)[0]);
    }
    std::printf("with a loudness cache file of 100,000 lines (%zu KB), normalize=2: key to first sound, the key pressed "
                "as the window shows median %.1f ms, the next %.1f ms (%d starts; -1: none within 2 s)\n",
                cache.size() / 1024, median(first), median(later), rounds);
}

void measuringGaps() {
    for (int normalize : {0, 2}) {
        auto player = startMeasuringPlayer("measuring-gaps", normalize, "tone24s.mp3");
        const Gaps found = gapsUnderLoad(VK_F1, kGapSeconds);
        std::printf("  normalize=%d: silent gaps in %d s of a tone under load: %d gaps, %d ms; songs measured by the end: %d of 13\n",
                    normalize, kGapSeconds, found.count, found.milliseconds, measuredSongs(*player));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
    const std::string part = argc > 2 ? argv[2] : "";
    if (part == "measuring-keys") return measuringKeys(rounds), 0;
    if (part == "measuring-gaps") return measuringGaps(), 0;
    if (part == "huge-cache-keys") return hugeCacheKeys(rounds), 0;
    if (part != "gaps") keys(rounds);
    if (part != "keys") gaps();
    return 0;
}
