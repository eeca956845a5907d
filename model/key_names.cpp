/*
 * Turns virtual-key codes and hot-key modifier flags into the names shown to the user. keyName
 * tries fixed ranges first, then a lookup table, then the keypad operators, and falls back to
 * texts::kKey followed by the number. hotkeyName joins modifiersName and keyName with a plus.
 */
#include "model/key_names.h"

#include "model/texts.h"
#include "platform/hotkey_flags.h"

namespace model {

std::string keyName(int virtualKey) {
    const int k = virtualKey;
    if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) return std::string(1, static_cast<char>(k));
    // Codes 96 to 105 map to keypad digits by offset: 99 gives kKeypad followed by '3'.
    if (k >= 96 && k <= 105) return texts::kKeypad + std::string(1, static_cast<char>('0' + k - 96));
    // The number is the code minus 111: 112 gives F1, 135 gives F24.
    if (k >= 112 && k <= 135) return "F" + std::to_string(k - 111);
    struct Named {
        int key;
        const char* name;
    };
    static const Named names[] = {
        {8, texts::kBackspaceKey}, {9, "Tab"},          {13, texts::kEnterKey}, {16, "Shift"},
        {17, "Ctrl"},              {18, "Alt"},         {19, "Pause"},          {20, texts::kCapsLockKey},
        {27, "Esc"},               {32, texts::kSpaceKey}, {33, "PageUp"},      {34, "PageDown"},
        {35, "End"},               {36, "Home"},        {37, texts::kLeftKey},  {38, texts::kUpKey},
        {39, texts::kRightKey},    {40, texts::kDownKey}, {44, "PrintScreen"},  {45, "Insert"},
        {46, "Delete"},            {144, "NumLock"},    {145, "ScrollLock"},    {186, ";"},
        {187, "="},                {188, ","},          {189, "-"},            {190, "."},
        {191, "/"},                {192, "`"},          {219, "["},            {220, "\\"},
        {221, "]"},                {222, "'"},
    };
    for (const Named& named : names)
        if (named.key == k) return named.name;
    if (k == 106 || k == 107 || k == 109 || k == 110 || k == 111) {
        // Indexed by the code minus 106: 109 gives index 3, which is '-'. Index 2 is never read,
        // because 108 is not among the codes tested above.
        static const char symbols[] = "*+?-./";
        return texts::kKeypad + std::string(1, symbols[k - 106]);
    }
    return texts::kKey + std::to_string(k);
}

std::string modifiersName(int hotkeyModifiers) {
    std::string name;
    // A plus goes in only between names, so the result never starts or ends with one. The Ctrl,
    // Alt, Shift order comes from the order of the calls, not from the flag bits.
    const auto add = [&](int flag, const char* text) {
        if (hotkeyModifiers & flag) name += (name.empty() ? "" : "+") + std::string(text);
    };
    add(platform::kHotkeyCtrl, "Ctrl");
    add(platform::kHotkeyAlt, "Alt");
    add(platform::kHotkeyShift, "Shift");
    return name;
}

std::string hotkeyName(int hotkeyModifiers, int virtualKey) {
    const std::string modifiers = modifiersName(hotkeyModifiers);
    return (modifiers.empty() ? "" : modifiers + "+") + keyName(virtualKey);
}

}  // namespace model
