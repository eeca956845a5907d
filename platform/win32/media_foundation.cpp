// The source reader's interfaces are declared for Windows 7 and later only;
// the functions are looked up at run time, so the program still starts
// wherever it started before.
#undef WINVER
#undef _WIN32_WINNT
#define WINVER 0x0601
#define _WIN32_WINNT 0x0601
#include "platform/win32/media_foundation.h"

#include <mfapi.h>
#include <mferror.h>
#include <mfidl.h>
#include <mfreadwrite.h>
#include <shlwapi.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/decode/mp4_boxes.h"
#include "platform/pcm/song_window.h"
#include "platform/win32/com.h"
#include "platform/win32/holding_thread.h"
#include "platform/win32/scoped.h"
#include "platform/win32/song_file.h"
#include "platform/win32/system_library.h"
#include "platform/win32/trace.h"

namespace platform {
namespace win32 {
namespace {

// Songs are read whole into memory (the reader seeks, the file does not): an
// M4A this long runs for an hour at 128 kbit/s; a longer file is not a song,
// and a 32-bit process may not find room for it twice (the stream copies it).
constexpr std::size_t kLongestFile = 64u << 20;
// Decoded blocks (about 23 ms each) the worker keeps ready ahead of the
// caller: enough to ride out a slow block, little enough to cost nothing.
constexpr std::size_t kBlocksAhead = 16;
// The longest single wait: the caller looks at its limits this often.
constexpr DWORD kWaitSlice = 100;
constexpr DWORD kIdleWait = 10000;  // an idle worker's longest sleep

bool succeeded(HRESULT result, const char* call) {
    if (FAILED(result)) traceFailure(call, static_cast<unsigned long>(result));
    return SUCCEEDED(result);
}

std::vector<std::uint8_t> readWhole(mp3::ByteSource& file) {
    constexpr std::size_t kChunk = 64u << 10;
    std::vector<std::uint8_t> bytes;
    for (;;) {
        const std::size_t had = bytes.size();
        bytes.resize(had + kChunk);
        bytes.resize(had + file.read(bytes.data() + had, kChunk));
        if (bytes.size() < had + kChunk || bytes.size() > kLongestFile) return bytes;
    }
}

// Media Foundation on the worker's thread: COM (multithreaded, as the
// source reader's callbacks and the system's threads want) and the platform,
// from the worker's start to its end. MFStartup and MFShutdown are counted
// per process, so each worker holds its own.
struct Platform {
    using Startup = HRESULT(WINAPI*)(ULONG, DWORD);
    using Shutdown = HRESULT(WINAPI*)();
    using StreamOnIStream = HRESULT(WINAPI*)(IStream*, IMFByteStream**);
    using NewMediaType = HRESULT(WINAPI*)(IMFMediaType**);
    using NewReader = HRESULT(WINAPI*)(IMFByteStream*, IMFAttributes*, IMFSourceReader**);

    ScopedCom com;
    Startup startup = systemFunction<Startup>("mfplat.dll", "MFStartup");
    Shutdown shutdown = systemFunction<Shutdown>("mfplat.dll", "MFShutdown");
    StreamOnIStream byteStream = systemFunction<StreamOnIStream>("mfplat.dll", "MFCreateMFByteStreamOnStream");
    NewMediaType mediaType = systemFunction<NewMediaType>("mfplat.dll", "MFCreateMediaType");
    NewReader reader = systemFunction<NewReader>("mfreadwrite.dll", "MFCreateSourceReaderFromByteStream");
    bool started = false;

    Platform() {
        if (!startup || !shutdown || !byteStream || !mediaType || !reader) {
            traceFailure("Media Foundation", ERROR_PROC_NOT_FOUND, "mfplat.dll, mfreadwrite.dll");
            return;
        }
        started = succeeded(startup(MF_VERSION, MFSTARTUP_LITE), "MFStartup");
    }
    ~Platform() {
        if (started) succeeded(shutdown(), "MFShutdown");
    }
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
};

// The first sound track as Media Foundation decodes it, 16-bit, placed on
// the track's time line by the decoded samples' times: whatever the system
// has already dropped of the encoder's delay is not dropped again. On the
// worker's thread only.
class TrackReader {
public:
    TrackReader(ComRef<IMFSourceReader> reader, decode::StreamFormat format, const decode::Mp4SongSpan& span)
        : reader_(std::move(reader)), format_(format), span_(span) {}

