/*
 * Builds the window menu's entries from the settings and the device lists, and turns a chosen
 * command back into new settings or an action. Each submenu or entry owns its own command numbers,
 * and an entry is checked when it matches the current setting. items() keeps the lists it showed,
 * cut to kMaxDevices, so choose() must come after the items() call that built the menu it answers;
 * it maps a device command by its offset into those lists. choose() edits a copy of the current
 * settings and reports Nothing when that copy ends equal to them.
 */
#include "options/window_menu.h"

#include <algorithm>

#include "model/key_names.h"
#include "model/texts.h"
#include "options/hotkey_modifiers.h"
#include "options/settings_store.h"
#include "platform/ansi_text.h"

namespace options {
namespace {

// Commands, a range for each submenu; device commands count from the first
// device listed, and the ranges never meet.
constexpr int kMaxDevices = 90;
// With at most 90 devices the output commands run 101 to 190, voices 301 to 390 and microphones
// 1501 to 1590, so no device command reaches another range; the saved item sits just below each
// first.
constexpr int kSavedDevice = 99, kDefaultDevice = 100, kFirstDevice = 101;
constexpr int kSavedVoice = 299, kNoVoice = 300, kFirstVoice = 301;
constexpr int kVolume = 500;  // plus the percent
// A key's submenu: 无 at its first command, the key at the next, 设置… after.
constexpr int kPushToTalk = 700, kPreviousPack = 1100, kNextPack = 1200;
// The current key's entry at first + 1 has no branch in choose() and so yields Nothing.
constexpr int kSetKeyOffset = 2;
constexpr int kOverlayKeys = 800;
constexpr int kEscOnlyInOverlay = 900;
constexpr int kPressAgainStops = 1000;
constexpr int kRestartElevated = 1300;
constexpr int kNormalize = 1400;  // plus the setting, 0 to 2
constexpr int kSavedMicrophone = 1499, kNoMicrophone = 1500, kFirstMicrophone = 1501;
constexpr int kMicWhileSong = 1600;  // plus the setting, 0 to 2
constexpr int kCheckVoice = 1700;
constexpr int kModifiers = 1800;  // plus the flags, 0 to 15
constexpr int kLogonStart = 1900;  // plus the choice, 0 to 2
// Menu order, and the only volumes choose() accepts: command 550 sets 50, while 560 is no volume.
constexpr int kVolumes[] = {100, 75, 50, 25};

platform::MenuItem choice(std::string text, int command, bool checked) {
    return platform::MenuItem{std::move(text), command, checked, {}};
}

// 默认设备 or 无, each device, and a saved one that is missing.
platform::MenuItem deviceMenu(const char* title, const char* none, int noneCommand, int savedCommand, int first,
                              const platform::DeviceChoice& chosen, const std::vector<platform::OutputDevice>& devices) {
    // A submenu's own item carries command 0; its entries carry the commands.
    platform::MenuItem menu{title, 0, false, {}};
    menu.items.push_back(choice(none, noneCommand, chosen.empty()));
    // Index of the current choice in devices, negative when it is not listed; only that device's
    // entry is checked.
    const int at = platform::findDevice(devices, chosen);
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const std::string& name = devices[i].name;
        // A disconnected device keeps its place and command, first + i; only its text is marked.
        menu.items.push_back(choice(devices[i].connected ? name : name + texts::kNotConnected,
                                    first + static_cast<int>(i), at == static_cast<int>(i)));
    }
    // A saved choice not listed gets an extra checked entry with savedCommand, which choose()
    // ignores, so picking it keeps the setting.
    if (!chosen.empty() && at < 0) menu.items.push_back(choice(chosen.name + texts::kNotConnected, savedCommand, true));
    return menu;
}

platform::MenuItem keyMenu(const char* title, int key, int first) {
    platform::MenuItem menu{title, 0, false, {}};
    // For kPushToTalk the entries are 700 none, 701 the current key, 702 set.
    menu.items.push_back(choice(texts::kNone, first, key == 0));
    if (key != 0) menu.items.push_back(choice(model::keyName(key), first + 1, true));
    menu.items.push_back(choice(texts::kSetKey, first + kSetKeyOffset, false));
    return menu;
}

}  // namespace

