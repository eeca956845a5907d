/*
 * Reads back the sink's recording from the byte offset it had at construction, keeping the left
 * channel and cutting it into 20 ms windows, each classed as silence or its strongest candidate
 * tone. runs, onset, heard, loudness(frequency) and waitUntilHeard all rebuild these windows from
 * the file on every call, so each call sees everything recorded up to then. level measures one
 * tone's amplitude over 50 ms blocks. loudness(from, to), runningStreams and the sound-system
 * changes hand their work to the run script through request files, then wait for a reply or for
 * the request to vanish. The device lookups enumerate the active endpoints anew on each call.
 */
#include <initguid.h>  // the property key of device names, defined here once

#include "tests/e2e/sound.h"

#include <windows.h>
#include <functiondiscoverykeys_devpkey.h>
#include <mmdeviceapi.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/e2e/driver.h"

namespace e2e {
namespace {

// The recording's sample rate; 20 ms windows are 882 frames.
constexpr int kRate = 44100;
constexpr int kWindow = kRate / 50;  // 20 ms
// Milliseconds of silence inside one tone that runs() still counts as that tone.
constexpr int kLongestDropout = 100;

// Maps a Unix path onto Wine's Z: drive, e.g. /tmp/s.raw becomes Z:\tmp\s.raw.
std::string windowsPathOf(const char* unixPath) {
    std::string path = "Z:";
    for (const char* c = unixPath; *c; ++c) path += *c == '/' ? '\\' : *c;
    return path;
}

// 0 when the file cannot be read, so a capture whose file does not exist yet starts at its first
// byte.
long long sizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Goertzel's recurrence gives the squared magnitude of one frequency over the window without a
// full transform.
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

// A window below RMS 1000 (of 32768) is silence, 0. Otherwise the candidate with the most power
// wins; on a tie the earlier one is kept, because the comparison is strict.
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

// Each frame is two int16 samples and only the left one is kept. A trailing partial window is
// dropped, so a 50 ms tail yields two windows.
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
    const std::vector<Window> heard = windows();
    std::vector<ToneRun> runs;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        // A lone window between two others of another tone is the edge of a
        // dropout misread (a few samples of the tone and the silence): silence.
        const bool lone = i > 0 && i + 1 < heard.size() && heard[i - 1].frequency != heard[i].frequency &&
                          heard[i + 1].frequency != heard[i].frequency;
        // E.g. windows 500, 600, 500: the 600 becomes silence, and the check below then merges
        // 500, 0, 500 into one run of 500 Hz. The first and last windows are never lone.
        const int frequency = lone ? 0 : heard[i].frequency;
        if (!runs.empty() && runs.back().frequency == frequency)
            runs.back().milliseconds += 20;
        else
            runs.push_back({frequency, 20});
        // A dropout within one tone: silence of at most 100 ms between two of its runs.
        const std::size_t n = runs.size();
        // E.g. 500:200, 0:40, 500:20 becomes 500:260. Only the run just changed is checked, so
        // merges happen as they arise.
        if (n >= 3 && runs[n - 2].frequency == 0 && runs[n - 2].milliseconds <= kLongestDropout &&
            runs[n - 3].frequency == runs[n - 1].frequency) {
            runs[n - 3].milliseconds += runs[n - 2].milliseconds + runs[n - 1].milliseconds;
            runs.resize(n - 2);
        }
    }
    return runs;
}

// Counts raw windows, without the lone-window or dropout smoothing that runs() applies.
int SoundCapture::onset(int frequency) const {
    int at = 0;
    for (const Window& w : windows()) {
        if (w.frequency == frequency) return at;
        at += 20;
    }
    return -1;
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

// Polls every 10 ms, and each poll rereads the whole capture; the unsigned tick difference stays
// correct across a wraparound.
bool SoundCapture::waitUntilHeard(int frequency, int milliseconds, unsigned long timeout) const {
    const DWORD start = GetTickCount();
    while (heard(frequency) < milliseconds) {
        if (GetTickCount() - start > timeout) return false;
        Sleep(10);
    }
    return true;
}

namespace {

struct ListedDevice {
    std::string name, id;
};

// Names longer than 511 bytes in the ANSI code page are cut short.
std::string ansi(const wchar_t* text) {
    char out[512] = {};
    WideCharToMultiByte(CP_ACP, 0, text, -1, out, sizeof out - 1, nullptr, nullptr);
    return out;
}

// Renders by default; eCapture lists inputs. A device is listed only when its id, its property
// store and a string friendly name all succeed, so positions count only listed devices. Each
// interface is released in the reverse order it was obtained.
std::vector<ListedDevice> outputDevices(EDataFlow flow = eRender) {
    std::vector<ListedDevice> devices;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    IMMDeviceEnumerator* enumerator = nullptr;
    IMMDeviceCollection* collection = nullptr;
    if (SUCCEEDED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                   reinterpret_cast<void**>(&enumerator))) &&
        SUCCEEDED(enumerator->EnumAudioEndpoints(flow, DEVICE_STATE_ACTIVE, &collection))) {
        UINT count = 0;
        collection->GetCount(&count);
        for (UINT i = 0; i < count; ++i) {
            IMMDevice* device = nullptr;
            IPropertyStore* properties = nullptr;
            LPWSTR id = nullptr;
            PROPVARIANT name;
            PropVariantInit(&name);
            if (SUCCEEDED(collection->Item(i, &device)) && SUCCEEDED(device->GetId(&id)) &&
                SUCCEEDED(device->OpenPropertyStore(STGM_READ, &properties)) &&
                SUCCEEDED(properties->GetValue(PKEY_Device_FriendlyName, &name)) && name.vt == VT_LPWSTR)
                devices.push_back({ansi(name.pwszVal), ansi(id)});
            PropVariantClear(&name);
            CoTaskMemFree(id);
            if (properties) properties->Release();
            if (device) device->Release();
        }
    }
    if (collection) collection->Release();
    if (enumerator) enumerator->Release();
    CoUninitialize();
    return devices;
}

}  // namespace

