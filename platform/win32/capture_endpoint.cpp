/*
 * Opens a capture stream and starts it at once through sharedStream with a 20 ms buffer. read then
 * drains every packet waiting and appends it to the caller's vector. Every call goes through
 * check, which traces failures and marks the stream lost when the device has gone, after which
 * read does nothing.
 */
#include "platform/win32/capture_endpoint.h"

#include <cstring>

#include "platform/pcm/device_format.h"
#include "platform/win32/audio_devices.h"
#include "platform/win32/trace.h"

namespace platform {
namespace win32 {
namespace {

constexpr std::uint32_t kFrameBytes = pcm::kDeviceChannels * sizeof(std::int16_t);

}  // namespace

// An auto-reset event, made once and given to each stream opened.
CaptureEndpoint::CaptureEndpoint() : event_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

bool CaptureEndpoint::open(IMMDeviceEnumerator* enumerator, const std::string& id) {
    // The old stream is closed first, so a failed open leaves nothing open.
    close();
    const auto failed = [&](const char* call, HRESULT result) {
        traceFailure(call, static_cast<unsigned long>(result), id);
        return false;
    };
    ComRef<IAudioClient> client = sharedStream(enumerator, id, eCapture, kBufferMilliseconds);
    if (!client) return false;
    ComRef<IAudioCaptureClient> capture;
    if (const HRESULT r = client->GetService(__uuidof(IAudioCaptureClient), capture.putVoid()); FAILED(r))
        return failed("GetService", r);
    if (const HRESULT r = client->SetEventHandle(event_.get()); FAILED(r)) return failed("SetEventHandle", r);
    // There is no separate start: a stream that opened is already capturing.
    if (const HRESULT r = client->Start(); FAILED(r)) return failed("IAudioClient::Start", r);
    client_ = std::move(client);
    capture_ = std::move(capture);
    id_ = id;
    lost_ = false;
    return true;
}

void CaptureEndpoint::close() {
    if (client_ && !lost_) client_->Stop();
    capture_.reset();
    client_.reset();
}

bool CaptureEndpoint::check(HRESULT result, const char* call) {
    if (SUCCEEDED(result)) return true;
    traceFailure(call, static_cast<unsigned long>(result), id_);
    if (deviceGone(result)) lost_ = true;
    return false;
}

// The loop ends on an empty packet or on any failure. What was appended before the failure stays
// in the vector.
void CaptureEndpoint::read(std::vector<std::int16_t>& out) {
    if (!client_ || lost_) return;
    for (;;) {
        UINT32 packet = 0;
        if (!check(capture_->GetNextPacketSize(&packet), "GetNextPacketSize") || packet == 0) return;
        BYTE* data = nullptr;
        UINT32 frames = 0;
        DWORD flags = 0;
        if (!check(capture_->GetBuffer(&data, &frames, &flags, nullptr, nullptr), "GetBuffer")) return;
        const std::size_t at = out.size();
        // The new samples are zero-filled, so a silent packet leaves zeros without a copy. For
        // example, 441 stereo frames add 882 samples, or 1764 bytes.
        out.resize(at + std::size_t{frames} * pcm::kDeviceChannels, 0);
        if (!(flags & AUDCLNT_BUFFERFLAGS_SILENT)) std::memcpy(&out[at], data, std::size_t{frames} * kFrameBytes);
        if (!check(capture_->ReleaseBuffer(frames), "ReleaseBuffer")) return;
    }
}

}  // namespace win32
}  // namespace platform
