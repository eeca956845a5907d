#pragma once
// The cue on the user's own device (as chosen, else the system's default),
// never on the voice output: a stream of its own, which the system mixes
// over a song that plays, on a short thread of its own, so the GUI never
// waits for a device. A cue asked for while one sounds is not doubled.
#include <windows.h>

#include "platform/output_devices.h"

namespace platform {
namespace win32 {

class CuePlayer {
public:
    void setDevice(const DeviceChoice& device);
    void play();

private:
    DeviceChoice device_;  // the GUI thread's; each cue's thread takes a copy
};

}  // namespace win32
}  // namespace platform