std::vector<platform::MenuItem> WindowMenu::items(const model::Settings& settings,
                                                  std::vector<platform::OutputDevice> devices,
                                                  std::vector<platform::OutputDevice> inputs, bool elevated) {
    // Trimmed before keeping them, so the stored lists are exactly the entries shown and choose()
    // maps offsets into the same order.
    if (devices.size() > kMaxDevices) devices.resize(kMaxDevices);
    if (inputs.size() > kMaxDevices) inputs.resize(kMaxDevices);
    devices_ = std::move(devices);
    inputs_ = std::move(inputs);
    std::vector<platform::MenuItem> menu;
    menu.push_back(deviceMenu(texts::kOutputDevice, texts::kDefaultDevice, kDefaultDevice, kSavedDevice, kFirstDevice,
                              settings.device, devices_));
    menu.push_back(deviceMenu(texts::kVoiceOutput, texts::kNone, kNoVoice, kSavedVoice, kFirstVoice, settings.voice,
                              devices_));
    platform::MenuItem volume{texts::kVoiceVolume, 0, false, {}};
    for (int percent : kVolumes)
        volume.items.push_back(choice(ansi::decimal(percent) + "%", kVolume + percent, settings.voiceVolume == percent));
    menu.push_back(volume);
    platform::MenuItem normalize{texts::kNormalize, 0, false, {}};
    const char* normalizeTexts[] = {texts::kNormalizeOff, texts::kNormalizeVoice, texts::kNormalizeBoth};
    for (int mode = 0; mode <= 2; ++mode)
        normalize.items.push_back(choice(normalizeTexts[mode], kNormalize + mode, settings.normalize == mode));
    menu.push_back(normalize);
    menu.push_back(deviceMenu(texts::kMicrophone, texts::kNone, kNoMicrophone, kSavedMicrophone, kFirstMicrophone,
                              settings.microphone, inputs_));
    platform::MenuItem whileSong{texts::kMicWhileSong, 0, false, {}};
    const char* whileSongTexts[] = {texts::kMicNormal, texts::kMicLower, texts::kMicMute};
    for (int mode = 0; mode <= 2; ++mode)
        whileSong.items.push_back(choice(whileSongTexts[mode], kMicWhileSong + mode, settings.micWhileSong == mode));
    menu.push_back(whileSong);
    menu.push_back(choice(texts::kCheckVoice, kCheckVoice, false));
    menu.push_back(keyMenu(texts::kPushToTalk, settings.pushToTalk, kPushToTalk));
    menu.push_back(choice(texts::kOverlayKeys, kOverlayKeys, settings.overlayKeys));
    menu.push_back(choice(texts::kEscOnlyInOverlay, kEscOnlyInOverlay, settings.escOnlyInOverlay));
    menu.push_back(choice(texts::kPressAgainStops, kPressAgainStops, settings.pressAgainStops));
    menu.push_back(keyMenu(texts::kPreviousPack, settings.previousPack, kPreviousPack));
    menu.push_back(keyMenu(texts::kNextPack, settings.nextPack, kNextPack));
    platform::MenuItem modifiers{texts::kHotkeyModifiers, 0, false, {}};
    for (int flags : kModifierChoices)
        modifiers.items.push_back(choice(flags ? model::modifiersName(flags) : std::string(texts::kNone),
                                         kModifiers + flags, settings.hotkeyModifiers == flags));
    menu.push_back(modifiers);
    // Left out until showLogonStart has given the system's state.
    if (logonStart_) {
        platform::MenuItem logon{texts::kLogonStart, 0, false, {}};
        // The first entry reuses the normalize off text; the index 0 to 2 stands for the
        // LogonStart value with that integer, as choose() casts it back.
        const char* logonTexts[] = {texts::kNormalizeOff, texts::kLogonStartOn, texts::kLogonStartElevated};
        for (int start = 0; start <= 2; ++start)
            logon.items.push_back(
                choice(logonTexts[start], kLogonStart + start, static_cast<int>(*logonStart_) == start));
        menu.push_back(logon);
    }
    if (!elevated) menu.push_back(choice(texts::kRestartElevated, kRestartElevated, false));
    return menu;
}

