#include "platform/win32/mp3_player.h"

#include <mmreg.h>
#include <msacm.h>

#include <algorithm>
#include <cstring>

#include "platform/mp3/mp3_frames.h"
#include "platform/mp3/play_request.h"

namespace platform {
namespace win32 {

// Shared by the GUI thread and the play's own thread; the last to let go frees it.
struct Mp3Player::Session {
    mp3::PlayRequest request;
    HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    volatile LONG holders = 2;
    volatile LONGLONG requested = 0;
    volatile LONGLONG firstSamples = 0;

    bool stopped() const { return WaitForSingleObject(stop, 0) == WAIT_OBJECT_0; }
    void release() {
        if (InterlockedDecrement(&holders) == 0) {
            CloseHandle(stop);
            delete this;
        }
    }
};

namespace {

using Session = Mp3Player::Session;

enum class Outcome { Played, Unplayable, Stopped };

LONGLONG now() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

constexpr DWORD kSourceBytes = 4096;  // more than the largest layer III frame

MPEGLAYER3WAVEFORMAT compressedFormat(const mp3::FrameHeader& f) {
    MPEGLAYER3WAVEFORMAT format = {};
    format.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    format.wfx.nChannels = static_cast<WORD>(f.channels);
    format.wfx.nSamplesPerSec = static_cast<DWORD>(f.sampleRate);
    format.wfx.nAvgBytesPerSec = static_cast<DWORD>(f.bitrate / 8);
    format.wfx.nBlockAlign = 1;
    format.wfx.wBitsPerSample = 0;
    format.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    format.wID = MPEGLAYER3_ID_MPEG;
    format.fdwFlags = MPEGLAYER3_FLAG_PADDING_ISO;
    format.nBlockSize = static_cast<WORD>(f.frameBytes);
    format.nFramesPerBlock = 1;
    format.nCodecDelay = 0;
    return format;
}

WAVEFORMATEX pcmFormat(const mp3::FrameHeader& f) {
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(f.channels);
    format.nSamplesPerSec = static_cast<DWORD>(f.sampleRate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(f.channels * 2);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    return format;
}

// One file through the codec and out of the device.
class FilePlayback {
public:
    FilePlayback(Session& session, mp3::FrameReader& reader) : session_(session), reader_(reader) {}
    ~FilePlayback() { close(); }
    FilePlayback(const FilePlayback&) = delete;
    FilePlayback& operator=(const FilePlayback&) = delete;

    Outcome run() {
        if (!open()) return session_.stopped() ? Outcome::Stopped : Outcome::Unplayable;
        for (;;) {
            if (session_.stopped()) return Outcome::Stopped;
            WAVEHDR* free = freeBuffer();
            if (free && fill(*free)) {
                waveOutWrite(out_, free, sizeof(WAVEHDR));
                if (session_.firstSamples == 0) session_.firstSamples = now();
                continue;
            }
            if (!free || !allDone()) {
                HANDLE waits[2] = {session_.stop, bufferDone_};
                WaitForMultipleObjects(2, waits, FALSE, INFINITE);
                continue;
            }
            return Outcome::Played;  // nothing more to decode and every buffer heard
        }
    }

private:
    bool open() {
        const mp3::FrameHeader& f = reader_.format();
        MPEGLAYER3WAVEFORMAT compressed = compressedFormat(f);
        WAVEFORMATEX pcm = pcmFormat(f);
        if (acmStreamOpen(&codec_, nullptr, &compressed.wfx, &pcm, nullptr, 0, 0, 0) != 0) return false;
        DWORD decodedBytes = 0;
        acmStreamSize(codec_, kSourceBytes, &decodedBytes, ACM_STREAMSIZEF_SOURCE);
        source_.resize(kSourceBytes);
        decoded_.resize(decodedBytes);
        header_.cbStruct = sizeof header_;
        header_.pbSrc = source_.data();
        header_.cbSrcLength = kSourceBytes;
        header_.pbDst = decoded_.data();
        header_.cbDstLength = decodedBytes;
        if (acmStreamPrepareHeader(codec_, &header_, 0) != 0) return false;
        headerPrepared_ = true;

        if (session_.stopped()) return false;
        bufferDone_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        if (waveOutOpen(&out_, WAVE_MAPPER, &pcm, reinterpret_cast<DWORD_PTR>(bufferDone_), 0, CALLBACK_EVENT) !=
            MMSYSERR_NOERROR) {
            out_ = nullptr;
            return false;
        }
        const DWORD bufferBytes = pcm.nAvgBytesPerSec * Mp3Player::kBufferMilliseconds / 1000 / pcm.nBlockAlign *
                                  pcm.nBlockAlign;
        for (auto& storage : bufferStorage_) storage.resize(bufferBytes);
        for (int i = 0; i < Mp3Player::kBuffers; ++i) {
            buffers_[i] = {};
            buffers_[i].lpData = bufferStorage_[i].data();
            buffers_[i].dwBufferLength = bufferBytes;
            waveOutPrepareHeader(out_, &buffers_[i], sizeof(WAVEHDR));
            buffers_[i].dwFlags |= WHDR_DONE;  // free until written
        }
        return true;
    }

    void close() {
        if (out_) {
            waveOutReset(out_);  // silence now, and every buffer back
            for (auto& buffer : buffers_) waveOutUnprepareHeader(out_, &buffer, sizeof(WAVEHDR));
            waveOutClose(out_);
        }
        if (bufferDone_) CloseHandle(bufferDone_);
        if (headerPrepared_) acmStreamUnprepareHeader(codec_, &header_, 0);
        if (codec_) acmStreamClose(codec_, 0);
    }

    WAVEHDR* freeBuffer() {
        for (auto& buffer : buffers_)
            if (buffer.dwFlags & WHDR_DONE) return &buffer;
        return nullptr;
    }

    bool allDone() const {
        for (const auto& buffer : buffers_)
            if (!(buffer.dwFlags & WHDR_DONE)) return false;
        return true;
    }

    // Decodes frames until a buffer's worth of samples is waiting.
    bool fill(WAVEHDR& buffer) {
        const std::size_t capacity = bufferStorage_[0].size();
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pendingStart_));
        pendingStart_ = 0;
        while (pending_.size() < capacity && decodeFrame()) {
        }
        const std::size_t count = std::min(pending_.size(), capacity);
        if (count == 0) return false;
        std::memcpy(buffer.lpData, pending_.data(), count);
        pendingStart_ = count;
        buffer.dwBufferLength = static_cast<DWORD>(count);
        buffer.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
        return true;
    }

