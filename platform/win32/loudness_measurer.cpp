#include "platform/win32/loudness_measurer.h"

#include <algorithm>
#include <deque>

#include "platform/loudness_cache.h"
#include "platform/mp3/mp3_frames.h"
#include "platform/pcm/loudness_meter.h"
#include "platform/pcm/song_window.h"
#include "platform/win32/acm_decoder.h"
#include "platform/win32/holding_thread.h"
#include "platform/win32/mp3_player.h"
#include "platform/win32/scoped.h"
#include "platform/win32/song_file.h"
#include "platform/win32/text_936.h"
#include "platform/win32/trace.h"

namespace platform {
namespace win32 {
namespace {

constexpr DWORD kIdleWait = 10000;  // the thread's longest sleep; it also ends on its event
constexpr DWORD kSongWait = 50;     // how often it looks whether the song is over

// A file's size and last write time, as the cache knows a file by them.
struct FileStamp {
    std::uint64_t size = 0, time = 0;
};
std::optional<FileStamp> stampOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(toWide(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    return FileStamp{(std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow,
                     (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime};
}

}  // namespace

struct LoudnessMeasurer::Shared {
    Shared() { InitializeCriticalSection(&lock); }
    ~Shared() { DeleteCriticalSection(&lock); }

    std::string cacheFile;           // set before the thread starts
    mutable CRITICAL_SECTION lock;
    ScopedHandle wake{CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    LoudnessCache cache;             // under the lock
    std::deque<std::string> queue;   // under the lock
    bool running = false;            // a thread serves the queue; under the lock
    volatile LONG quit = 0;

    // Reads what was measured before; none yet: nothing measured.
    void load() {
        const ScopedHandle file(nullIfInvalid(
            CreateFileW(toWide(cacheFile).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)));
        if (!file) return;
        LARGE_INTEGER size;
        if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > 16 * 1024 * 1024) return;
        std::string text(static_cast<std::size_t>(size.QuadPart), '\0');
        DWORD read = 0;
        if (!text.empty() && !ReadFile(file.get(), &text[0], static_cast<DWORD>(text.size()), &read, nullptr)) return;
        text.resize(read);
        EnterCriticalSection(&lock);
        cache.read(text);
        LeaveCriticalSection(&lock);
    }

    // Writes the cache beside the program: a whole new file put in place of the old.
    void save(const std::string& text) const {
        const std::string fresh = cacheFile + ".new";
        {
            const ScopedHandle file(nullIfInvalid(
                CreateFileW(toWide(fresh).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
            if (!traced(static_cast<bool>(file), "CreateFileW", fresh)) return;
            DWORD written = 0;
            if (!traced(WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                            written == text.size(),
                        "WriteFile", fresh))
                return;
        }
        traced(MoveFileExW(toWide(fresh).c_str(), toWide(cacheFile).c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE, "MoveFileExW",
               cacheFile);
    }
};

namespace {

using Shared = LoudnessMeasurer::Shared;

void measure(Shared& shared) {
    // Below everything else: the game and the player come first.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
    // Read here, when 音量均衡 is first used: a start without it reads nothing.
    shared.load();
    for (;;) {
        EnterCriticalSection(&shared.lock);
        std::string path;
        if (!shared.queue.empty()) {
            path = shared.queue.front();
            shared.queue.pop_front();
        }
        LeaveCriticalSection(&shared.lock);
        if (shared.quit) break;
        if (path.empty()) {
            WaitForSingleObject(shared.wake.get(), kIdleWait);
            continue;
        }
        const std::optional<FileStamp> stamp = stampOf(path);
        if (!stamp) continue;
        EnterCriticalSection(&shared.lock);
        const bool known = shared.cache.find(path, stamp->size, stamp->time) != nullptr;
        LeaveCriticalSection(&shared.lock);
        if (known) continue;
        const auto measured = measureSong(path, shared.quit);
        if (!measured) continue;
        EnterCriticalSection(&shared.lock);
        shared.cache.put({path, stamp->size, stamp->time, *measured});
        const std::string text = shared.cache.text();
        LeaveCriticalSection(&shared.lock);
        shared.save(text);
    }
}

}  // namespace

std::optional<std::optional<pcm::Loudness>> measureSong(const std::string& path, const volatile LONG& stop) {
    mp3::FileSource source(openSongFile(path));
    if (!source.isOpen()) return std::nullopt;
    mp3::FrameReader reader(source);
    if (!reader.open()) return std::nullopt;
    AcmDecoder decoder;
    if (!decoder.open(reader.format())) return std::nullopt;
    const int channels = reader.format().channels;
    pcm::SongWindow window(reader.gapless().skip, reader.gapless().length, channels);
    pcm::LoudnessMeter meter(reader.format().sampleRate, channels);
    std::vector<std::uint8_t> frame;
    std::vector<std::int16_t> decoded, song;
    bool any = false;
    while (!window.over() && reader.next(frame)) {
        // A song comes first: measuring waits until it is over.
        while (songPlaying() && !stop) Sleep(kSongWait);
        if (stop) return std::nullopt;
        decoded.clear();
        song.clear();
        decoder.decode(frame, decoded);
        window.pass(decoded.data(), decoded.size(), song);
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
    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp) return std::nullopt;
    EnterCriticalSection(&shared_->lock);
    const MeasuredSong* song = shared_->cache.find(path, stamp->size, stamp->time);
    const std::optional<pcm::Loudness> loudness = song ? song->loudness : std::nullopt;
    LeaveCriticalSection(&shared_->lock);
    return loudness;
}

}  // namespace win32
}  // namespace platform
