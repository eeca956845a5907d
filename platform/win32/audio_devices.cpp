/*
 * Finds the system's sound endpoints through one enumerator: it lists the active ones with
 * identifier and friendly name, turns an identifier (empty for the default) into a device, and
 * opens a shared, event-driven stream on it in the program's fixed PCM format. sharedStream goes
 * through outputEndpoint, so both follow the same empty-means-default rule. DeviceWatch registers
 * a reference-counted notification client with the enumerator for as long as it lives, and that
 * client only signals an event. Failures are traced and come back as null or empty results.
 */
#include <initguid.h>  // the property keys and interface identifiers, defined here once

#include "platform/win32/audio_devices.h"

#include <functiondiscoverykeys_devpkey.h>

#include <cstdint>

#include "platform/pcm/device_format.h"
#include "platform/win32/text_936.h"
#include "platform/win32/trace.h"

namespace platform {
namespace win32 {
namespace {

// A store that cannot be opened, a failed read, or a value of any type but a wide string all give
// an empty name. The PROPVARIANT is initialised first so that PropVariantClear can run on every
// path after the store opened.
std::string friendlyName(IMMDevice* device) {
    ComRef<IPropertyStore> properties;
    if (FAILED(device->OpenPropertyStore(STGM_READ, properties.put()))) return {};
    PROPVARIANT value;
    PropVariantInit(&value);
    std::string name;
    if (SUCCEEDED(properties->GetValue(PKEY_Device_FriendlyName, &value)) && value.vt == VT_LPWSTR)
        name = fromWide(value.pwszVal);
    PropVariantClear(&value);
    return name;
}

// GetId hands out a COM-allocated string, which is freed as soon as it has been converted.
std::string identifier(IMMDevice* device) {
    LPWSTR id = nullptr;
    if (FAILED(device->GetId(&id))) return {};
    std::string text = fromWide(id);
    CoTaskMemFree(id);
    return text;
}

}  // namespace

// On failure the result is traced and the returned reference is null, so callers only need to test
// it.
ComRef<IMMDeviceEnumerator> deviceEnumerator() {
    ComRef<IMMDeviceEnumerator> enumerator;
    if (const HRESULT result = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                                __uuidof(IMMDeviceEnumerator), enumerator.putVoid());
        FAILED(result))
        traceFailure("CoCreateInstance", static_cast<unsigned long>(result), "MMDeviceEnumerator");
    return enumerator;
}

// Only endpoints in the active state are listed. A count that cannot be read stays 0 and gives an
// empty list. An item that cannot be fetched is skipped, so the list can be shorter than the
// count.
std::vector<OutputDevice> listOutputDevices(IMMDeviceEnumerator* enumerator, EDataFlow flow) {
    std::vector<OutputDevice> devices;
    ComRef<IMMDeviceCollection> collection;
    if (!enumerator || FAILED(enumerator->EnumAudioEndpoints(flow, DEVICE_STATE_ACTIVE, collection.put())))
        return devices;
    UINT count = 0;
    collection->GetCount(&count);
    for (UINT i = 0; i < count; ++i) {
        ComRef<IMMDevice> device;
        if (FAILED(collection->Item(i, device.put()))) continue;
        devices.push_back({identifier(device.get()), friendlyName(device.get()), true});
    }
    return devices;
}

// An empty id asks for the default of the console role, the one role whose default changes
// DeviceWatch reports. On failure the device is reset so the caller sees null, and the trace
// carries the id as given.
ComRef<IMMDevice> outputEndpoint(IMMDeviceEnumerator* enumerator, const std::string& id, EDataFlow flow) {
    ComRef<IMMDevice> device;
    if (!enumerator) return device;
    const HRESULT result = id.empty() ? enumerator->GetDefaultAudioEndpoint(flow, eConsole, device.put())
                                      : enumerator->GetDevice(toWide(id).c_str(), device.put());
    if (FAILED(result)) {
        traceFailure(id.empty() ? "GetDefaultAudioEndpoint" : "GetDevice", static_cast<unsigned long>(result), id);
        device.reset();
    }
    return device;
}

ComRef<IAudioClient> sharedStream(IMMDeviceEnumerator* enumerator, const std::string& id, EDataFlow flow,
                                  int milliseconds) {
    // REFERENCE_TIME counts 100-nanosecond units, so 100 ms becomes a buffer duration of
    // 1,000,000.
    constexpr REFERENCE_TIME kHundredNanosecondsPerMillisecond = 10000;
    ComRef<IAudioClient> client;
    const std::string about = id.empty() ? "default device" : id;
    const ComRef<IMMDevice> device = outputEndpoint(enumerator, id, flow);
    // outputEndpoint has already traced why there is no device.
    if (!device) return client;
    if (const HRESULT r = device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, client.putVoid()); FAILED(r)) {
        traceFailure("Activate", static_cast<unsigned long>(r), about);
        client.reset();
        return client;
    }
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = pcm::kDeviceChannels;
    format.nSamplesPerSec = pcm::kDeviceRate;
    format.wBitsPerSample = 16;
    // Bytes per frame. With 2 channels of 16-bit samples this is 4, and at 44100 Hz the average
    // rate is 176400 bytes per second.
    format.nBlockAlign = static_cast<WORD>(pcm::kDeviceChannels * sizeof(std::int16_t));
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    // AUTOCONVERTPCM lets the shared engine convert this fixed format to the device's mix format.
    // EVENTCALLBACK means the caller must give the stream an event handle before starting it. In
    // shared mode the period argument is 0.
    constexpr DWORD kFlags = AUDCLNT_STREAMFLAGS_EVENTCALLBACK | AUDCLNT_STREAMFLAGS_NOPERSIST |
                             AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM | AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY;
    if (const HRESULT r = client->Initialize(AUDCLNT_SHAREMODE_SHARED, kFlags,
                                             milliseconds * kHundredNanosecondsPerMillisecond, 0, &format, nullptr);
        FAILED(r)) {
        traceFailure("IAudioClient::Initialize", static_cast<unsigned long>(r), about);
        client.reset();
    }
    return client;
}

