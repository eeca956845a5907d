#pragma once
// One MP3 stream through the system's ACM MP3 codec, a frame at a time, into
// 16-bit PCM of the stream's own rate and channels. A decoder kept open can
// take the next song of the same format from its start.
#include <windows.h>
#include <mmreg.h>
#include <msacm.h>

#include <cstdint>
#include <vector>

#include "platform/mp3/mp3_frames.h"

namespace platform {
namespace win32 {

// The commonest MP3 format: 128 kbit/s at 44.1 kHz, with this many channels.
mp3::FrameHeader commonMp3Format(int channels);

class AcmDecoder {
public:
    AcmDecoder() = default;
    ~AcmDecoder() { close(); }
    AcmDecoder(const AcmDecoder&) = delete;
    AcmDecoder& operator=(const AcmDecoder&) = delete;

    // False when the codec takes no stream of this format.
    bool open(const mp3::FrameHeader& format);
    void close();
    // Open for streams of this rate and channel count.
    bool takes(const mp3::FrameHeader& format) const;
    // Whether the system has a codec for the format (asked, nothing opened).
    static bool available(const mp3::FrameHeader& format);
    // The next frame decoded is the first of a new stream.
    void restart() { started_ = false; }
    // Decodes one whole frame; its samples are appended to `pcm`.
    void decode(const std::vector<std::uint8_t>& frame, std::vector<std::int16_t>& pcm);

private:
    HACMSTREAM stream_ = nullptr;
    ACMSTREAMHEADER header_ = {};
    bool prepared_ = false;
    bool started_ = false;
    WAVEFORMATEX pcm_ = {};
    std::vector<BYTE> source_;
    std::vector<std::int16_t> decoded_;
};

}  // namespace win32
}  // namespace platform
