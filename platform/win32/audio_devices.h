#pragma once
// The system's sound output endpoints (WASAPI), listed with their
// identifiers and whole friendly names, and a watch that signals an event
// whenever the system says devices, their states or the default changed.
#include <windows.h>
#include <audioclient.h>
#include <mmdeviceapi.h>

#include <string>
#include <vector>

#include "platform/output_devices.h"
#include "platform/win32/com.h"

namespace platform {
namespace win32 {

// The enumerator; null (and traced) when the system has none.
ComRef<IMMDeviceEnumerator> deviceEnumerator();

// Active output (or, eCapture, input) endpoints in the system's order; names
// in the ANSI code page.
std::vector<OutputDevice> listOutputDevices(IMMDeviceEnumerator* enumerator, EDataFlow flow = eRender);

// The endpoint with that identifier, or (empty) the default device of the flow.
ComRef<IMMDevice> outputEndpoint(IMMDeviceEnumerator* enumerator, const std::string& id, EDataFlow flow = eRender);

// Whether a stream's call failed because its device has gone (unplugged,
// disabled, its driver or the audio service restarted).
inline bool deviceGone(HRESULT result) {
    return result == AUDCLNT_E_DEVICE_INVALIDATED || result == AUDCLNT_E_SERVICE_NOT_RUNNING ||
           result == AUDCLNT_E_RESOURCES_INVALIDATED;
}

// A stream of the endpoint with that identifier (or the flow's default):
// shared, event-driven, in the one format of the program (16-bit stereo,
// 44.1 kHz, the engine converting to the device's own), holding
// `milliseconds`. Null, traced, when it cannot be had.
ComRef<IAudioClient> sharedStream(IMMDeviceEnumerator* enumerator, const std::string& id, EDataFlow flow,
                                  int milliseconds);

// Signals `changed` (an auto-reset event) on each change the system reports,
// from the system's own threads, while it lives.
class DeviceWatch {
public:
    DeviceWatch(IMMDeviceEnumerator* enumerator, HANDLE changed);
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    struct Client;

private:
    IMMDeviceEnumerator* enumerator_;
    Client* client_ = nullptr;
};

}  // namespace win32
}  // namespace platform
