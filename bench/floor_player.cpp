// The floor of the audio path: a program that opened the sound device at
// start and holds F1 as a hot key; each press resets the device and writes
// one ready buffer of a 440 Hz tone. Nothing can sound sooner on this path.
// Usage: floor_player [SECONDS]   (the tone's length, 1 by default)
#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 1;
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 2, 44100, 44100 * 4, 4, 16, 0};
    HWAVEOUT out = nullptr;
    if (waveOutOpen(&out, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return 1;
    std::vector<short> tone(static_cast<std::size_t>(44100 * seconds) * 2);
    for (std::size_t i = 0; i < tone.size() / 2; ++i)
        tone[2 * i] = tone[2 * i + 1] = static_cast<short>(16000 * std::sin(2 * 3.14159265358979 * 440 * i / 44100.0));
    WAVEHDR header = {};
    header.lpData = reinterpret_cast<char*>(tone.data());
    header.dwBufferLength = static_cast<DWORD>(tone.size() * sizeof(short));
    waveOutPrepareHeader(out, &header, sizeof header);
    if (!RegisterHotKey(nullptr, 1, 0, VK_F1)) return 1;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message != WM_HOTKEY) continue;
        waveOutReset(out);
        waveOutWrite(out, &header, sizeof header);
    }
    return 0;
}
