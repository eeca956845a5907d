/*
 * Presses the push-to-talk key at each song's start, first letting up a different held key;
 * release lets it up.
 */
#include "options/push_to_talk.h"

namespace options {

void PushToTalk::soundStarted(platform::Platform& platform, int key) {
    if (held_ != key) release(platform);
    if (key == 0) return;
    platform.sendKey(key, true);
    held_ = key;
}

void PushToTalk::release(platform::Platform& platform) {
    if (held_ == 0) return;
    platform.sendKey(held_, false);
    held_ = 0;
}

}  // namespace options
