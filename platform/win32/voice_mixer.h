#pragma once
// The voice output while a microphone goes through the jukebox: a thread of
// its own keeps the voice output running, paced by its clock, with the
// microphone's sound and the songs' voice copy mixed in (pcm::MicrophoneMix),
// 15 ms queued ahead. Without a microphone, or without a voice output, it
// has nothing open and its thread sleeps: it costs nothing. A microphone or
// voice output that goes is looked for again every second, and taken up
// again when it is back, without a word to the songs, which go on into the
// voice output as long as it is there; what the microphone captures while
// the voice output is away is dropped.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/output_devices.h"
#include "platform/pcm/microphone_mix.h"

namespace platform {
namespace win32 {

class VoiceMixer {
public:
    static constexpr int kOutputAheadMilliseconds = 15;

    VoiceMixer();
    ~VoiceMixer();
    VoiceMixer(const VoiceMixer&) = delete;
    VoiceMixer& operator=(const VoiceMixer&) = delete;

    // The voice output's endpoint (empty: none) and the microphone (empty: none).
    void choose(const std::string& voiceId, const DeviceChoice& microphone, pcm::MicWhileSong whileSong);
    // Whether the songs' voice copy goes through here now.
    bool active() const;
    // The songs' voice copy, from the player's thread; a cut drops what waits.
    void song(const std::int16_t* samples, std::size_t frames);
    void cutSong();
    // Frames of the song ahead of what the voice output plays: the voice copy's queue.
    std::size_t songQueued() const;
    // Posts `message` to the window, once per choice, when the microphone is
    // found to hear the voice output (and is muted).
    void notifyLooped(HWND window, UINT message);

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace win32
}  // namespace platform
