#include "platform/win32/audio_endpoint.h"

#include <audiopolicy.h>

#include <cstring>

#include "platform/pcm/device_format.h"
#include "platform/win32/audio_devices.h"
#include "platform/win32/trace.h"

namespace platform {
namespace win32 {
namespace {

constexpr REFERENCE_TIME kHundredNanosecondsPerMillisecond = 10000;
constexpr std::uint32_t kFrameBytes = pcm::kDeviceChannels * sizeof(std::int16_t);

// Windows lowers other programs' sound (by 80 % unless the user changed it)
// while a voice chat has a call open: the songs would go quiet as soon as
// Discord connects. The stream's session opts out.
void optOutOfDucking(IAudioClient* client) {
    ComRef<IAudioSessionControl> session;
    if (FAILED(client->GetService(__uuidof(IAudioSessionControl), session.putVoid()))) return;
    ComRef<IAudioSessionControl2> session2;
    if (FAILED(session->QueryInterface(__uuidof(IAudioSessionControl2), session2.putVoid()))) return;
    if (const HRESULT result = session2->SetDuckingPreference(TRUE); FAILED(result))
        traceFailure("SetDuckingPreference", static_cast<unsigned long>(result));
}

}  // namespace

AudioEndpoint::AudioEndpoint() : event_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

bool AudioEndpoint::open(IMMDeviceEnumerator* enumerator, const std::string& id) {
    close();
    id_ = id;
    lost_ = false;
    const ComRef<IMMDevice> device = outputEndpoint(enumerator, id);
    if (!device) return false;
    if (!check(device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, client_.putVoid()), "Activate")) {
        close();
        return false;
    }
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = pcm::kDeviceChannels;
    format.nSamplesPerSec = pcm::kDeviceRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(kFrameBytes);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    constexpr DWORD kFlags = AUDCLNT_STREAMFLAGS_EVENTCALLBACK | AUDCLNT_STREAMFLAGS_NOPERSIST |
                             AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM | AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY;
    UINT32 capacity = 0;
    if (!check(client_->Initialize(AUDCLNT_SHAREMODE_SHARED, kFlags, kQueueMilliseconds * kHundredNanosecondsPerMillisecond,
                                   0, &format, nullptr),
               "IAudioClient::Initialize") ||
        !check(client_->SetEventHandle(event_.get()), "SetEventHandle") ||
        !check(client_->GetBufferSize(&capacity), "GetBufferSize") ||
        !check(client_->GetService(__uuidof(IAudioRenderClient), render_.putVoid()), "GetService")) {
        close();
        return false;
    }
    capacity_ = capacity;
    optOutOfDucking(client_.get());
    return true;
}

void AudioEndpoint::close() {
    if (client_ && started_ && !lost_) client_->Stop();
    render_.reset();
    client_.reset();
    capacity_ = 0;
    started_ = false;
}

bool AudioEndpoint::check(HRESULT result, const char* call) {
    if (SUCCEEDED(result)) return true;
    traceFailure(call, static_cast<unsigned long>(result), id_.empty() ? "default device" : id_);
    if (result == AUDCLNT_E_DEVICE_INVALIDATED || result == AUDCLNT_E_SERVICE_NOT_RUNNING ||
        result == AUDCLNT_E_RESOURCES_INVALIDATED)
        lost_ = true;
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
    return padding < capacity_ ? capacity_ - padding : 0;
}

bool AudioEndpoint::write(const std::int16_t* samples, std::uint32_t frames) {
    if (!client_ || lost_ || frames == 0) return false;
    BYTE* data = nullptr;
    if (!check(render_->GetBuffer(frames, &data), "GetBuffer")) return false;
    if (samples) std::memcpy(data, samples, std::size_t{frames} * kFrameBytes);
    return check(render_->ReleaseBuffer(frames, samples ? 0 : AUDCLNT_BUFFERFLAGS_SILENT), "ReleaseBuffer");
}

void AudioEndpoint::start() {
    if (!client_ || lost_ || started_) return;
    started_ = check(client_->Start(), "IAudioClient::Start");
}

void AudioEndpoint::stop() {
    if (!client_ || lost_) return;
    if (started_) check(client_->Stop(), "IAudioClient::Stop");
    started_ = false;
    check(client_->Reset(), "IAudioClient::Reset");
}

}  // namespace win32
}  // namespace platform
