/*
 * Keeps one render stream. open builds the new stream through sharedStream and swaps it in, write
 * fills the buffer through GetBuffer and ReleaseBuffer, start and stop drive it, and rest reopens
 * a stream that has run. Every call after open goes through check, which traces failures and marks
 * the stream lost when the device has gone. Once lost, room, queued, write, start and stop all do
 * nothing. Callers wait on periodPassed, the auto-reset event given to each stream, then ask
 * room() before writing.
 */
#include "platform/win32/audio_endpoint.h"

#include <audiopolicy.h>

#include <cstring>

#include "platform/pcm/device_format.h"
#include "platform/win32/audio_devices.h"
#include "platform/win32/trace.h"

namespace platform {
namespace win32 {
namespace {

// For example, 2 channels times 2 bytes give 4 bytes a frame.
constexpr std::uint32_t kFrameBytes = pcm::kDeviceChannels * sizeof(std::int16_t);

// Windows lowers other programs' sound (by 80 % unless the user changed it)
// while a voice chat has a call open: the songs would go quiet as soon as
// Discord connects. The stream's session opts out.
void optOutOfDucking(IAudioClient* client) {
    ComRef<IAudioSessionControl> session;
    if (FAILED(client->GetService(__uuidof(IAudioSessionControl), session.putVoid()))) return;
    ComRef<IAudioSessionControl2> session2;
    // The ducking preference lives on the second session interface. A missing session or interface
    // leaves ducking as it is, and only a failed setter is traced.
    if (FAILED(session->QueryInterface(__uuidof(IAudioSessionControl2), session2.putVoid()))) return;
    if (const HRESULT result = session2->SetDuckingPreference(TRUE); FAILED(result))
        traceFailure("SetDuckingPreference", static_cast<unsigned long>(result));
}

}  // namespace

// Auto-reset and unsignalled. The event is made once and given to every stream opened, so waiters
// keep the same handle.
AudioEndpoint::AudioEndpoint() : event_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

bool AudioEndpoint::open(IMMDeviceEnumerator* enumerator, const std::string& id, int queueMilliseconds) {
    // Made aside: a stream that cannot be had leaves the open one as it is.
    const std::string about = id.empty() ? "default device" : id;
    const auto failed = [&](const char* call, HRESULT result) {
        traceFailure(call, static_cast<unsigned long>(result), about);
        return false;
    };
    ComRef<IAudioClient> client = sharedStream(enumerator, id, eRender, queueMilliseconds);
    if (!client) return false;
    UINT32 capacity = 0;
    ComRef<IAudioRenderClient> render;
    // The capacity is in frames. For example, 100 ms at 44100 Hz asks for 4410 frames, and the
    // engine may grant more.
    if (const HRESULT r = client->GetBufferSize(&capacity); FAILED(r)) return failed("GetBufferSize", r);
    if (const HRESULT r = client->GetService(__uuidof(IAudioRenderClient), render.putVoid()); FAILED(r))
        return failed("GetService", r);
    // The old stream goes only once the new one's buffer size and render service are in hand. A
    // started, live stream is stopped first.
    close();
    if (const HRESULT r = client->SetEventHandle(event_.get()); FAILED(r)) return failed("SetEventHandle", r);
    optOutOfDucking(client.get());
    client_ = std::move(client);
    render_ = std::move(render);
    capacity_ = capacity;
    id_ = id;
    enumerator_ = enumerator;
    queueMilliseconds_ = queueMilliseconds;
    // A fresh stream is neither lost nor has it run. close has already cleared started_.
    lost_ = false;
    ran_ = false;
    return true;
}

void AudioEndpoint::close() {
    // Only a started stream on a device that has not gone is stopped.
    if (client_ && started_ && !lost_) client_->Stop();
    render_.reset();
    client_.reset();
    capacity_ = 0;
    started_ = false;
}

// Only results that mean the device has gone mark the stream lost. Other failures leave it usable.
bool AudioEndpoint::check(HRESULT result, const char* call) {
    if (SUCCEEDED(result)) return true;
    traceFailure(call, static_cast<unsigned long>(result), id_.empty() ? "default device" : id_);
    if (deviceGone(result)) lost_ = true;
    return false;
}

std::uint32_t AudioEndpoint::queued() {
    if (!client_ || lost_) return 0;
    UINT32 padding = 0;
    return check(client_->GetCurrentPadding(&padding), "GetCurrentPadding") ? padding : 0;
}

std::uint32_t AudioEndpoint::room() {
    if (!client_ || lost_) return 0;
    UINT32 padding = 0;
    if (!check(client_->GetCurrentPadding(&padding), "GetCurrentPadding")) return 0;
    // The padding is what is still queued. For example, with capacity 4410 and padding 1000 the
    // room is 3410. A padding at or above capacity gives 0 rather than wrapping round.
    return padding < capacity_ ? capacity_ - padding : 0;
}

// frames must not exceed room(), or GetBuffer fails. With null samples nothing is copied, and the
// SILENT flag has the engine play the buffer as silence.
bool AudioEndpoint::write(const std::int16_t* samples, std::uint32_t frames) {
    if (!client_ || lost_ || frames == 0) return false;
    BYTE* data = nullptr;
    if (!check(render_->GetBuffer(frames, &data), "GetBuffer")) return false;
    if (samples) std::memcpy(data, samples, std::size_t{frames} * kFrameBytes);
    return check(render_->ReleaseBuffer(frames, samples ? 0 : AUDCLNT_BUFFERFLAGS_SILENT), "ReleaseBuffer");
}

void AudioEndpoint::start() {
    if (!client_ || lost_ || started_) return;
    // started_ is set only when Start succeeded. ran_ keeps any successful start since open, for
    // rest.
    started_ = check(client_->Start(), "IAudioClient::Start");
    ran_ |= started_;
}

void AudioEndpoint::stop() {
    if (!client_ || lost_) return;
    if (started_) check(client_->Stop(), "IAudioClient::Stop");
    started_ = false;
    // Reset needs a stopped stream and discards everything queued. started_ is cleared even if
    // Stop failed.
    check(client_->Reset(), "IAudioClient::Reset");
}

void AudioEndpoint::rest() {
    stop();
    // Only a stream that ran and is not lost is reopened. A failed reopen leaves the stopped one
    // in place.
    if (ran_ && !lost_) open(enumerator_, std::string(id_), queueMilliseconds_);
}

}  // namespace win32
}  // namespace platform
