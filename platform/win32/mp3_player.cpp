#include "platform/win32/mp3_player.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/mp3/mp3_frames.h"
#include "platform/mp3/playlist.h"
#include "platform/win32/acm_decoder.h"
#include "platform/win32/scoped.h"
#include "platform/win32/trace.h"

namespace platform {
namespace win32 {

namespace {

LONGLONG now() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

}  // namespace

// What the GUI thread hands to the player's thread: the latest request and
// its number. Shared by both; the last to let go frees it.
struct Mp3Player::Channel {
    Channel() { InitializeCriticalSection(&lock); }
    ~Channel() { DeleteCriticalSection(&lock); }

    CRITICAL_SECTION lock;
    ScopedHandle wakeEvent{CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    const HANDLE wake = wakeEvent.get();
    std::optional<mp3::PlayRequest> pending;
    unsigned long generation = 0;
    bool quit = false;
    LONGLONG requested = 0;
    LONGLONG firstSamples = 0;
    volatile LONG holders = 2;

    void release() {
        if (InterlockedDecrement(&holders) == 0) delete this;
    }
    unsigned long currentGeneration() {
        EnterCriticalSection(&lock);
        const unsigned long g = generation;
        LeaveCriticalSection(&lock);
        return g;
    }
    void firstSamplesOut(unsigned long of) {
        EnterCriticalSection(&lock);
        if (generation == of && firstSamples == 0) firstSamples = now();
        LeaveCriticalSection(&lock);
    }
};

namespace {

using Channel = Mp3Player::Channel;

enum class Outcome { Played, Unplayable, Replaced };

// One request on the player's thread; it ends when the request has been
// played or a newer one has come.
class Playback {
public:
    Playback(Channel& channel, unsigned long generation, WaveDevice& device)
        : channel_(channel), generation_(generation), device_(device) {}

    void play(const mp3::PlayRequest& request) {
        mp3::Playlist playlist(request);
        while (const std::string* file = playlist.next()) {
            const Outcome outcome = playFile(*file);
            if (outcome == Outcome::Replaced) return;
            playlist.played(outcome == Outcome::Played);
        }
    }

private:
    bool replaced() { return channel_.currentGeneration() != generation_; }

    Outcome playFile(const std::string& path) {
        if (replaced()) return Outcome::Replaced;
        mp3::FileSource source(path);
        if (!source.isOpen()) return Outcome::Unplayable;
        mp3::FrameReader reader(source);
        if (!reader.open()) return Outcome::Unplayable;
        AcmDecoder decoder;
        if (!decoder.open(reader.format()) || !device_.ready(decoder.pcmFormat())) return Outcome::Unplayable;
        std::vector<char> pending;
        std::vector<std::uint8_t> frame;
        bool endOfStream = false;
        for (;;) {
            if (replaced()) return Outcome::Replaced;
            WAVEHDR* buffer = device_.freeBuffer();
            if (buffer) {
                // Decode until a buffer's worth of samples waits, then queue it.
                while (pending.size() < device_.bufferBytes() && !endOfStream) {
                    if (reader.next(frame))
                        decoder.decode(frame, pending);
                    else
                        endOfStream = true;
                }
                const std::size_t bytes = std::min(pending.size(), device_.bufferBytes());
                if (bytes > 0) {
                    std::memcpy(buffer->lpData, pending.data(), bytes);
                    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(bytes));
                    device_.write(*buffer, bytes);
                    channel_.firstSamplesOut(generation_);
                    continue;
                }
                if (device_.allPlayed()) return Outcome::Played;  // decoded, queued and heard
            }
            HANDLE waits[2] = {channel_.wake, device_.bufferPlayed()};
            if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0)
                SetEvent(channel_.wake);  // for the thread's loop, which takes the new request
        }
    }

    Channel& channel_;
    unsigned long generation_;
    WaveDevice& device_;
};

DWORD WINAPI playerThread(void* parameter) {
    Channel& channel = *static_cast<Channel*>(parameter);
    WaveDevice device;  // stays open between songs
    for (;;) {
        WaitForSingleObject(channel.wake, INFINITE);
        EnterCriticalSection(&channel.lock);
        const bool quit = channel.quit;
        std::optional<mp3::PlayRequest> request = std::move(channel.pending);
        channel.pending.reset();
        const unsigned long generation = channel.generation;
        LeaveCriticalSection(&channel.lock);
        device.silence();  // whatever played stops here
        if (quit) break;
        if (request) Playback(channel, generation, device).play(*request);
    }
    device.close();
    channel.release();
    return 0;
}

}  // namespace

Mp3Player::~Mp3Player() {
    if (!channel_) return;
    EnterCriticalSection(&channel_->lock);
    channel_->quit = true;
    LeaveCriticalSection(&channel_->lock);
    SetEvent(channel_->wake);
    channel_->release();
}

void Mp3Player::play(int count, const std::vector<std::string>& files) {
    const LONGLONG requested = now();
    if (!channel_) {
        if (count == 0) return;  // nothing plays yet: nothing to stop
        channel_ = new Channel;
        // A small stack: the player's thread decodes a frame at a time.
        constexpr SIZE_T kStackReservation = 256 * 1024;
        const ScopedHandle thread(CreateThread(nullptr, kStackReservation, &playerThread, channel_,
                                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
        if (!traced(static_cast<bool>(thread), "CreateThread", "player")) {
            delete channel_;
            channel_ = nullptr;
            return;
        }
    }
    EnterCriticalSection(&channel_->lock);
    channel_->pending = mp3::planPlay(count, files);
    ++channel_->generation;
    channel_->requested = requested;
    channel_->firstSamples = 0;
    LeaveCriticalSection(&channel_->lock);
    SetEvent(channel_->wake);
}

Mp3Player::Timing Mp3Player::timing() const {
    Timing t;
    if (!channel_) return t;
    EnterCriticalSection(&channel_->lock);
    t.requested = channel_->requested;
    t.firstSamples = channel_->firstSamples;
    LeaveCriticalSection(&channel_->lock);
    return t;
}

}  // namespace win32
}  // namespace platform
