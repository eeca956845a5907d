// The microphone's way into the voice output, as heard on the sinks: the
// delay from the "Microphone" sink (fed by scripts/bench.sh with a 100 ms
// burst every second) to the cable, for the player and for mic_floor.exe
// (the plainest passthrough) in the same run, and how the player's delay
// moves over the run; the lines "measuring SECONDS PHASE" let
// scripts/bench.sh read the processor time meanwhile, of the floor, of the
// player with the microphone on and, for comparison, off.
// Usage (from the build folder, under Wine with the sound system):
//     mic_bench LONG SHORT   (seconds: the player at rest; each other phase)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/sink_files.h"
#include "bench/timing.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/songs.h"

namespace {

constexpr int kRate = 44100;
constexpr int kLoud = 12000;  // the bursts are louder; the song at 25 % is not

// The sample (from `from`, in frames) where each burst begins: a loud sample after 200 ms of quiet.
std::vector<long long> onsets(const std::string& path, long long from) {
    std::vector<long long> found;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return found;
    LARGE_INTEGER at;
    at.QuadPart = from;
    SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
    std::vector<short> chunk(64 * 1024);
    DWORD got = 0;
    long long frame = 0, quiet = 0;
    while (ReadFile(file, chunk.data(), static_cast<DWORD>(chunk.size() * sizeof(short)), &got, nullptr) && got > 0) {
        for (DWORD i = 0; i + 1 < got / sizeof(short); i += 2, ++frame) {
            const bool loud = chunk[i] > kLoud || chunk[i] < -kLoud;
            if (loud && quiet >= kRate / 5) found.push_back(frame);
            quiet = loud ? 0 : quiet + 1;
        }
    }
    CloseHandle(file);
    return found;
}

// Milliseconds from each burst on the microphone to the same on the cable, over `seconds`.
std::vector<double> delays(int seconds) {
    const std::string mic = bench::sinkFile("JUKEBOX_MIC_FILE"), cable = bench::sinkFile("JUKEBOX_CABLE_FILE");
    const long long micFrom = bench::sinkFileSize(mic), cableFrom = bench::sinkFileSize(cable);
    Sleep(static_cast<DWORD>(seconds * 1000));
    const std::vector<long long> said = onsets(mic, micFrom), heard = onsets(cable, cableFrom);
    std::vector<double> result;
    std::size_t j = 0;
    for (long long at : said) {
        while (j < heard.size() && heard[j] < at) ++j;
        if (j < heard.size() && heard[j] - at < kRate / 3) result.push_back(1000.0 * static_cast<double>(heard[j] - at) / kRate);
    }
    return result;
}

void report(const char* who, const std::vector<double>& found) {
    if (found.empty()) {
        std::printf("  %s: no burst came through\n", who);
        return;
    }
    const std::size_t tenth = std::max<std::size_t>(found.size() / 10, 1);
    const std::vector<double> first(found.begin(), found.begin() + static_cast<long>(tenth));
    const std::vector<double> last(found.end() - static_cast<long>(tenth), found.end());
    double low = found[0], high = found[0];
    for (double d : found) low = std::min(low, d), high = std::max(high, d);
    std::printf("  %s: median %.1f ms over %zu bursts (%.1f to %.1f); first tenth %.1f ms, last tenth %.1f ms\n", who,
                bench::median(found), found.size(), low, high, bench::median(first), bench::median(last));
}

// The player in a folder of its own with this jukebox.ini, a song on F5.
std::string folderWith(const char* name, const std::string& settings) {
    const std::string folder = e2e::freshFolder(name);
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + "long30min.mp3"}));
    e2e::writeFile(folder + "jukebox.ini", settings);
    return folder;
}

void measuring(int seconds, const char* phase) {
    std::printf("measuring %d %s\n", seconds, phase);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 600;
    const int brief = argc > 2 ? std::atoi(argv[2]) : 60;
    const std::string voice = "[sound]\r\nvoice=CABLE Input (VB-Audio Virtual Cable)\r\nvoiceVolume=25\r\n";
    std::vector<double> floor, player, playing;
    {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        std::string line = "mic_floor.exe " + std::to_string(brief + 2);
        CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
        Sleep(1000);
        measuring(brief, "the floor program, passing the microphone through:");
        floor = delays(brief);
        WaitForSingleObject(process.hProcess, 5000);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    {
        e2e::Player p(folderWith("mic-bench", voice + "microphone=Monitor of Microphone\r\n"));
        e2e::bringDesktopToFront();
        Sleep(1500);
        measuring(seconds, "microphone on, at rest:");
        player = delays(seconds);
        e2e::pressKey(VK_F5);  // 30 minutes of 440 Hz, at 25 % quieter than the bursts on the cable
        Sleep(500);
        measuring(brief, "microphone on, while a song plays:");
        playing = delays(brief);
    }
    {
        e2e::Player p(folderWith("mic-bench-off", voice));
        e2e::bringDesktopToFront();
        Sleep(1500);
        measuring(brief, "microphone off, at rest:");
        Sleep(static_cast<DWORD>(brief * 1000));
        e2e::pressKey(VK_F5);
        Sleep(500);
        measuring(brief, "microphone off, while a song plays:");
        Sleep(static_cast<DWORD>(brief * 1000));
    }
    std::printf("microphone to cable, as the sinks play it:\n");
    report("floor (10 ms buffers passed through)", floor);
    report("player, at rest", player);
    report("player, while a song plays", playing);
    return 0;
}
