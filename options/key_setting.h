#pragma once
// 设置… of a key setting in the window menu: the next key pressed in the
// window becomes that setting's key, and does nothing else. Meanwhile the
// title bar asks for it. Esc cancels; a modifier on its own, or a key with
// Alt (Alt+Space for the menu, Alt+Tab for the voice app), is not the key
// and goes on as usual; a key the rules refuse (key_rules.h) is refused in
// the title bar, and the wait goes on.
#include <string>
#include <vector>

#include "model/settings.h"
#include "options/window_menu.h"
#include "platform/platform.h"

namespace options {

class KeySettingCapture {
public:
    void await(platform::Platform& platform, WindowMenu::KeySetting setting);
    bool awaiting() const { return awaiting_; }
    void cancel() { awaiting_ = false; }
    // The title bar's request while a key is awaited, or why the last key was refused.
    std::string prompt() const;
    // A key pressed in the window while awaited (its own virtual-key code).
    struct Outcome {
        enum Kind { PassOn, Refused, Cancelled, Set } kind;
        model::Settings settings;  // with the key, when Set
    };
    // `rowKeys`: the keys of the rows as they stand now.
    Outcome take(int virtualKey, int modifiers, const model::Settings& settings, const std::vector<int>& rowKeys);

private:
    bool awaiting_ = false;
    std::string refusal_;
    WindowMenu::KeySetting setting_ = WindowMenu::KeySetting::PushToTalk;
};

}  // namespace options
