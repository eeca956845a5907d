// The floor of the microphone's path into a voice output: what the system
// does for "listen to this device", as plainly as a program can: 10 ms
// buffers taken from the microphone ("Monitor of Microphone") and written as
// they come into the cable ("CABLE Input ...").
// Usage: mic_floor SECONDS
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// 441 frames at 44100 Hz make 10 ms; each buffer holds 441 stereo 16-bit frames, so 441 * 4 = 1764
// bytes.
constexpr int kFrames = 441;  // 10 ms
// Eight capture buffers stay queued, and the output ring gets twice as many, so output can fall
// behind without stopping capture.
constexpr int kBuffers = 8;

// Returns the first capture device whose name starts with `prefix`, or WAVE_MAPPER (the system's
// choice) when none matches.
UINT inputNamed(const char* prefix) {
    for (UINT i = 0; i < waveInGetNumDevs(); ++i) {
        WAVEINCAPSA caps;
        if (waveInGetDevCapsA(i, &caps, sizeof caps) == MMSYSERR_NOERROR &&
            std::strncmp(caps.szPname, prefix, std::strlen(prefix)) == 0)
            return i;
    }
    return WAVE_MAPPER;
}

UINT outputNamed(const char* prefix) {
    for (UINT i = 0; i < waveOutGetNumDevs(); ++i) {
        WAVEOUTCAPSA caps;
        if (waveOutGetDevCapsA(i, &caps, sizeof caps) == MMSYSERR_NOERROR &&
            std::strncmp(caps.szPname, prefix, std::strlen(prefix)) == 0)
            return i;
    }
    return WAVE_MAPPER;
}

}  // namespace

int main(int argc, char** argv) {
    const DWORD seconds = argc > 1 ? static_cast<DWORD>(std::atoi(argv[1])) : 10;
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 2, 44100, 44100 * 4, 4, 16, 0};
    // An auto-reset event that the driver signals as capture buffers complete (CALLBACK_EVENT),
    // which wakes the loop below.
    HANDLE filled = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HWAVEIN in = nullptr;
    HWAVEOUT out = nullptr;
    if (waveInOpen(&in, inputNamed("Monitor of Microphone"), &format, reinterpret_cast<DWORD_PTR>(filled), 0,
                   CALLBACK_EVENT) != MMSYSERR_NOERROR)
        return 1;
    if (waveOutOpen(&out, outputNamed("CABLE Input"), &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return 1;
    std::vector<std::vector<short>> inData(kBuffers, std::vector<short>(kFrames * 2)),
        outData(kBuffers * 2, std::vector<short>(kFrames * 2));
    std::vector<WAVEHDR> inHeaders(kBuffers), outHeaders(kBuffers * 2);
    for (int i = 0; i < kBuffers; ++i) {
        inHeaders[i] = {};
        inHeaders[i].lpData = reinterpret_cast<char*>(inData[i].data());
        inHeaders[i].dwBufferLength = kFrames * 4;
        waveInPrepareHeader(in, &inHeaders[i], sizeof(WAVEHDR));
        waveInAddBuffer(in, &inHeaders[i], sizeof(WAVEHDR));
    }
    for (int i = 0; i < kBuffers * 2; ++i) {
        outHeaders[i] = {};
        outHeaders[i].lpData = reinterpret_cast<char*>(outData[i].data());
        outHeaders[i].dwBufferLength = kFrames * 4;
        waveOutPrepareHeader(out, &outHeaders[i], sizeof(WAVEHDR));
        // Marked done before their first write, so the loop treats every output buffer as free at
        // the start.
        outHeaders[i].dwFlags |= WHDR_DONE;
    }
    waveInStart(in);
    const DWORD began = GetTickCount();
    int next = 0, taken = 0;
    while (GetTickCount() - began < seconds * 1000) {
        // The 100 ms timeout lets the loop check the time limit even when no input arrives.
        WaitForSingleObject(filled, 100);
        // In the order they were filled.
        for (;; taken = (taken + 1) % kBuffers) {
            WAVEHDR& header = inHeaders[static_cast<std::size_t>(taken)];
            // Stops at the first buffer not yet filled, so the buffers are passed on strictly in
            // capture order.
            if (!(header.dwFlags & WHDR_DONE)) break;
            WAVEHDR& target = outHeaders[static_cast<std::size_t>(next)];
            next = (next + 1) % (kBuffers * 2);
            // A target still queued on the device means output is behind; those 10 ms are dropped
            // rather than waited for.
            if (target.dwFlags & WHDR_DONE) {
                std::memcpy(target.lpData, header.lpData, kFrames * 4);
                target.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
                waveOutWrite(out, &target, sizeof(WAVEHDR));
            }
            // Requeued whether or not its data was written, so capture always has buffers to fill.
            waveInAddBuffer(in, &header, sizeof(WAVEHDR));
        }
    }
    waveInReset(in);
    waveOutReset(out);
    return 0;
}