    decode::StreamFormat format() const { return format_; }

    // Appends the next sample's sound; false at the end.
    bool decode(std::vector<std::int16_t>& pcm) {
        if (window_ && window_->over()) return false;
        DWORD flags = 0;
        LONGLONG time = 0;
        ComRef<IMFSample> sample;
        if (!succeeded(reader_->ReadSample(MF_SOURCE_READER_FIRST_AUDIO_STREAM, 0, nullptr, &flags, &time, sample.put()),
                       "IMFSourceReader::ReadSample"))
            return false;
        if (flags & MF_SOURCE_READERF_ERROR) return false;
        if (flags & MF_SOURCE_READERF_CURRENTMEDIATYPECHANGED) return false;  // not this song's format any more
        if (sample) pass(*sample.get(), time, pcm);
        return !(flags & MF_SOURCE_READERF_ENDOFSTREAM);
    }

private:
    void pass(IMFSample& sample, LONGLONG time, std::vector<std::int16_t>& pcm) {
        ComRef<IMFMediaBuffer> buffer;
        if (!succeeded(sample.ConvertToContiguousBuffer(buffer.put()), "IMFSample::ConvertToContiguousBuffer")) return;
        BYTE* bytes = nullptr;
        DWORD size = 0;
        if (!succeeded(buffer->Lock(&bytes, nullptr, &size), "IMFMediaBuffer::Lock")) return;
        if (!window_) {
            const decode::SongFrames song = decode::songFrames(span_, format_.sampleRate, time);
            window_.emplace(song.skip, song.length, format_.channels);
        }
        const std::size_t samples = size / sizeof(std::int16_t) / format_.channels * format_.channels;
        window_->pass(reinterpret_cast<const std::int16_t*>(bytes), samples, pcm);
        buffer->Unlock();
    }

