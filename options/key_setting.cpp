#include "options/key_setting.h"

#include "model/controls.h"
#include "model/texts.h"

namespace options {

void KeySettingCapture::await(platform::Platform& platform, WindowMenu::KeySetting setting) {
    awaiting_ = true;
    setting_ = setting;
    // A control of the window must have the focus for its keys to come in.
    platform.setFocus(model::kStartButton);
}

const char* KeySettingCapture::prompt() const {
    switch (setting_) {
        case WindowMenu::KeySetting::PreviousPack: return texts::kPressPreviousPackKey;
        case WindowMenu::KeySetting::NextPack: return texts::kPressNextPackKey;
        case WindowMenu::KeySetting::PushToTalk: break;
    }
    return texts::kPressPushToTalkKey;
}

model::Settings KeySettingCapture::take(int keyCode, const model::Settings& settings) {
    model::Settings chosen = settings;
    if (!awaiting_) return chosen;
    awaiting_ = false;
    switch (setting_) {
        case WindowMenu::KeySetting::PushToTalk: chosen.pushToTalk = keyCode; break;
        case WindowMenu::KeySetting::PreviousPack: chosen.previousPack = keyCode; break;
        case WindowMenu::KeySetting::NextPack: chosen.nextPack = keyCode; break;
    }
    return chosen;
}

}  // namespace options
