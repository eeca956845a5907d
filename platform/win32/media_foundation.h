#pragma once
// M4A (AAC) songs through the system's Media Foundation, which adds nothing
// to the program. It is looked up when first needed, not linked: on a
// system without it (Windows N editions without the Media Feature Pack) the
// program starts all the same and M4A songs stay quiet.
//
// Nothing of it is loaded before the first M4A. Its calls have no time limit
// of their own (a hung codec, or a hung GStreamer under Wine, would never
// return), so they run on a worker thread of their own that decodes ahead
// into a bounded queue; the caller waits on that queue with limits, and a
// song whose reader gives nothing for too long stays quiet. Its stuck worker
// is left behind, not waited for, and the next M4A gets a new one
// (decode::WorkerKeeper).
#include <windows.h>

#include <memory>
#include <string>

#include "platform/decode/decoder.h"
#include "platform/decode/worker_keeper.h"
#include "platform/mp3/mp3_frames.h"

namespace platform {
namespace win32 {

class MediaFoundation {
public:
    // `interrupt`: an event set when whatever is opened or decoded is no
    // longer wanted (it is set again once seen), or null. `patience`: the
    // longest the reader may give nothing before its song ends there.
    MediaFoundation(HANDLE interrupt, DWORD patience);
    ~MediaFoundation();
    MediaFoundation(const MediaFoundation&) = delete;
    MediaFoundation& operator=(const MediaFoundation&) = delete;

    // The song in an MP4 file: its first sound track, gapless; nothing when
    // it has none, it will not decode, the reader gives nothing within
    // `patience`, or `interrupt` is set meanwhile.
    std::unique_ptr<decode::Decoder> openMp4(mp3::ByteSource& file);
    // Starts the worker now, ahead of the first M4A, without waiting for
    // it: it starts the platform and opens `file` once, which loads the
    // system's decoder (under Wine, GStreamer), the first M4A's wait.
    void prepare(const std::string& file);

    struct Worker;  // shared with the worker's thread

private:
    // The worker for the next song, started if need be; null when none can be had.
    Worker* worker();

    HANDLE interrupt_;
    DWORD patience_;
    unsigned long songs_ = 0;  // numbers the songs handed to workers
    decode::WorkerKeeper<Worker> workers_;
};

}  // namespace win32
}  // namespace platform
