/*
 * Captures one key for a key setting: await starts the wait and moves the focus, take judges each
 * key pressed while it lasts, and prompt gives the title text, with the last refusal taking the
 * place of the request. take returns a copy of the settings, changed only when the outcome is Set.
 * Only Set and Cancelled end the wait.
 */
#include "options/key_setting.h"

#include "model/controls.h"
#include "model/texts.h"
#include "options/key_rules.h"
#include "platform/key_codes.h"

namespace options {

void KeySettingCapture::await(platform::Platform& platform, WindowMenu::KeySetting setting) {
    awaiting_ = true;
    // A new wait starts with the request, not with an earlier refusal.
    refusal_.clear();
    setting_ = setting;
    // A control of the window must have the focus for its keys to come in.
    platform.setFocus(model::kStartButton);
}

std::string KeySettingCapture::prompt() const {
    if (!refusal_.empty()) return refusal_;
    switch (setting_) {
        case WindowMenu::KeySetting::PreviousPack: return texts::kPressPreviousPackKey;
        case WindowMenu::KeySetting::NextPack: return texts::kPressNextPackKey;
        case WindowMenu::KeySetting::PushToTalk: break;
    }
    return texts::kPressPushToTalkKey;
}

KeySettingCapture::Outcome KeySettingCapture::take(int virtualKey, int modifiers, const model::Settings& settings,
                                                   const std::vector<int>& rowKeys) {
    Outcome outcome{Outcome::PassOn, settings};
    if (!awaiting_ || isModifierKey(virtualKey) || (modifiers & platform::kModifierAlt)) return outcome;
    // Only a bare Esc cancels. Esc with Ctrl or Shift goes on and is refused by keyAllowed.
    if (virtualKey == platform::kEscKey && modifiers == 0) {
        awaiting_ = false;
        outcome.kind = Outcome::Cancelled;
        return outcome;
    }
    // The other key settings count as taken, as the rows' keys do: the title names what holds it.
    const std::string holder = keyHolder(virtualKey, setting_, settings, rowKeys);
    if (!keyAllowed(virtualKey, {}) || !holder.empty()) {
        // A key that is both unfit and held is reported by its holder. awaiting_ stays true, so
        // the next key is judged too.
        refusal_ = holder.empty() ? std::string(texts::kKeyNotAllowed) : texts::kKeyTakenOpen + holder + texts::kKeyTakenClose;
        outcome.kind = Outcome::Refused;
        return outcome;
    }
    awaiting_ = false;
    outcome.kind = Outcome::Set;
    switch (setting_) {
        case WindowMenu::KeySetting::PushToTalk: outcome.settings.pushToTalk = virtualKey; break;
        case WindowMenu::KeySetting::PreviousPack: outcome.settings.previousPack = virtualKey; break;
        case WindowMenu::KeySetting::NextPack: outcome.settings.nextPack = virtualKey; break;
    }
    return outcome;
}

}  // namespace options
