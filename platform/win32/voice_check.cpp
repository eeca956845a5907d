/*
 * Plays a short tone into the voice output alone while every capture device records it, then
 * compares how loud the tone is in each recording. The loudest recording above a fixed floor names
 * where the voice output arrives, and the chosen microphone's own level says whether it heard the
 * tone. All of this runs on its own thread, and the result reaches the window as a heap VoiceCheck
 * in a posted message.
 */
#include "platform/win32/voice_check.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/pcm/device_format.h"
#include "platform/pcm/tone_level.h"
#include "platform/platform.h"
#include "platform/win32/audio_devices.h"
#include "platform/win32/audio_endpoint.h"
#include "platform/win32/capture_endpoint.h"
#include "platform/win32/scoped.h"
#include "platform/win32/trace.h"

namespace platform {
namespace win32 {
namespace {

constexpr int kToneHertz = 1750;          // no song's note, no voice's: easy to tell apart
constexpr int kToneMilliseconds = 700;
constexpr DWORD kListenMilliseconds = 1400;
constexpr double kHeard = 1000;           // an amplitude of the tone (of 32768) that is there

struct Job {
    DeviceChoice voice, microphone;
    HWND window;
    UINT message;
};

VoiceCheck check(const DeviceChoice& voice, const DeviceChoice& microphone) {
    VoiceCheck result;
    const ComRef<IMMDeviceEnumerator> enumerator = deviceEnumerator();
    if (!enumerator) return result;
    const std::vector<OutputDevice> outputs = listOutputDevices(enumerator.get());
    const int voiceAt = findDevice(outputs, voice);
    // With no enumerator, or no matching voice output, nothing plays and the result stays empty.
    if (voiceAt < 0) return result;
    // Every input listens from before the tone to after it.
    const std::vector<OutputDevice> inputs = listOutputDevices(enumerator.get(), eCapture);
    std::vector<std::unique_ptr<CaptureEndpoint>> ears;
    for (const OutputDevice& input : inputs) {
        ears.push_back(std::make_unique<CaptureEndpoint>());
        // A capture device that fails to open stays as a null slot, so the indices keep matching
        // `inputs`.
        if (!ears.back()->open(enumerator.get(), input.id)) ears.back().reset();
    }
    AudioEndpoint mouth;
    if (!mouth.open(enumerator.get(), outputs[static_cast<std::size_t>(voiceAt)].id, kToneMilliseconds + 100))
        return result;
    const std::vector<std::int16_t> tone = pcm::toneSamples(kToneHertz, kToneMilliseconds);
    // tone.size() / 2 counts two-channel frames; any part of the tone beyond the room is not
    // played.
    mouth.write(tone.data(), std::min<std::uint32_t>(mouth.room(), static_cast<std::uint32_t>(tone.size() / 2)));
    mouth.start();
    std::vector<std::vector<std::int16_t>> heard(ears.size());
    const DWORD began = GetTickCount();
    // The captures are drained every 20 ms for twice the tone's length, so a tone that arrives
    // late still lands in `heard`.
    while (GetTickCount() - began < kListenMilliseconds) {
        Sleep(20);
        for (std::size_t i = 0; i < ears.size(); ++i)
            if (ears[i]) ears[i]->read(heard[i]);
    }
    double best = kHeard;
    const int microphoneAt = microphone.empty() ? -1 : findDevice(inputs, microphone);
    for (std::size_t i = 0; i < ears.size(); ++i) {
        const double level = pcm::toneLevel(heard[i], kToneHertz);
        // microphoneHeard is judged against the fixed floor, not against the best so far, so it
        // can be true while another input wins.
        if (static_cast<int>(i) == microphoneAt) result.microphoneHeard = level > kHeard;
        if (level > best) {
            best = level;
            result.arrivedOn = inputs[i].name;
        }
    }
    return result;
}

DWORD WINAPI checkThread(void* parameter) {
    const std::unique_ptr<Job> job(static_cast<Job*>(parameter));
    auto* result = new VoiceCheck;
    {
        const ScopedCom com;
        *result = check(job->voice, job->microphone);
    }
    // If the post fails, no one will take the result, so it is freed here; the job is freed on
    // return either way.
    if (!PostMessageA(job->window, job->message, 0, reinterpret_cast<LPARAM>(result))) delete result;
    return 0;
}

}  // namespace

void startVoiceCheck(const DeviceChoice& voice, const DeviceChoice& microphone, HWND window, UINT message) {
    auto* job = new Job{voice, microphone, window, message};
    const ScopedHandle thread(CreateThread(nullptr, 0, &checkThread, job, 0, nullptr));
    // The job is freed here only when no thread was made; otherwise the thread owns it.
    if (!traced(static_cast<bool>(thread), "CreateThread", "voice check")) delete job;
}

}  // namespace win32
}  // namespace platform