// Position from 1 in enumeration order; the first match wins when names repeat.
int deviceEntry(const std::string& name) {
    const std::vector<ListedDevice> devices = outputDevices();
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (devices[i].name == name) return static_cast<int>(i) + 1;
    return -1;
}

int inputEntry(const std::string& name) {
    const std::vector<ListedDevice> devices = outputDevices(eCapture);
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (devices[i].name == name) return static_cast<int>(i) + 1;
    return -1;
}

// Empty when no active render device has that name.
std::string deviceId(const std::string& name) {
    for (const ListedDevice& device : outputDevices())
        if (device.name == name) return device.id;
    return {};
}

// The names array follows the enum's order: Plug, Unplug, Default. The counter gives each request
// a new name. The wait's result is ignored, so the function returns after 5 s even if the script
// never acts.
void changeSoundSystem(SoundChange change, const std::string& sink) {
    static int count = 0;
    const char* const names[] = {"plug", "unplug", "default"};
    const char* what = names[static_cast<int>(change)];
    // The run script changes the sound system with pactl and keeps its recorders going.
    const std::string request = requestFromRunScript("sound-requests", std::to_string(++count),
                                                     std::string(what) + " " + sink + "\n");
    waitUntil([&] { return !fileExists(request); }, 5000);
}

double SoundCapture::level(int frequency, int from, int to) const {
    constexpr long long kBytesPerMillisecond = kRate * 4 / 1000;
    std::ifstream in(path_, std::ios::binary);
    // The byte offset is rounded down to a multiple of 4, so reading starts on a frame's left
    // sample.
    in.seekg(start_ + from * kBytesPerMillisecond - (start_ + from * kBytesPerMillisecond) % 4);
    // In blocks of 50 ms, whose 20 Hz of width take a copy that is stretched
    // a little (to follow another device's clock) as the same tone.
    constexpr int kBlock = kRate / 20;
    std::vector<double> block;
    std::int16_t frame[2];
    double sum = 0;
    int blocks = 0;
    for (long long i = 0; i < (to - from) * kRate / 1000 && in.read(reinterpret_cast<char*>(frame), sizeof frame); ++i) {
        block.push_back(frame[0]);
        if (static_cast<int>(block.size()) < kBlock) continue;
        // For a sine of amplitude A, the Goertzel magnitude over N samples is about A·N/2, so
        // 2·√power/N gives back A; e.g. A = 1000 gives about 1000.
        sum += 2 * std::sqrt(goertzel(block, frequency)) / kBlock;
        ++blocks;
        block.clear();
    }
    // Mean over whole blocks only; a partial block at the end is ignored, and 0 comes back when
    // none was complete.
    return blocks ? sum / blocks : 0;
}

void feedMicrophone(int hertz, int seconds) {
    static int count = 0;
    const std::string request = requestFromRunScript(
        "sound-requests", "feed" + std::to_string(++count),
        "feed mic " + std::to_string(hertz) + " " + std::to_string(seconds) + "\n");
    waitUntil([&] { return !fileExists(request); }, 5000);
}

// Copies the slice to a raw file for the run script. The reply sits beside the request, with
// .reply in place of .request; NaN comes back on a 10 s timeout or a reply that starts with no
// number.
double SoundCapture::loudness(int from, int to) const {
    static int count = 0;
    constexpr long long kBytesPerMillisecond = kRate * 4 / 1000;
    std::ifstream in(path_, std::ios::binary);
    in.seekg(start_ + from * kBytesPerMillisecond - (start_ + from * kBytesPerMillisecond) % 4);
    std::string bytes(static_cast<std::size_t>((to - from) * kBytesPerMillisecond), '\0');
    in.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
    // Cuts back to whole frames when the file ended before `to`.
    bytes.resize(static_cast<std::size_t>(in.gcount()) & ~std::size_t{3});
    const std::string name = "measure" + std::to_string(++count);
    const std::string folder = ownDirectory() + "e2e-work\\loudness\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    writeFile(folder + name + ".raw", bytes);
    const std::string request = requestFromRunScript("loudness", name, name + ".raw");
    const std::string reply = request.substr(0, request.size() - std::string(".request").size()) + ".reply";
    if (!waitUntil([&] { return fileExists(reply); }, 10000)) return std::nan("");
    const std::string value = readFile(reply);
    char* end = nullptr;
    const double lufs = std::strtod(value.c_str(), &end);
    return end == value.c_str() ? std::nan("") : lufs;
}

// -1 when no reply comes within 5 s; a reply that is not a number reads as 0.
int runningStreams() {
    static int count = 0;
    const std::string request = requestFromRunScript("sound-requests", "running" + std::to_string(++count), "running -\n");
    const std::string reply = request.substr(0, request.size() - std::string(".request").size()) + ".reply";
    if (!waitUntil([&] { return fileExists(reply); }, 5000)) return -1;
    return std::atoi(readFile(reply).c_str());
}

// E.g. "500Hz:200ms 0Hz:40ms ", with a trailing blank.
std::string describe(const std::vector<ToneRun>& runs) {
    std::ostringstream out;
    for (const auto& run : runs) out << run.frequency << "Hz:" << run.milliseconds << "ms ";
    return out.str();
}

}  // namespace e2e