WindowMenu::Choice WindowMenu::choose(int command, const model::Settings& current) const {
    // Starts as NewSettings holding a copy of current; each branch edits that copy or changes the
    // kind.
    Choice result{Choice::NewSettings, current};
    model::Settings& s = result.settings;
    const auto listed = [&](const std::vector<platform::OutputDevice>& list, int first) -> const platform::OutputDevice* {
        // Offset of the command from the list's first command; out of range gives null, so the
        // chain moves on: with three outputs, 103 is devices_[2] but 301 gives null for
        // kFirstDevice.
        const int index = command - first;
        return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)] : nullptr;
    };
    const auto device = [&](int first) { return listed(devices_, first); };
    if (command == kDefaultDevice) {
        s.device = {};
    } else if (const platform::OutputDevice* chosen = device(kFirstDevice)) {
        s.device = {chosen->id, chosen->name};
    } else if (command == kNoVoice) {
        s.voice = {};
    } else if (const platform::OutputDevice* voice = device(kFirstVoice)) {
        s.voice = {voice->id, voice->name};
    } else if (std::find(std::begin(kVolumes), std::end(kVolumes), command - kVolume) != std::end(kVolumes)) {
        s.voiceVolume = command - kVolume;
    } else if (command == kPushToTalk) {
        s.pushToTalk = 0;
    } else if (command == kPushToTalk + kSetKeyOffset) {
        result.kind = Choice::CaptureKey;
    } else if (command == kPreviousPack) {
        s.previousPack = 0;
    } else if (command == kPreviousPack + kSetKeyOffset) {
        // Reassigned whole so that key names the setting to capture; a push-to-talk capture keeps
        // the default key.
        result = {Choice::CaptureKey, current, KeySetting::PreviousPack};
    } else if (command == kNextPack) {
        s.nextPack = 0;
    } else if (command == kNextPack + kSetKeyOffset) {
        result = {Choice::CaptureKey, current, KeySetting::NextPack};
    } else if (command == kNoMicrophone) {
        s.microphone = {};
    } else if (const platform::OutputDevice* microphone = listed(inputs_, kFirstMicrophone)) {
        s.microphone = {microphone->id, microphone->name};
    } else if (command >= kMicWhileSong && command <= kMicWhileSong + 2) {
        s.micWhileSong = command - kMicWhileSong;
    } else if (command >= kNormalize && command <= kNormalize + 2) {
        s.normalize = command - kNormalize;
    } else if (command >= kModifiers && command < kModifiers + 16 && modifiersAllowed(command - kModifiers)) {
        s.hotkeyModifiers = command - kModifiers;
    } else if (logonStart_ && command >= kLogonStart && command <= kLogonStart + 2 &&
               command - kLogonStart != static_cast<int>(*logonStart_)) {
        result.kind = Choice::ChangeLogonStart;
        result.logonStart = static_cast<LogonStart>(command - kLogonStart);
    } else if (command == kCheckVoice) {
        result.kind = Choice::CheckVoice;
    } else if (command == kRestartElevated) {
        result.kind = Choice::RestartElevated;
    } else if (command == kOverlayKeys) {
        s.overlayKeys = !s.overlayKeys;
    } else if (command == kEscOnlyInOverlay) {
        s.escOnlyInOverlay = !s.escOnlyInOverlay;
    } else if (command == kPressAgainStops) {
        s.pressAgainStops = !s.pressAgainStops;
    } else {
        result.kind = Choice::Nothing;  // a current choice chosen again
    }
    // Runs after every branch: picking as the voice the device that is the output clears the voice
    // again and sets the notice; if the voice was empty before, the settings equal current and the
    // kind becomes Nothing, yet the notice stays.
    if (dropVoiceOnTheOutputDevice(s)) result.notice = texts::kSameDeviceTwice;
    // Only NewSettings is demoted; an action such as CheckVoice goes ahead whatever the settings
    // are.
    if (result.kind == Choice::NewSettings && s == current) result.kind = Choice::Nothing;
    return result;
}

}  // namespace options
