#pragma once
// One MP3 stream through the system's ACM MP3 codec, a frame at a time, into
// 16-bit PCM.
#include <windows.h>
#include <mmreg.h>
#include <msacm.h>

#include <cstdint>
#include <vector>

#include "platform/mp3/mp3_frames.h"

namespace platform {
namespace win32 {

class AcmDecoder {
public:
    AcmDecoder() = default;
    ~AcmDecoder() { close(); }
    AcmDecoder(const AcmDecoder&) = delete;
    AcmDecoder& operator=(const AcmDecoder&) = delete;

    // False when the codec takes no stream of this format.
    bool open(const mp3::FrameHeader& format);
    void close();
    const WAVEFORMATEX& pcmFormat() const { return pcm_; }
    // Decodes one whole frame; its samples are appended to `pcm`.
    void decode(const std::vector<std::uint8_t>& frame, std::vector<char>& pcm);

private:
    HACMSTREAM stream_ = nullptr;
    ACMSTREAMHEADER header_ = {};
    bool prepared_ = false;
    bool started_ = false;
    WAVEFORMATEX pcm_ = {};
    std::vector<BYTE> source_, decoded_;
};

}  // namespace win32
}  // namespace platform