    ComRef<IMFSourceReader> reader_;
    decode::StreamFormat format_;
    decode::Mp4SongSpan span_;
    std::optional<pcm::SongWindow> window_;  // from the first sample on
};

// A reader of the file's first sound track, 16-bit PCM at its own rate and
// channels; nothing when it will not decode. `bytes` are let go once the
// memory stream holds a copy of its own.
std::unique_ptr<TrackReader> openReader(Platform& platform, std::vector<std::uint8_t> bytes,
                                        const decode::Mp4SongSpan& span) {
    ComRef<IStream> memory;
    *memory.put() = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
    bytes = {};
    if (!traced(static_cast<bool>(memory), "SHCreateMemStream")) return nullptr;
    ComRef<IMFByteStream> stream;
    if (!succeeded(platform.byteStream(memory.get(), stream.put()), "MFCreateMFByteStreamOnStream")) return nullptr;
    // The type tells the system's resolver which source reads it.
    ComRef<IMFAttributes> attributes;
    if (SUCCEEDED(stream->QueryInterface(IID_IMFAttributes, attributes.putVoid())))
        succeeded(attributes->SetString(MF_BYTESTREAM_CONTENT_TYPE, L"audio/mp4"), "IMFAttributes::SetString");
    ComRef<IMFSourceReader> reader;
    if (!succeeded(platform.reader(stream.get(), nullptr, reader.put()), "MFCreateSourceReaderFromByteStream"))
        return nullptr;
    if (!succeeded(reader->SetStreamSelection(MF_SOURCE_READER_ALL_STREAMS, FALSE), "IMFSourceReader::SetStreamSelection") ||
        !succeeded(reader->SetStreamSelection(MF_SOURCE_READER_FIRST_AUDIO_STREAM, TRUE),
                   "IMFSourceReader::SetStreamSelection"))
        return nullptr;
    ComRef<IMFMediaType> wanted;
    if (!succeeded(platform.mediaType(wanted.put()), "MFCreateMediaType") ||
        !succeeded(wanted->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Audio), "IMFMediaType::SetGUID") ||
        !succeeded(wanted->SetGUID(MF_MT_SUBTYPE, MFAudioFormat_PCM), "IMFMediaType::SetGUID") ||
        !succeeded(wanted->SetUINT32(MF_MT_AUDIO_BITS_PER_SAMPLE, 16), "IMFMediaType::SetUINT32") ||
        !succeeded(reader->SetCurrentMediaType(MF_SOURCE_READER_FIRST_AUDIO_STREAM, nullptr, wanted.get()),
                   "IMFSourceReader::SetCurrentMediaType"))
        return nullptr;
    ComRef<IMFMediaType> got;
    if (!succeeded(reader->GetCurrentMediaType(MF_SOURCE_READER_FIRST_AUDIO_STREAM, got.put()),
                   "IMFSourceReader::GetCurrentMediaType"))
        return nullptr;
    UINT32 rate = 0, channels = 0, bits = 0;
    got->GetUINT32(MF_MT_AUDIO_SAMPLES_PER_SECOND, &rate);
    got->GetUINT32(MF_MT_AUDIO_NUM_CHANNELS, &channels);
    got->GetUINT32(MF_MT_AUDIO_BITS_PER_SAMPLE, &bits);
    if (rate == 0 || (channels != 1 && channels != 2) || bits != 16) {
        traceFailure("IMFSourceReader::GetCurrentMediaType", ERROR_UNSUPPORTED_TYPE, std::to_string(channels) + " channels");
        return nullptr;
    }
    return std::make_unique<TrackReader>(std::move(reader),
                                         decode::StreamFormat{static_cast<int>(rate), static_cast<int>(channels)}, span);
}

}  // namespace

// What a worker and its caller share: the song asked for, and what came of it.
struct MediaFoundation::Worker {
    enum class State { Opening, Playing, Ended, Failed };

    explicit Worker(int threadPriority) : priority(threadPriority) { InitializeCriticalSection(&lock); }
    ~Worker() { DeleteCriticalSection(&lock); }

    const int priority;  // the caller's: the two share a lock
    ScopedHandle workEvent{CreateEventW(nullptr, FALSE, FALSE, nullptr)};    // to the worker: a song, room, or quit
    ScopedHandle answerEvent{CreateEventW(nullptr, FALSE, FALSE, nullptr)};  // to the caller: news of its song
    volatile LONG finished = 0;                                              // the thread has ended

    CRITICAL_SECTION lock;
    // Under the lock.
    bool quit = false;         // left behind, or its owner gone
    unsigned long song = 0;    // the song the caller wants now; 0: none
    bool fresh = false;        // `song` is still to be opened, from these:
    std::vector<std::uint8_t> bytes;
    decode::Mp4SongSpan span;
    std::string warmUp;  // a file to open once while no song is asked for
    State state = State::Failed;  // of `song`
    decode::StreamFormat format;
    std::deque<std::vector<std::int16_t>> blocks;

