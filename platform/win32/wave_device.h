#pragma once
// The sound device: a waveOut handle with a short queue of buffers, kept open
// between songs of the same format, so that a key's song starts without
// opening the device again.
#include <windows.h>

#include <vector>

#include "platform/win32/scoped.h"

namespace platform {
namespace win32 {

class WaveDevice {
public:
    static constexpr int kBuffers = 4;
    static constexpr int kBufferMilliseconds = 15;

    WaveDevice() = default;
    ~WaveDevice();
    WaveDevice(const WaveDevice&) = delete;
    WaveDevice& operator=(const WaveDevice&) = delete;

    // Ready for samples of `format`: the open device when it has that format,
    // else a new one. False when the system has no device for it.
    bool ready(const WAVEFORMATEX& format);
    void close();
    // Silence at once: every queued buffer comes back.
    void silence();

    // A buffer free to be filled, or null while all are queued.
    WAVEHDR* freeBuffer();
    bool allPlayed() const;
    std::size_t bufferBytes() const { return storage_[0].size(); }
    void write(WAVEHDR& buffer, std::size_t bytes);
    // Signalled whenever the device has played a buffer.
    HANDLE bufferPlayed() const { return played_.get(); }

private:
    HWAVEOUT out_ = nullptr;
    WAVEFORMATEX format_ = {};
    ScopedHandle played_;
    WAVEHDR buffers_[kBuffers] = {};
    std::vector<char> storage_[kBuffers];
};

}  // namespace win32
}  // namespace platform
