#pragma once
// The push-to-talk key: held down from the start of each song, for whatever
// program has the focus (the voice chat takes the song as speech), and let
// up when nothing plays any more. A cut that a new song follows keeps it
// down. Each song's start presses it again, whatever the program believes:
// a dialog or message box in between may have let it up. The platform lets
// up a key still down before the process ends.
#include "platform/platform.h"

namespace options {

class PushToTalk {
public:
    // A song's first samples go out; `key` 0 holds nothing.
    void soundStarted(platform::Platform& platform, int key);
    // Nothing plays, or the key is no longer the push-to-talk key.
    void release(platform::Platform& platform);

private:
    int held_ = 0;
};

}  // namespace options
