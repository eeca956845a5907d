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
#include <optional>
#include <string>
#include <vector>

#include "platform/decode/mp4_boxes.h"
#include "platform/pcm/song_window.h"
#include "platform/win32/com.h"
#include "platform/win32/system_library.h"
#include "platform/win32/trace.h"

namespace platform {
namespace win32 {
namespace {

// Songs are read whole into memory (the reader seeks, the file does not): an
// M4A this long runs for an hour at 128 kbit/s; a longer file is not a song,
// and a 32-bit process may not find room for it twice (the stream copies it).
constexpr std::size_t kLongestFile = 64u << 20;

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

}  // namespace

struct MediaFoundation::Platform {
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
};

namespace {

// The first sound track as Media Foundation decodes it, 16-bit, placed on
// the track's time line by the decoded samples' times: whatever the system
// has already dropped of the encoder's delay is not dropped again.
class AacDecoder : public decode::Decoder {
public:
    AacDecoder(ComRef<IMFSourceReader> reader, decode::StreamFormat format, const decode::Mp4SongSpan& span)
        : reader_(std::move(reader)), format_(format), span_(span) {}

    decode::StreamFormat format() const override { return format_; }

    bool decode(std::vector<std::int16_t>& pcm) override {
        if (ended_ || (window_ && window_->over())) return false;
        DWORD flags = 0;
        LONGLONG time = 0;
        ComRef<IMFSample> sample;
        if (!succeeded(reader_->ReadSample(MF_SOURCE_READER_FIRST_AUDIO_STREAM, 0, nullptr, &flags, &time, sample.put()),
                       "IMFSourceReader::ReadSample"))
            return end();
        if (flags & MF_SOURCE_READERF_ERROR) return end();
        if (flags & MF_SOURCE_READERF_CURRENTMEDIATYPECHANGED) return end();  // not this song's format any more
        if (sample) pass(*sample.get(), time, pcm);
        return (flags & MF_SOURCE_READERF_ENDOFSTREAM) ? end() : true;
    }

private:
    bool end() {
        ended_ = true;
        return false;
    }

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
    bool ended_ = false;
};

}  // namespace

MediaFoundation::MediaFoundation() = default;
MediaFoundation::~MediaFoundation() = default;

bool MediaFoundation::start() {
    if (!tried_) {
        tried_ = true;
        auto platform = std::make_unique<Platform>();
        if (platform->started) platform_ = std::move(platform);
    }
    return platform_ != nullptr;
}

std::unique_ptr<decode::Decoder> MediaFoundation::openMp4(mp3::ByteSource& file) {
    std::vector<std::uint8_t> bytes = readWhole(file);
    if (bytes.size() > kLongestFile) return nullptr;
    // A file with no sound track never reaches the reader.
    const auto span = decode::mp4SongSpan(bytes.data(), bytes.size());
    if (!span || !start()) return nullptr;

    ComRef<IStream> memory;
    *memory.put() = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
    if (!traced(static_cast<bool>(memory), "SHCreateMemStream")) return nullptr;
    bytes = {};
    ComRef<IMFByteStream> stream;
    if (!succeeded(platform_->byteStream(memory.get(), stream.put()), "MFCreateMFByteStreamOnStream")) return nullptr;
    // The type tells the system's resolver which source reads it.
    ComRef<IMFAttributes> attributes;
    if (SUCCEEDED(stream->QueryInterface(IID_IMFAttributes, attributes.putVoid())))
        succeeded(attributes->SetString(MF_BYTESTREAM_CONTENT_TYPE, L"audio/mp4"), "IMFAttributes::SetString");
    ComRef<IMFSourceReader> reader;
    if (!succeeded(platform_->reader(stream.get(), nullptr, reader.put()), "MFCreateSourceReaderFromByteStream"))
        return nullptr;
    if (!succeeded(reader->SetStreamSelection(MF_SOURCE_READER_ALL_STREAMS, FALSE), "IMFSourceReader::SetStreamSelection") ||
        !succeeded(reader->SetStreamSelection(MF_SOURCE_READER_FIRST_AUDIO_STREAM, TRUE),
                   "IMFSourceReader::SetStreamSelection"))
        return nullptr;
    // 16-bit PCM at the stream's own rate and channels.
    ComRef<IMFMediaType> wanted;
    if (!succeeded(platform_->mediaType(wanted.put()), "MFCreateMediaType") ||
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
    return std::make_unique<AacDecoder>(std::move(reader), decode::StreamFormat{static_cast<int>(rate),
                                                                                 static_cast<int>(channels)},
                                        *span);
}

}  // namespace win32
}  // namespace platform
