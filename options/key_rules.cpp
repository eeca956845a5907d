/*
 * Decides which keys the push-to-talk and pack-key settings may hold, and words each refusal for
 * the user. whyNot applies the fixed rules of keyAllowed, then checks a list of Holder entries and
 * takes the first one with the same key. refuseUnusableKeys, keyHolder and packKeyNotHeld each
 * build that list differently. They name the result with settingName and the key's name.
 */
#include "options/key_rules.h"

#include <algorithm>

#include "model/key_names.h"
#include "model/texts.h"
#include "platform/key_codes.h"

namespace options {
namespace {

// A key held already, and what holds it as the user calls it.
struct Holder {
    int key;
    std::string name;
};

// Rows whose key is 0 or below hold nothing. The name carries the one-based row number, so rowKeys
// {0, 113} yields one holder for 113, named as row 2.
std::vector<Holder> rowHolders(const std::vector<int>& rowKeys) {
    std::vector<Holder> holders;
    for (std::size_t i = 0; i < rowKeys.size(); ++i)
        if (rowKeys[i] > 0)
            holders.push_back({rowKeys[i], texts::kRowKeyOpen + std::to_string(i + 1) + texts::kRowKeyClose});
    return holders;
}

std::string settingName(WindowMenu::KeySetting setting) {
    switch (setting) {
        case WindowMenu::KeySetting::PreviousPack: return std::string(texts::kPreviousPack) + texts::kKey;
        case WindowMenu::KeySetting::NextPack: return std::string(texts::kNextPack) + texts::kKey;
        case WindowMenu::KeySetting::PushToTalk: break;
    }
    return texts::kPushToTalk;
}

// Why `virtualKey` cannot be a key setting's, in brackets; empty when it can.
std::string whyNot(int virtualKey, const std::vector<Holder>& holders) {
    // An empty row list leaves only the fixed rules. The holders are checked afterwards, so the
    // reason can name them.
    if (!keyAllowed(virtualKey, {})) return texts::kUnfitKeyReason;
    for (const Holder& holder : holders)
        if (holder.key == virtualKey) return texts::kAlreadyOpen + holder.name + texts::kAlreadyClose;
    return {};
}

std::string named(WindowMenu::KeySetting setting, const std::string& keyName, const std::string& why) {
    return settingName(setting) + " " + keyName + why;
}

}  // namespace

bool isModifierKey(int virtualKey) {
    switch (virtualKey) {
        case 16: case 17: case 18:                          // Shift, Ctrl, Alt
        case 91: case 92:                                   // the Windows keys
        case 160: case 161: case 162: case 163: case 164: case 165:  // their left and right sides
            return true;
        default:
            return false;
    }
}

bool keyAllowed(int virtualKey, const std::vector<int>& rowKeys) {
    // Codes up to 6, and 255 and above, are refused outright, as are Esc and every key that
    // isModifierKey lists.
    constexpr int kLastMouseButton = 6;  // the buttons, and Cancel (3) among them
    if (virtualKey <= kLastMouseButton || virtualKey >= 255 || virtualKey == platform::kEscKey ||
        isModifierKey(virtualKey))
        return false;
    return std::find(rowKeys.begin(), rowKeys.end(), virtualKey) == rowKeys.end();
}

std::string refuseUnusableKeys(model::Settings& settings, const std::vector<int>& rowKeys) {
    using Setting = WindowMenu::KeySetting;
    std::string refused;
    // A setting at 0 holds no key and is skipped. A refused key is added to the report, with
    // separators between entries, and is then zeroed through the reference, so later checks see it
    // as none.
    const auto check = [&](Setting setting, int& key, const std::vector<Holder>& holders) {
        if (key == 0) return;
        const std::string why = whyNot(key, holders);
        if (why.empty()) return;
        refused += (refused.empty() ? "" : texts::kListSeparator) + named(setting, model::keyName(key), why);
        key = 0;
    };
    check(Setting::PushToTalk, settings.pushToTalk, rowHolders(rowKeys));
    // Only keys that passed their own check join the list, so a refused earlier key never blocks a
    // later one. With push-to-talk and the previous-pack key both on 120, the previous-pack key is
    // refused, and the next-pack key is then checked against push-to-talk alone.
    std::vector<Holder> before;
    if (settings.pushToTalk) before.push_back({settings.pushToTalk, settingName(Setting::PushToTalk)});
    check(Setting::PreviousPack, settings.previousPack, before);
    if (settings.previousPack) before.push_back({settings.previousPack, settingName(Setting::PreviousPack)});
    check(Setting::NextPack, settings.nextPack, before);
    return refused;
}

std::string keyHolder(int virtualKey, WindowMenu::KeySetting setting, const model::Settings& settings,
                      const std::vector<int>& rowKeys) {
    using Setting = WindowMenu::KeySetting;
    std::vector<Holder> holders = rowHolders(rowKeys);
    // Rows come first, then the other settings that hold a key. The setting being chosen is left
    // out, so choosing its own key again is not refused.
    for (const auto& [other, key] : {std::pair<Setting, int>{Setting::PushToTalk, settings.pushToTalk},
                                     {Setting::PreviousPack, settings.previousPack},
                                     {Setting::NextPack, settings.nextPack}})
        if (other != setting && key) holders.push_back({key, settingName(other)});
    for (const Holder& holder : holders)
        if (holder.key == virtualKey) return holder.name;
    return {};
}

std::string packKeyNotHeld(WindowMenu::KeySetting setting, const model::Settings& settings,
                           const std::vector<int>& rowKeys) {
    // Any setting other than PreviousPack reads the next-pack key. The reason is looked for among
    // the rows only.
    const int key = setting == WindowMenu::KeySetting::PreviousPack ? settings.previousPack : settings.nextPack;
    // Held with the modifiers the rows are held with: named with them.
    return named(setting, model::hotkeyName(settings.hotkeyModifiers, key), whyNot(key, rowHolders(rowKeys)));
}

}  // namespace options