    bool decodeFrame() {
        if (endOfStream_ || !reader_.next(frame_)) {
            endOfStream_ = true;
            return false;
        }
        if (frame_.size() > kSourceBytes) return true;
        std::memcpy(source_.data(), frame_.data(), frame_.size());
        header_.cbSrcLength = static_cast<DWORD>(frame_.size());
        header_.cbDstLengthUsed = 0;
        const DWORD flags = ACM_STREAMCONVERTF_BLOCKALIGN | (started_ ? 0 : ACM_STREAMCONVERTF_START);
        started_ = true;
        if (acmStreamConvert(codec_, &header_, flags) == 0)
            pending_.insert(pending_.end(), decoded_.begin(), decoded_.begin() + header_.cbDstLengthUsed);
        return true;
    }

    Session& session_;
    mp3::FrameReader& reader_;
    HACMSTREAM codec_ = nullptr;
    ACMSTREAMHEADER header_ = {};
    bool headerPrepared_ = false;
    bool started_ = false;
    bool endOfStream_ = false;
    std::vector<BYTE> source_, decoded_;
    std::vector<std::uint8_t> frame_;
    std::vector<char> pending_;
    std::size_t pendingStart_ = 0;
    HANDLE bufferDone_ = nullptr;
    HWAVEOUT out_ = nullptr;
    WAVEHDR buffers_[Mp3Player::kBuffers] = {};
    std::vector<char> bufferStorage_[Mp3Player::kBuffers];
};

Outcome playFile(Session& session, const std::string& path) {
    // A play replaced before it got going opens neither codec nor device.
    if (session.stopped()) return Outcome::Stopped;
    mp3::FileSource source(path);
    if (!source.isOpen()) return Outcome::Unplayable;
    mp3::FrameReader reader(source);
    if (!reader.open()) return Outcome::Unplayable;
    FilePlayback playback(session, reader);
    return playback.run();
}

DWORD WINAPI playSession(void* parameter) {
    Session& session = *static_cast<Session*>(parameter);
    for (int round = 0; session.request.endless() || round < session.request.repetitions; ++round) {
        bool anyPlayed = false;
        for (const std::string& file : session.request.files) {
            const Outcome outcome = playFile(session, file);
            if (outcome == Outcome::Stopped) {
                session.release();
                return 0;
            }
            anyPlayed |= outcome == Outcome::Played;
        }
        if (!anyPlayed) break;  // nothing in the list plays: do not spin without end
    }
    session.release();
    return 0;
}

}  // namespace

void Mp3Player::stop() {
    if (!current_) return;
    SetEvent(current_->stop);
    current_->release();
    current_ = nullptr;
}

void Mp3Player::play(int count, const std::vector<std::string>& files) {
    const LONGLONG requested = now();
    stop();
    auto request = mp3::planPlay(count, files);
    if (!request) return;
    auto* session = new Session{*request};
    session->requested = requested;
    // A small stack: the play's thread only decodes a frame at a time.
    constexpr SIZE_T kStackReservation = 256 * 1024;
    HANDLE thread = CreateThread(nullptr, kStackReservation, &playSession, session, STACK_SIZE_PARAM_IS_A_RESERVATION,
                                 nullptr);
    if (!thread) {
        session->release();
        session->release();
        return;
    }
    CloseHandle(thread);
    current_ = session;
}

Mp3Player::Timing Mp3Player::timing() const {
    Timing t;
    if (current_) {
        t.requested = current_->requested;
        t.firstSamples = current_->firstSamples;
    }
    return t;
}

}  // namespace win32
}  // namespace platform
