#pragma once
// One capture stream (WASAPI, shared, event-driven) from one input endpoint,
// a microphone, in the one format the program mixes in (16-bit stereo,
// 44.1 kHz; the system converts from the device's own). A device that goes
// is reported lost, and a lost stream only closes.
#include <windows.h>
#include <audioclient.h>
#include <mmdeviceapi.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/com.h"
#include "platform/win32/scoped.h"

namespace platform {
namespace win32 {

class CaptureEndpoint {
public:
    // The shortest period the system's engine keeps: the microphone's sound
    // comes in 10 ms at a time.
    static constexpr int kBufferMilliseconds = 20;

    CaptureEndpoint();
    ~CaptureEndpoint() { close(); }
    CaptureEndpoint(const CaptureEndpoint&) = delete;
    CaptureEndpoint& operator=(const CaptureEndpoint&) = delete;

    // Opens and starts a stream from the endpoint with that identifier; false when it cannot be had.
    bool open(IMMDeviceEnumerator* enumerator, const std::string& id);
    void close();
    bool isOpen() const { return static_cast<bool>(client_); }
    bool lost() const { return lost_; }
    // Appends what was captured since, interleaved stereo frames (silence where the system says so).
    void read(std::vector<std::int16_t>& out);
    // Signalled each time a period's worth has been captured.
    HANDLE captured() const { return event_.get(); }

private:
    bool check(HRESULT result, const char* call);

    std::string id_;
    ComRef<IAudioClient> client_;
    ComRef<IAudioCaptureClient> capture_;
    ScopedHandle event_;
    bool lost_ = false;
};

}  // namespace win32
}  // namespace platform
