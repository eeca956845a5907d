/*
 * play starts a detached thread with a copy of the chosen device. The thread opens its own render
 * endpoint, writes the whole cue once, starts it, and waits until it has drained, the device has
 * gone, or 1.5 s have passed. The sounding flag lets one cue thread run at a time: play sets it by
 * compare-exchange, and either the thread clears it at its end or play clears it when no thread
 * could be made.
 */
#include "platform/win32/cue_player.h"

#include <algorithm>
#include <vector>

#include "platform/pcm/cue_tone.h"
#include "platform/pcm/device_format.h"
#include "platform/win32/audio_devices.h"
#include "platform/win32/audio_endpoint.h"
#include "platform/win32/scoped.h"
#include "platform/win32/trace.h"

namespace platform {
namespace win32 {
namespace {

// Room for the whole cue, so one write is enough. A longer cue is cut to what fits.
constexpr int kQueueMilliseconds = 400;  // the whole cue at once
constexpr DWORD kPlayLimit = 1500;       // the longest the thread waits for it to be heard
constexpr DWORD kWaitStep = 50;
volatile LONG sounding = 0;  // 1 while a cue's thread runs

DWORD WINAPI cueThread(void* parameter) {
    const DeviceChoice* chosen = static_cast<DeviceChoice*>(parameter);
    {
        const ScopedCom com;
        const ComRef<IMMDeviceEnumerator> enumerator = deviceEnumerator();
        if (enumerator) {
            const std::vector<OutputDevice> devices = listOutputDevices(enumerator.get());
            // A negative index means the choice was not found, which gives an empty id and so the
            // default. A chosen device that fails falls back to the default once.
            const int at = findDevice(devices, *chosen);
            AudioEndpoint endpoint;
            const std::string id = at >= 0 ? devices[static_cast<std::size_t>(at)].id : std::string();
            if (endpoint.open(enumerator.get(), id, kQueueMilliseconds) ||
                (!id.empty() && endpoint.open(enumerator.get(), std::string(), kQueueMilliseconds))) {
                const std::vector<std::int16_t> cue = pcm::cueSamples();
                const auto frames = static_cast<std::uint32_t>(cue.size() / pcm::kDeviceChannels);
                if (endpoint.write(cue.data(), std::min(frames, endpoint.room()))) {
                    endpoint.start();
                    const DWORD began = GetTickCount();
                    // The wait goes in 50 ms steps on the period event. The unsigned subtraction
                    // stays right across a tick-count wrap. queued() is 0 after a failure too.
                    while (endpoint.queued() > 0 && !endpoint.lost() && GetTickCount() - began < kPlayLimit)
                        WaitForSingleObject(endpoint.periodPassed(), kWaitStep);
                }
            }
        }
    }
    delete chosen;
    InterlockedExchange(&sounding, 0);
    return 0;
}

}  // namespace

void CuePlayer::setDevice(const DeviceChoice& device) { device_ = device; }

void CuePlayer::play() {
    // Only a change from 0 to 1 starts a thread.
    if (InterlockedCompareExchange(&sounding, 1, 0) != 0) return;
    auto* chosen = new DeviceChoice(device_);
    constexpr SIZE_T kStackReservation = 64 * 1024;
    // The handle is closed at once, and the thread runs on detached.
    const ScopedHandle thread(
        CreateThread(nullptr, kStackReservation, &cueThread, chosen, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!traced(static_cast<bool>(thread), "CreateThread", "cue")) {
        delete chosen;
        InterlockedExchange(&sounding, 0);
    }
}

}  // namespace win32
}  // namespace platform