    // For the keeper, on the caller's thread, which alone sets `quit`.
    bool leftBehind() const { return quit; }
    bool ended() const { return finished != 0; }
    // The caller's news of `number`, if it still wants it.
    template <typename Change>
    bool tell(unsigned long number, Change change) {
        EnterCriticalSection(&lock);
        const bool wanted = song == number && !fresh;
        if (wanted) change();
        LeaveCriticalSection(&lock);
        if (wanted) SetEvent(answerEvent.get());
        return wanted;
    }
    void stop(bool leave) {
        EnterCriticalSection(&lock);
        song = 0;
        fresh = false;
        bytes = {};
        blocks.clear();
        quit |= leave;
        LeaveCriticalSection(&lock);
        SetEvent(workEvent.get());
    }
};

namespace {

using Worker = MediaFoundation::Worker;

// One slice of a caller's wait for news of a song it asked for at `since`.
// A worker that gave nothing within `patience` is left behind (the next song
// gets another); an interrupt is set again, for the caller, who sees it too.
enum class Waited { Again, TooLong, Interrupted };
Waited awaitNews(Worker& worker, DWORD since, DWORD patience, HANDLE interrupt, const char* call) {
    if (GetTickCount() - since >= patience) {
        traceFailure(call, WAIT_TIMEOUT);
        worker.stop(true);
        return Waited::TooLong;
    }
    HANDLE waits[2] = {worker.answerEvent.get(), interrupt};
    if (WaitForMultipleObjects(interrupt ? 2 : 1, waits, FALSE, kWaitSlice) != WAIT_OBJECT_0 + 1) return Waited::Again;
    SetEvent(interrupt);
    return Waited::Interrupted;
}

// Opens the M4A `file` and decodes a block of it, for nothing but what
// that loads: the first song's wait, taken before any press.
void openOnce(Platform& platform, const std::string& file) {
    mp3::FileSource source(openSongFile(file));
    std::vector<std::uint8_t> bytes = readWhole(source);
    const auto span = decode::mp4SongSpan(bytes.data(), bytes.size());
    if (!span || bytes.size() > kLongestFile) return;
    std::vector<std::int16_t> block;
    if (const auto reader = openReader(platform, std::move(bytes), *span)) reader->decode(block);
}

// Decodes `number` ahead into the queue while it is wanted and there is room.
void decodeAhead(Worker& worker, TrackReader& reader, unsigned long number) {
    for (;;) {
        EnterCriticalSection(&worker.lock);
        const bool wanted = !worker.quit && !worker.fresh && worker.song == number;
        const bool full = worker.blocks.size() >= kBlocksAhead;
        LeaveCriticalSection(&worker.lock);
        if (!wanted) return;
        if (full) {
            WaitForSingleObject(worker.workEvent.get(), kIdleWait);
            continue;
        }
        std::vector<std::int16_t> block;
        const bool more = reader.decode(block);
        const bool wantedStill = worker.tell(number, [&] {
            if (!block.empty()) worker.blocks.push_back(std::move(block));
            if (!more) worker.state = Worker::State::Ended;
        });
        if (!more || !wantedStill) return;
    }
}

void serve(Worker& worker) {
    SetThreadPriority(GetCurrentThread(), worker.priority);
    {
        Platform platform;
        for (;;) {
            EnterCriticalSection(&worker.lock);
            const bool quit = worker.quit, fresh = worker.fresh;
            const unsigned long number = worker.song;
            std::vector<std::uint8_t> bytes;
            bytes.swap(worker.bytes);
            const decode::Mp4SongSpan span = worker.span;
            worker.fresh = false;
            std::string warmUp;
            if (!fresh) warmUp.swap(worker.warmUp);
            LeaveCriticalSection(&worker.lock);
            if (quit) break;
            if (!warmUp.empty()) {
                if (platform.started) openOnce(platform, warmUp);
                continue;
            }
            if (!fresh) {
                WaitForSingleObject(worker.workEvent.get(), kIdleWait);
                continue;
            }
            std::unique_ptr<TrackReader> reader =
                platform.started ? openReader(platform, std::move(bytes), span) : nullptr;
            if (!reader) {
                worker.tell(number, [&] { worker.state = Worker::State::Failed; });
                continue;
            }
            if (worker.tell(number, [&] {
                    worker.format = reader->format();
                    worker.state = Worker::State::Playing;
                }))
                decodeAhead(worker, *reader, number);
        }
    }
    InterlockedExchange(&worker.finished, 1);
}

// A song the worker decodes, taken a block at a time from its queue.
class AacDecoder : public decode::Decoder {
public:
    AacDecoder(std::shared_ptr<Worker> worker, unsigned long number, decode::StreamFormat format, HANDLE interrupt,
               DWORD patience)
        : worker_(std::move(worker)), number_(number), format_(format), interrupt_(interrupt), patience_(patience) {}
    ~AacDecoder() override {
        EnterCriticalSection(&worker_->lock);
        const bool mine = worker_->song == number_ && !worker_->fresh;
        LeaveCriticalSection(&worker_->lock);
        if (mine) worker_->stop(false);
    }

