#include "platform/win32/loudness_measurer.h"

#include <algorithm>
#include <atomic>
#include <deque>

#include "platform/decode/open_song.h"
#include "platform/mp3/mp3_frames.h"
#include "platform/pcm/loudness_meter.h"
#include "platform/win32/holding_thread.h"
#include "platform/win32/mp3_player.h"
#include "platform/win32/scoped.h"
#include "platform/win32/song_decoders.h"
#include "platform/win32/song_file.h"
#include "platform/win32/text_936.h"
#include "platform/win32/trace.h"

namespace platform {
namespace win32 {
namespace {

constexpr DWORD kIdleWait = 10000;  // the thread's longest sleep; it also ends on its event
constexpr DWORD kSongWait = 50;     // how often it looks whether the song is over

std::uint64_t joined(DWORD high, DWORD low) { return (std::uint64_t{high} << 32) | low; }

// A file's size and last write time, as the player checks a song against
// what it was given: no reading, nothing to wait for.
std::optional<FileStamp> sizeAndTimeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(toWide(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    return FileStamp{joined(data.nFileSizeHigh, data.nFileSizeLow),
                     joined(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime), 0};
}

bool sameSizeAndTime(const FileStamp& a, const FileStamp& b) { return a.size == b.size && a.time == b.time; }

// Up to `size` bytes of an open file from `offset`.
std::string bytesAt(HANDLE file, std::uint64_t offset, std::size_t size) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    std::string bytes(size, '\0');
    DWORD read = 0;
    if (size == 0 || !SetFilePointerEx(file, at, nullptr, FILE_BEGIN) ||
        !ReadFile(file, &bytes[0], static_cast<DWORD>(size), &read, nullptr))
        read = 0;
    bytes.resize(read);
    return bytes;
}

// The whole stamp, the fingerprint read from both ends of the file: on the
// measuring thread only.
std::optional<FileStamp> stampOf(const std::string& path) {
    const ScopedHandle file(nullIfInvalid(CreateFileW(toWide(path).c_str(), GENERIC_READ,
                                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)));
    BY_HANDLE_FILE_INFORMATION information;
    if (!file || !GetFileInformationByHandle(file.get(), &information)) return std::nullopt;
    FileStamp stamp{joined(information.nFileSizeHigh, information.nFileSizeLow),
                    joined(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime), 0};
    const std::size_t span = static_cast<std::size_t>(std::min<std::uint64_t>(stamp.size, kFingerprintSpan));
    stamp.fingerprint = fingerprintOf(bytesAt(file.get(), 0, span), bytesAt(file.get(), stamp.size - span, span));
    return stamp;
}

// What was measured before: at most the limit the cache reads, so that no
// file, however large, holds the measuring up for long.
LoudnessCache readCache(const std::string& cacheFile) {
    LoudnessCache cache;
    const ScopedHandle file(nullIfInvalid(CreateFileW(toWide(cacheFile).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)));
    if (file) cache.read(bytesAt(file.get(), 0, LoudnessCache::kMostBytes + 1));
    return cache;
}

// A whole file of `text`; false, traced, when it could not be written.
bool writeWhole(const std::wstring& path, const std::string& text) {
    const ScopedHandle file(
        nullIfInvalid(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!traced(static_cast<bool>(file), "CreateFileW", fromWide(path))) return false;
    DWORD written = 0;
    return traced(WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                      written == text.size(),
                  "WriteFile", fromWide(path));
}

// Writes the cache beside the program: a whole new file put in place of the
// old. False when it could not be (the old file read-only, or a folder): the
// new one is not left behind.
bool saveCache(const std::string& cacheFile, const std::string& text) {
    const std::wstring target = toWide(cacheFile), fresh = toWide(cacheFile + ".new");
    if (writeWhole(fresh, text) &&
        traced(MoveFileExW(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE, "MoveFileExW",
               cacheFile))
        return true;
    if (GetFileAttributesW(fresh.c_str()) != INVALID_FILE_ATTRIBUTES)
        traced(DeleteFileW(fresh.c_str()) != FALSE, "DeleteFileW", cacheFile + ".new");
    return false;
}

}  // namespace

struct LoudnessMeasurer::Shared {
    Shared() { InitializeCriticalSection(&lock); }
    ~Shared() {
        delete latest.load();
        DeleteCriticalSection(&lock);
    }

    std::string cacheFile;  // set before the thread starts
    // Between the GUI's thread and the measuring thread only.
    CRITICAL_SECTION lock;
    ScopedHandle wake{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    std::deque<std::string> queue;  // under the lock
    bool running = false;           // a thread serves the queue; under the lock
    HWND notified = nullptr;        // under the lock
    UINT notKeptMessage = 0;
    volatile LONG quit = 0;
    // The newest copy of what the player may use, until the player takes it:
    // each side owns what it took out of here.
    std::atomic<const LoudnessCache*> latest{nullptr};

    void handOver(const LoudnessCache& checked) { delete latest.exchange(new LoudnessCache(checked)); }
    void tellNotKept() {
        EnterCriticalSection(&lock);
        const HWND window = notified;
        const UINT message = notKeptMessage;
        LeaveCriticalSection(&lock);
        if (window) PostMessageW(window, message, 0, 0);
    }
};

namespace {

using Shared = LoudnessMeasurer::Shared;

void measure(Shared& shared) {
    // Below everything else: the game and the player come first.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
    // Read here, when 音量均衡 is first used: a start without it reads nothing.
    LoudnessCache stored = readCache(shared.cacheFile);
    LoudnessCache checked;  // what the player may use: measured, or found as the file is, this run
    std::deque<std::string> unmeasured;
    bool toldNotKept = false;
    SongDecoders codecs(false);  // kept from song to song
    for (;;) {
        EnterCriticalSection(&shared.lock);
        std::deque<std::string> asked;
        asked.swap(shared.queue);
        LeaveCriticalSection(&shared.lock);
        if (shared.quit) break;
        // What the file knows is checked first, a moment for each song: none
        // waits behind the measuring of another.
        bool found = false;
        for (const std::string& path : asked) {
            const std::optional<FileStamp> stamp = stampOf(path);
            if (!stamp) continue;
            const MeasuredSong* known = stored.find(path);
            if (known && known->stamp == *stamp) {
                checked.put(*known);
                found = true;
            } else if (std::find(unmeasured.begin(), unmeasured.end(), path) == unmeasured.end()) {
                unmeasured.push_back(path);
            }
        }
        if (found) shared.handOver(checked);
        if (unmeasured.empty()) {
            WaitForSingleObject(shared.wake.get(), kIdleWait);
            continue;
        }
        const std::string path = unmeasured.front();
        unmeasured.pop_front();
        const std::optional<FileStamp> stamp = stampOf(path);
        if (!stamp) continue;
        const auto measured = measureSong(path, shared.quit, codecs);
        if (!measured) continue;
        const MeasuredSong song{path, *stamp, *measured};
        checked.put(song);
        shared.handOver(checked);
        stored.put(song);
        // Kept for this run in any case; the user hears once why the next start measures again.
        if (!saveCache(shared.cacheFile, stored.text()) && !toldNotKept) {
            toldNotKept = true;
            shared.tellNotKept();
        }
    }
}

}  // namespace

std::optional<std::optional<pcm::Loudness>> measureSong(const std::string& path, const volatile LONG& stop,
                                                        SongDecoders& codecs) {
    auto source = std::make_unique<mp3::FileSource>(openSongFile(path));
    if (!source->isOpen()) return std::nullopt;
    const std::unique_ptr<decode::Decoder> decoder = decode::openSong(std::move(source), codecs);
    if (!decoder) return std::nullopt;
    pcm::LoudnessMeter meter(decoder->format().sampleRate, decoder->format().channels);
    std::vector<std::int16_t> song;
    bool any = false;
    for (;;) {
        // A song comes first: measuring waits until it is over.
        while (songPlaying() && !stop) Sleep(kSongWait);
        if (stop) return std::nullopt;
        song.clear();
        if (!decoder->decode(song)) break;
        meter.add(song.data(), song.size());
        any = true;
    }
    if (!any) return std::nullopt;
    const std::optional<double> lufs = meter.integrated();
    if (!lufs) return std::optional<pcm::Loudness>();  // measured: too short or silent
    return std::optional<pcm::Loudness>(pcm::Loudness{*lufs, meter.samplePeak()});
}

LoudnessMeasurer::LoudnessMeasurer() : shared_(std::make_shared<Shared>()) {}

void LoudnessMeasurer::keepIn(const std::string& cacheFile) { shared_->cacheFile = cacheFile; }

void LoudnessMeasurer::notify(HWND window, UINT notKept) {
    EnterCriticalSection(&shared_->lock);
    shared_->notified = window;
    shared_->notKeptMessage = notKept;
    LeaveCriticalSection(&shared_->lock);
}

LoudnessMeasurer::~LoudnessMeasurer() {
    InterlockedExchange(&shared_->quit, 1);
    SetEvent(shared_->wake.get());
}

void LoudnessMeasurer::request(const std::vector<std::string>& files) {
    EnterCriticalSection(&shared_->lock);
    for (const std::string& file : files)
        if (std::find(shared_->queue.begin(), shared_->queue.end(), file) == shared_->queue.end())
            shared_->queue.push_back(file);
    const bool start = !shared_->running;
    shared_->running = true;
    LeaveCriticalSection(&shared_->lock);
    SetEvent(shared_->wake.get());
    if (!start) return;
    if (!startHolding(shared_, &measure, "loudness")) {
        EnterCriticalSection(&shared_->lock);
        shared_->running = false;
        LeaveCriticalSection(&shared_->lock);
    }
}

std::optional<pcm::Loudness> LoudnessMeasurer::find(const std::string& path) const {
    if (const LoudnessCache* newer = shared_->latest.exchange(nullptr)) taken_.reset(newer);
    const MeasuredSong* song = taken_ ? taken_->find(path) : nullptr;
    if (!song) return std::nullopt;
    const std::optional<FileStamp> stamp = sizeAndTimeOf(path);
    return stamp && sameSizeAndTime(*stamp, song->stamp) ? song->loudness : std::nullopt;
}

}  // namespace win32
}  // namespace platform
