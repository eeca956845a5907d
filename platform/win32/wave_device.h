#pragma once
// A sound output device: a waveOut handle opened once in the one format every
// song is played in (16-bit stereo, 44.1 kHz), with a queue of short buffers
// that holds a few hundred milliseconds, so that a busy processor does not
// starve it, while the first buffer of a song goes out as soon as it is full.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/pcm/device_format.h"
#include "platform/win32/scoped.h"

namespace platform {
namespace win32 {

class WaveDevice {
public:
    static constexpr int kBuffers = 12;
    static constexpr int kBufferMilliseconds = 20;

    WaveDevice() = default;
    ~WaveDevice() { close(); }
    WaveDevice(const WaveDevice&) = delete;
    WaveDevice& operator=(const WaveDevice&) = delete;

    // Opens the device (WAVE_MAPPER: the system's default) unless it is open.
    bool ready(UINT device = WAVE_MAPPER);
    void close();
    // Silence at once: every queued buffer comes back, and the stream stops.
    void silence();
    // Buffers written while held wait; the stream starts with all of them at
    // the release, so that it never starts with less than a few periods.
    void hold();
    void release();
    // Nothing more to play for now: a stream that ran is closed, and the
    // device opened again, unstarted. Some systems (Wine) keep streaming
    // silence from a stopped device until it is closed.
    void rest();

    // A buffer free to be filled, or null while all are queued.
    WAVEHDR* freeBuffer();
    bool allPlayed() const;
    static constexpr std::size_t bufferSamples() {
        return static_cast<std::size_t>(pcm::kDeviceRate * kBufferMilliseconds / 1000 * pcm::kDeviceChannels);
    }
    // Queues `count` (at most bufferSamples()) interleaved samples in `buffer`.
    void write(WAVEHDR& buffer, const std::int16_t* samples, std::size_t count);
    // Signalled whenever the device has played a buffer.
    HANDLE bufferPlayed() const { return played_.get(); }

private:
    HWAVEOUT out_ = nullptr;
    UINT device_ = WAVE_MAPPER;
    bool started_ = false;
    ScopedHandle played_;
    WAVEHDR buffers_[kBuffers] = {};
    std::vector<std::int16_t> storage_[kBuffers];
};

}  // namespace win32
}  // namespace platform
