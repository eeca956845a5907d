#pragma once
// The system's sound output endpoints (WASAPI), listed with their
// identifiers and whole friendly names, and a watch that signals an event
// whenever the system says devices, their states or the default changed.
#include <windows.h>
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