// Every report is only a reason to look again: the event is all it sets.
struct DeviceWatch::Client final : IMMNotificationClient {
    // The count starts at 1, and that reference belongs to the `new` in DeviceWatch. The last
    // Release deletes the client.
    explicit Client(HANDLE changed) : changed_(changed) {}
    virtual ~Client() = default;
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        // Only the local count is used after delete this, never the member.
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        // Only IUnknown and IMMNotificationClient are handed out, each with a new reference. Any
        // other iid nulls the out pointer.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IMMNotificationClient)) {
            AddRef();
            *object = static_cast<IMMNotificationClient*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR, DWORD) override { return changed(); }
    HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR) override { return changed(); }
    HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR) override { return changed(); }
    // Only a change of the console default for output signals. Capture and other roles are
    // ignored.
    HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR) override {
        return flow == eRender && role == eConsole ? changed() : S_OK;
    }
    // Property changes, renames among them, never signal.
    HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY) override { return S_OK; }

private:
    // S_OK is returned whatever SetEvent does.
    HRESULT changed() {
        SetEvent(changed_);
        return S_OK;
    }
    HANDLE changed_;
    volatile LONG references_ = 1;
};

// A null enumerator leaves client_ null, so the destructor does nothing. If registration fails,
// the creation reference is given up, which deletes the client.
DeviceWatch::DeviceWatch(IMMDeviceEnumerator* enumerator, HANDLE changed) : enumerator_(enumerator) {
    if (!enumerator_) return;
    client_ = new Client(changed);
    if (const HRESULT result = enumerator_->RegisterEndpointNotificationCallback(client_); FAILED(result)) {
        traceFailure("RegisterEndpointNotificationCallback", static_cast<unsigned long>(result));
        client_->Release();
        client_ = nullptr;
    }
}

// The callback is unregistered before its reference is released. The enumerator is held only as a
// raw pointer, so it must outlive the watch.
DeviceWatch::~DeviceWatch() {
    if (!client_) return;
    enumerator_->UnregisterEndpointNotificationCallback(client_);
    client_->Release();
}

}  // namespace win32
}  // namespace platform