    decode::StreamFormat format() const override { return format_; }

    bool decode(std::vector<std::int16_t>& pcm) override {
        const DWORD since = GetTickCount();
        for (;;) {
            EnterCriticalSection(&worker_->lock);
            std::vector<std::int16_t> block;
            const bool had = !worker_->blocks.empty();
            if (had) {
                block.swap(worker_->blocks.front());
                worker_->blocks.pop_front();
            }
            const bool ended = worker_->state != Worker::State::Playing || worker_->song != number_;
            LeaveCriticalSection(&worker_->lock);
            if (had) {
                SetEvent(worker_->workEvent.get());  // room for one more
                pcm.insert(pcm.end(), block.begin(), block.end());
                return true;
            }
            if (ended) return false;
            if (awaitNews(*worker_, since, patience_, interrupt_, "IMFSourceReader::ReadSample") != Waited::Again)
                return false;
        }
    }

private:
    std::shared_ptr<Worker> worker_;
    unsigned long number_;
    decode::StreamFormat format_;
    HANDLE interrupt_;
    DWORD patience_;
};

}  // namespace

MediaFoundation::MediaFoundation(HANDLE interrupt, DWORD patience) : interrupt_(interrupt), patience_(patience) {}

MediaFoundation::~MediaFoundation() {
    // Neither is waited for: each ends on its own once its call returns.
    if (workers_.current()) workers_.current()->stop(true);
    if (workers_.left()) workers_.left()->stop(true);
}

MediaFoundation::Worker* MediaFoundation::worker() {
    return workers_.ready([] {
        auto made = std::make_shared<Worker>(GetThreadPriority(GetCurrentThread()));
        const bool runs = made->workEvent && made->answerEvent && startHolding(made, &serve, "Media Foundation");
        return runs ? made : nullptr;
    });
}

void MediaFoundation::prepare(const std::string& file) {
    Worker* worker = this->worker();
    if (!worker) return;
    EnterCriticalSection(&worker->lock);
    worker->warmUp = file;
    LeaveCriticalSection(&worker->lock);
    SetEvent(worker->workEvent.get());
}

std::unique_ptr<decode::Decoder> MediaFoundation::openMp4(mp3::ByteSource& file) {
    std::vector<std::uint8_t> bytes = readWhole(file);
    if (bytes.size() > kLongestFile) return nullptr;
    // A file with no sound track never reaches the reader.
    const auto span = decode::mp4SongSpan(bytes.data(), bytes.size());
    if (!span) return nullptr;
    Worker* worker = this->worker();
    if (!worker) return nullptr;
    const unsigned long number = ++songs_;
    EnterCriticalSection(&worker->lock);
    worker->song = number;
    worker->fresh = true;
    worker->bytes = std::move(bytes);
    worker->span = *span;
    worker->state = Worker::State::Opening;
    worker->blocks.clear();
    LeaveCriticalSection(&worker->lock);
    SetEvent(worker->workEvent.get());

    const DWORD since = GetTickCount();
    for (;;) {
        EnterCriticalSection(&worker->lock);
        const Worker::State state = worker->state;
        const decode::StreamFormat format = worker->format;
        LeaveCriticalSection(&worker->lock);
        if (state == Worker::State::Failed) return nullptr;
        if (state != Worker::State::Opening)
            return std::make_unique<AacDecoder>(workers_.current(), number, format, interrupt_, patience_);
        const Waited waited = awaitNews(*worker, since, patience_, interrupt_, "MFCreateSourceReaderFromByteStream");
        if (waited == Waited::Interrupted) worker->stop(false);
        if (waited != Waited::Again) return nullptr;
    }
}

}  // namespace win32
}  // namespace platform
