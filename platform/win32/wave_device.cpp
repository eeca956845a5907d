/*
 * Drives one waveOut stream with a fixed set of buffers. ready opens the device and prepares every
 * buffer, marked done so that freeBuffer hands it out. write fills a free buffer and queues it,
 * and the device marks it done again once played, signalling the event. rest closes a stream that
 * ran and reopens it unstarted.
 */
#include "platform/win32/wave_device.h"

#include <cstring>

#include "platform/win32/trace.h"

namespace platform {
namespace win32 {

bool WaveDevice::ready(UINT device) {
    if (out_) return true;
    device_ = device;
    // The event outlives close, so opening again reuses it.
    if (!played_) played_.reset(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = pcm::kDeviceChannels;
    format.nSamplesPerSec = pcm::kDeviceRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(format.nChannels * 2);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    // With CALLBACK_EVENT the device signals played_ each time a buffer finishes.
    if (const MMRESULT result =
            waveOutOpen(&out_, device, &format, reinterpret_cast<DWORD_PTR>(played_.get()), 0, CALLBACK_EVENT)) {
        traceFailure("waveOutOpen", result, "device " + std::to_string(device));
        out_ = nullptr;
        return false;
    }
    for (int i = 0; i < kBuffers; ++i) {
        storage_[i].assign(bufferSamples(), 0);
        buffers_[i] = {};
        buffers_[i].lpData = reinterpret_cast<LPSTR>(storage_[i].data());
        buffers_[i].dwBufferLength = static_cast<DWORD>(bufferSamples() * sizeof(std::int16_t));
        if (const MMRESULT result = waveOutPrepareHeader(out_, &buffers_[i], sizeof(WAVEHDR)))
            traceFailure("waveOutPrepareHeader", result);
        // A freshly prepared header is not done; marking it done lets freeBuffer return it before
        // its first write.
        buffers_[i].dwFlags |= WHDR_DONE;  // free until written
    }
    return true;
}

void WaveDevice::close() {
    if (!out_) return;
    // The reset returns every queued buffer first, since a header that is still queued cannot be
    // unprepared.
    waveOutReset(out_);
    for (auto& buffer : buffers_) waveOutUnprepareHeader(out_, &buffer, sizeof(WAVEHDR));
    waveOutClose(out_);
    out_ = nullptr;
    started_ = false;
}

void WaveDevice::silence() {
    if (out_) waveOutReset(out_);
}

void WaveDevice::hold() {
    if (out_) waveOutPause(out_);
}

void WaveDevice::release() {
    if (!out_) return;
    waveOutRestart(out_);
    started_ = true;
}

void WaveDevice::rest() {
    if (!started_) return;
    close();
    // Reopens on the same device number; a stream that was never released is left as it is.
    ready(device_);
}

WAVEHDR* WaveDevice::freeBuffer() {
    if (!out_) return nullptr;
    for (auto& buffer : buffers_)
        if (buffer.dwFlags & WHDR_DONE) return &buffer;
    return nullptr;
}

bool WaveDevice::allPlayed() const {
    for (const auto& buffer : buffers_)
        if (!(buffer.dwFlags & WHDR_DONE)) return false;
    return true;
}

void WaveDevice::write(WAVEHDR& buffer, const std::int16_t* samples, std::size_t count) {
    std::memcpy(buffer.lpData, samples, count * sizeof(std::int16_t));
    // The length is set on each write, so a short last chunk plays only its own samples.
    buffer.dwBufferLength = static_cast<DWORD>(count * sizeof(std::int16_t));
    buffer.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    if (const MMRESULT result = waveOutWrite(out_, &buffer, sizeof(WAVEHDR))) {
        traceFailure("waveOutWrite", result);
        buffer.dwFlags |= WHDR_DONE;  // it never went out: free again
    }
}

}  // namespace win32
}  // namespace platform
