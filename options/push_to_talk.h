#pragma once
// The push-to-talk key: held down from the start of each song, for whatever
// program has the focus (the voice chat takes the song as speech), and let
// up when nothing plays any more. A cut that a new song follows keeps it
// down. The platform lets up a key still down before the process ends.
#include "platform/platform.h"

namespace options {

class PushToTalk {
public:
    // A song's first samples go out; `key` 0 holds nothing.
    void soundStarted(platform::Platform& platform, int key);
    // Nothing plays, or the key is no longer the push-to-talk key.
    void release(platform::Platform& platform);

    // 设置…: the next key pressed in the window becomes the key.
    void awaitKey(platform::Platform& platform);
    bool awaitingKey() const { return awaiting_; }
    // The key pressed while awaited; 0 when none was awaited.
    int takeKey(int keyCode);

private:
    int held_ = 0;
    bool awaiting_ = false;
};

}  // namespace options
