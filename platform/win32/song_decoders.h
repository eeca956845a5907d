#pragma once
// What the system decodes for the songs: MP3 through its ACM codec, held
// open from the start in the commonest formats, stereo and mono at 44.1 kHz,
// and one more for songs of another, so a song of those never waits for the
// codec to be loaded; M4A (AAC) through Media Foundation, started when M4A
// songs are armed, or at the first M4A. Other formats decode in portable code (open_song.h). Made, used
// and dropped on one thread.
#include <windows.h>

#include <memory>

#include "platform/decode/open_song.h"
#include "platform/win32/acm_decoder.h"
#include "platform/win32/media_foundation.h"

namespace platform {
namespace win32 {

class SongDecoders : public decode::SystemDecoders {
public:
    // `holdCommon`: open the commonest formats now, for a player that must
    // not wait; a measurer opens a codec for each song. `interrupt`: an
    // event set when a newer song is wanted, which ends whatever waits on
    // Media Foundation (null: none).
    explicit SongDecoders(bool holdCommon, HANDLE interrupt = nullptr);
    std::unique_ptr<decode::Decoder> open(decode::Container container, mp3::ByteSource& source) override;
    // Starts Media Foundation ahead of the first M4A, with `file`, an M4A.
    void prepareMp4(const std::string& file) { mediaFoundation_.prepare(file); }

private:
    AcmDecoder* ready(const mp3::FrameHeader& format);

    AcmDecoder common_[2], other_;
    MediaFoundation mediaFoundation_;
};

}  // namespace win32
}  // namespace platform
