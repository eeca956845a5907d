#include "options/push_to_talk.h"

#include "model/controls.h"

namespace options {

void PushToTalk::soundStarted(platform::Platform& platform, int key) {
    if (held_ == key) return;
    release(platform);
    if (key == 0) return;
    platform.sendKey(key, true);
    held_ = key;
}

void PushToTalk::release(platform::Platform& platform) {
    if (held_ == 0) return;
    platform.sendKey(held_, false);
    held_ = 0;
}

void PushToTalk::awaitKey(platform::Platform& platform) {
    awaiting_ = true;
    // A control of the window must have the focus for its keys to come in.
    platform.setFocus(model::kStartButton);
}

int PushToTalk::takeKey(int keyCode) {
    if (!awaiting_) return 0;
    awaiting_ = false;
    return keyCode;
}

}  // namespace options
