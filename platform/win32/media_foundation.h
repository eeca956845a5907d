#pragma once
// M4A (AAC) songs through the system's Media Foundation, which adds nothing
// to the program. It is looked up when first needed, not linked: on a
// system without it (Windows N editions without the Media Feature Pack) the
// program starts all the same and M4A songs stay quiet.
#include <memory>

#include "platform/decode/decoder.h"
#include "platform/mp3/mp3_frames.h"

namespace platform {
namespace win32 {

// Media Foundation for the decoders of one thread: COM (multithreaded) and
// the platform are on from the first start() until the object goes, on the
// thread that made it.
class MediaFoundation {
public:
    MediaFoundation();
    ~MediaFoundation();
    MediaFoundation(const MediaFoundation&) = delete;
    MediaFoundation& operator=(const MediaFoundation&) = delete;

    // Starts the platform, once; false where the system has none.
    bool start();
    // The song in an MP4 file: its first sound track, gapless; nothing when
    // it has none or it will not decode.
    std::unique_ptr<decode::Decoder> openMp4(mp3::ByteSource& file);

private:
    struct Platform;
    std::unique_ptr<Platform> platform_;
    bool tried_ = false;
};

}  // namespace win32
}  // namespace platform
