#pragma once
// One sound output stream (WASAPI, shared, event-driven) on one endpoint,
// in the one format every song is played in (16-bit stereo, 44.1 kHz; the
// system converts to the device's own). Opened once and kept: a stopped
// stream costs nothing. Every call reports a device that has gone (unplugged,
// disabled, its driver restarted) as lost, and a lost stream only closes.
#include <windows.h>
#include <audioclient.h>
#include <mmdeviceapi.h>

#include <cstdint>
#include <string>

#include "platform/win32/com.h"
#include "platform/win32/scoped.h"

namespace platform {
namespace win32 {

class AudioEndpoint {
public:
    // How much the stream holds ahead of the device: enough that a busy
    // processor does not starve it; a cut discards it at once.
    static constexpr int kQueueMilliseconds = 100;

    AudioEndpoint();
    ~AudioEndpoint() { close(); }
    AudioEndpoint(const AudioEndpoint&) = delete;
    AudioEndpoint& operator=(const AudioEndpoint&) = delete;

    // Opens a stream on the endpoint with that identifier, or (empty) the
    // default output device, with room for `queueMilliseconds`, in place of
    // the one open; false, leaving that one as it was, when it cannot be had.
    bool open(IMMDeviceEnumerator* enumerator, const std::string& id, int queueMilliseconds = kQueueMilliseconds);
    void close();
    bool isOpen() const { return static_cast<bool>(client_); }
    const std::string& id() const { return id_; }  // as asked for: empty for the default
    bool lost() const { return lost_; }

    // Frames the stream can take now; 0 when it is full, closed or lost.
    std::uint32_t room();
    // Frames written and not yet played; 0 when closed or lost.
    std::uint32_t queued();
    // Writes `frames` interleaved stereo frames (at most room()); null: silence.
    bool write(const std::int16_t* samples, std::uint32_t frames);
    void start();
    // Silence at once: the stream stops and what it held is discarded.
    void stop();
    // Nothing more to play for now: a stream that ran is opened afresh,
    // unstarted. Some systems (Wine) keep a stopped stream's timer running
    // until it is released; a stream never started costs nothing.
    void rest();
    bool started() const { return started_; }
    // Signalled each time the device has taken a period's worth.
    HANDLE periodPassed() const { return event_.get(); }

private:
    bool check(HRESULT result, const char* call);

    std::string id_;
    IMMDeviceEnumerator* enumerator_ = nullptr;  // the one it was opened from, which outlives it
    int queueMilliseconds_ = kQueueMilliseconds;
    bool ran_ = false;
    ComRef<IAudioClient> client_;
    ComRef<IAudioRenderClient> render_;
    ScopedHandle event_;
    std::uint32_t capacity_ = 0;
    bool started_ = false;
    bool lost_ = false;
};

}  // namespace win32
}  // namespace platform
