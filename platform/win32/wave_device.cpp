#include "platform/win32/wave_device.h"

#include <cstring>

#include "platform/win32/trace.h"

namespace platform {
namespace win32 {

WaveDevice::~WaveDevice() { close(); }

bool WaveDevice::ready(const WAVEFORMATEX& format) {
    if (out_ && std::memcmp(&format_, &format, sizeof format) == 0) return true;
    close();
    if (!played_) played_.reset(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    WAVEFORMATEX wanted = format;
    if (const MMRESULT result =
            waveOutOpen(&out_, WAVE_MAPPER, &wanted, reinterpret_cast<DWORD_PTR>(played_.get()), 0, CALLBACK_EVENT)) {
        traceFailure("waveOutOpen", result);
        out_ = nullptr;
        return false;
    }
    format_ = format;
    const DWORD bytes = format.nAvgBytesPerSec * kBufferMilliseconds / 1000 / format.nBlockAlign * format.nBlockAlign;
    for (int i = 0; i < kBuffers; ++i) {
        storage_[i].assign(bytes, 0);
        buffers_[i] = {};
        buffers_[i].lpData = storage_[i].data();
        buffers_[i].dwBufferLength = bytes;
        if (const MMRESULT result = waveOutPrepareHeader(out_, &buffers_[i], sizeof(WAVEHDR)))
            traceFailure("waveOutPrepareHeader", result);
        buffers_[i].dwFlags |= WHDR_DONE;  // free until written
    }
    return true;
}

void WaveDevice::close() {
    if (out_) {
        waveOutReset(out_);
        for (auto& buffer : buffers_) waveOutUnprepareHeader(out_, &buffer, sizeof(WAVEHDR));
        waveOutClose(out_);
        out_ = nullptr;
    }
    format_ = {};
}

void WaveDevice::silence() {
    if (out_) waveOutReset(out_);
}

WAVEHDR* WaveDevice::freeBuffer() {
    for (auto& buffer : buffers_)
        if (buffer.dwFlags & WHDR_DONE) return &buffer;
    return nullptr;
}

bool WaveDevice::allPlayed() const {
    for (const auto& buffer : buffers_)
        if (!(buffer.dwFlags & WHDR_DONE)) return false;
    return true;
}

void WaveDevice::write(WAVEHDR& buffer, std::size_t bytes) {
    buffer.dwBufferLength = static_cast<DWORD>(bytes);
    buffer.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    if (const MMRESULT result = waveOutWrite(out_, &buffer, sizeof(WAVEHDR))) {
        traceFailure("waveOutWrite", result);
        buffer.dwFlags |= WHDR_DONE;  // it never went out: free again
    }
}

}  // namespace win32
}  // namespace platform
