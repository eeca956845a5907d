#include "platform/win32/wave_device.h"

#include <cstring>

namespace platform {
namespace win32 {

WaveDevice::~WaveDevice() {
    close();
    if (played_) CloseHandle(played_);
}

bool WaveDevice::ready(const WAVEFORMATEX& format) {
    if (out_ && std::memcmp(&format_, &format, sizeof format) == 0) return true;
    close();
    if (!played_) played_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    WAVEFORMATEX wanted = format;
    if (waveOutOpen(&out_, WAVE_MAPPER, &wanted, reinterpret_cast<DWORD_PTR>(played_), 0, CALLBACK_EVENT) !=
        MMSYSERR_NOERROR) {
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
        waveOutPrepareHeader(out_, &buffers_[i], sizeof(WAVEHDR));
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
    waveOutWrite(out_, &buffer, sizeof(WAVEHDR));
}

}  // namespace win32
}  // namespace platform
