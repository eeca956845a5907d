#pragma once
// Where songs play: the device the user hears, and a voice output (a virtual
// audio cable a voice chat takes as its microphone) that gets every buffer
// too, at its own loudness. Both are held and released together, so the two
// copies start together; both are silenced together. The voice output never
// holds up the one the user hears: a buffer it has no room for is dropped.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/wave_device.h"

namespace platform {
namespace win32 {

class SoundOutputs {
public:
    // The devices by the names the system gives them; a name it does not
    // list means its default device, or no voice output.
    void choose(const std::string& device, const std::string& voice, int voicePercent);
    static std::vector<std::string> deviceNames();

    bool ready();
    void hold();
    void release();
    void silence();
    void rest();

    WAVEHDR* freeBuffer() { return main_.freeBuffer(); }
    void write(WAVEHDR& buffer, const std::int16_t* samples, std::size_t count);
    bool allPlayed() const { return main_.allPlayed(); }
    HANDLE bufferPlayed() const { return main_.bufferPlayed(); }

private:
    WaveDevice main_, voice_;
    UINT mainId_ = WAVE_MAPPER;
    int voiceId_ = -1;  // -1: none
    int voicePercent_ = 100;
    std::vector<std::int16_t> scaled_;
};

}  // namespace win32
}  // namespace platform
