#pragma once
// 设置… of a key setting in the window menu: the next key pressed in the
// window becomes that setting's key, and does nothing else. Meanwhile the
// title bar asks for it.
#include "model/settings.h"
#include "options/window_menu.h"
#include "platform/platform.h"

namespace options {

class KeySettingCapture {
public:
    void await(platform::Platform& platform, WindowMenu::KeySetting setting);
    bool awaiting() const { return awaiting_; }
    // The title bar's request while a key is awaited.
    const char* prompt() const;
    // The settings with the pressed key in the awaited setting.
    model::Settings take(int keyCode, const model::Settings& settings);

private:
    bool awaiting_ = false;
    WindowMenu::KeySetting setting_ = WindowMenu::KeySetting::PushToTalk;
};

}  // namespace options
