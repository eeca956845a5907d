#include "tests/e2e/sound.h"

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

constexpr int kRate = 44100;
constexpr int kWindow = kRate / 50;  // 20 ms

std::string windowsPathOf(const char* unixPath) {
    std::string path = "Z:";
    for (const char* c = unixPath; *c; ++c) path += *c == '/' ? '\\' : *c;
    return path;
}

long long sizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

double goertzel(const std::vector<double>& x, int frequency) {
    const double w = 2 * 3.14159265358979 * frequency / kRate;
    const double coefficient = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (double v : x) {
        const double s = v + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

double rms(const std::vector<double>& window) {
    double energy = 0;
    for (double v : window) energy += v * v;
    return std::sqrt(energy / static_cast<double>(window.size()));
}

int dominant(const std::vector<double>& window) {
    if (rms(window) < 1000) return 0;  // silence
    std::vector<int> candidates{440};
    for (int f = 300; f <= 1500; f += 100) candidates.push_back(f);
    int best = 0;
    double bestPower = -1;
    for (int f : candidates) {
        const double power = goertzel(window, f);
        if (power > bestPower) bestPower = power, best = f;
    }
    return best;
}

}  // namespace

SoundCapture::SoundCapture(const char* sink) {
    const char* file = std::getenv(sink);
    path_ = file ? windowsPathOf(file) : std::string();
    start_ = sizeOf(path_);
}

std::vector<SoundCapture::Window> SoundCapture::windows() const {
    std::ifstream in(path_, std::ios::binary);
    in.seekg(start_);
    std::vector<Window> windows;
    std::vector<double> window;
    std::int16_t frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
        window.push_back(frame[0]);
        if (static_cast<int>(window.size()) < kWindow) continue;
        windows.push_back({dominant(window), rms(window)});
        window.clear();
    }
    return windows;
}

std::vector<ToneRun> SoundCapture::runs() const {
    std::vector<ToneRun> runs;
    for (const Window& w : windows()) {
        if (!runs.empty() && runs.back().frequency == w.frequency)
            runs.back().milliseconds += 20;
        else
            runs.push_back({w.frequency, 20});
    }
    return runs;
}

double SoundCapture::loudness(int frequency) const {
    double sum = 0;
    int count = 0;
    for (const Window& w : windows())
        if (w.frequency == frequency) sum += w.rms, ++count;
    return count ? sum / count : 0;
}

int SoundCapture::heard(int frequency) const {
    int total = 0;
    for (const auto& run : runs())
        if (run.frequency == frequency) total += run.milliseconds;
    return total;
}

bool SoundCapture::waitUntilHeard(int frequency, int milliseconds, unsigned long timeout) const {
    const DWORD start = GetTickCount();
    while (heard(frequency) < milliseconds) {
        if (GetTickCount() - start > timeout) return false;
        Sleep(10);
    }
    return true;
}

std::string describe(const std::vector<ToneRun>& runs) {
    std::ostringstream out;
    for (const auto& run : runs) out << run.frequency << "Hz:" << run.milliseconds << "ms ";
    return out.str();
}

}  // namespace e2e
