/*
 * Reads and writes the settings file in the run directory through the platform's profile-string
 * calls. readSettings fills a model::Settings key by key and parses numbers through number() and
 * keyCode(), so text that is no number or out of range leaves a field at its default or 0.
 * writeSettings writes only the keys whose values differ between two Settings, so a value equal in
 * both is not written even when the file holds something else. Names the profile calls would trim
 * are written quoted.
 */
#include "options/settings_store.h"

#include <optional>

namespace options {
namespace {

constexpr char kFileName[] = "\\jukebox.ini";
constexpr char kSound[] = "sound";
constexpr char kDevice[] = "device";
constexpr char kDeviceId[] = "deviceId";
constexpr char kVoice[] = "voice";
constexpr char kVoiceId[] = "voiceId";
constexpr char kVoiceVolume[] = "voiceVolume";
constexpr char kPushToTalk[] = "pushToTalk";
constexpr char kNormalize[] = "normalize";
constexpr char kMicrophone[] = "microphone";
constexpr char kMicrophoneId[] = "microphoneId";
constexpr char kMicWhileSong[] = "micWhileSong";
constexpr char kOverlay[] = "overlay";
constexpr char kKeys[] = "keys";  // a section, and a key of [overlay]
constexpr char kEscOnlyInOverlay[] = "escOnlyInOverlay";
constexpr char kPressAgainStops[] = "pressAgainStops";
constexpr char kPreviousPack[] = "previousPack";
constexpr char kNextPack[] = "nextPack";
constexpr char kModifiers[] = "modifiers";
constexpr std::size_t kValueBuffer = 1024;

// A whole decimal number of at most six digits, and nothing else.
std::optional<int> number(const std::string& text) {
    // Six digits keep the value at most 999999, so value * 10 cannot overflow an int; a sign,
    // blank or decimal point makes the text no number, e.g. "-1" or " 5".
    if (text.empty() || text.size() > 6) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A virtual-key code as a key setting holds it; 0: none, or not a key.
int keyCode(const std::string& text) {
    const auto key = number(text);
    // Only 1 to 254 count as a key: "13" gives 13, while "255", "0" or "x" give 0.
    return key && *key > 0 && *key < 255 ? *key : 0;
}

// A name as the profile functions give it back: they drop the blanks at its
// ends and one pair of quotes around it, so such a name is written in quotes.
std::string quotedIfNeeded(const std::string& name) {
    if (name.empty()) return name;
    const auto edge = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
    // A name with a blank or quote at either end gets double quotes around it, e.g. a name with a
    // leading blank, so the blank survives reading back; other names are written bare.
    return edge(name.front()) || edge(name.back()) ? '"' + name + '"' : name;
}

}  // namespace

std::string settingsFilePath(platform::Platform& platform) { return platform.runDirectory() + kFileName; }

bool dropVoiceOnTheOutputDevice(model::Settings& settings) {
    // The settings change only when sameDevice says both outputs are one device; the voice is then
    // cleared to an empty choice.
    if (!platform::sameDevice(settings.device, settings.voice)) return false;
    settings.voice = {};
    return true;
}

model::Settings readSettings(platform::Platform& platform) {
    const std::string path = settingsFilePath(platform);
    // Every read through this lambda is from the [sound] section; the [overlay] and [keys] values
    // below call the profile function directly with their own section.
    const auto read = [&](const char* key) { return platform.getProfileString(kSound, key, kValueBuffer, path); };
    model::Settings settings;
    settings.device = {read(kDeviceId), read(kDevice)};
    settings.voice = {read(kVoiceId), read(kVoice)};
    // A volume over 100, or text that is no number, leaves the Settings default; e.g. "80" gives
    // 80, "150" nothing.
    if (const auto volume = number(read(kVoiceVolume)); volume && *volume <= 100) settings.voiceVolume = *volume;
    settings.pushToTalk = keyCode(read(kPushToTalk));
    // normalize here and micWhileSong below accept 0 to 2 only; anything else keeps the default.
    if (const auto normalize = number(read(kNormalize)); normalize && *normalize <= 2) settings.normalize = *normalize;
    settings.microphone = {read(kMicrophoneId), read(kMicrophone)};
    if (const auto mode = number(read(kMicWhileSong)); mode && *mode <= 2) settings.micWhileSong = *mode;
    // Only the exact text "1" turns a flag on; "0", "yes" or "true" all read as off.
    settings.overlayKeys = platform.getProfileString(kOverlay, kKeys, kValueBuffer, path) == "1";
    settings.escOnlyInOverlay = platform.getProfileString(kKeys, kEscOnlyInOverlay, kValueBuffer, path) == "1";
    settings.pressAgainStops = platform.getProfileString(kKeys, kPressAgainStops, kValueBuffer, path) == "1";
    settings.previousPack = keyCode(platform.getProfileString(kKeys, kPreviousPack, kValueBuffer, path));
    settings.nextPack = keyCode(platform.getProfileString(kKeys, kNextPack, kValueBuffer, path));
    // Whether they may be the keys' modifiers is the caller's to judge (and tell): what is no number, too.
    const std::string modifiers = platform.getProfileString(kKeys, kModifiers, kValueBuffer, path);
    // Empty gives 0, digits give their value and any other text -1: e.g. "6" gives 6, "Ctrl" gives
    // -1.
    settings.hotkeyModifiers = modifiers.empty() ? 0 : number(modifiers).value_or(-1);
    return settings;
}

bool writeSettings(platform::Platform& platform, const model::Settings& before, const model::Settings& now) {
    const std::string path = settingsFilePath(platform);
    // Stays true only while every write succeeds; a failure does not stop the writes after it.
    bool written = true;
    const auto write = [&](const char* key, const std::string& value, const char* section = kSound) {
        written &= platform.writeProfileString(section, key, value, path);
    };
    // The name first: a file written before identifiers were kept finds the device by it.
    if (now.device.name != before.device.name) write(kDevice, quotedIfNeeded(now.device.name));
    if (now.device.id != before.device.id) write(kDeviceId, now.device.id);
    if (now.voice.name != before.voice.name) write(kVoice, quotedIfNeeded(now.voice.name));
    if (now.voice.id != before.voice.id) write(kVoiceId, now.voice.id);
    if (now.voiceVolume != before.voiceVolume) write(kVoiceVolume, std::to_string(now.voiceVolume));
    if (now.pushToTalk != before.pushToTalk) write(kPushToTalk, std::to_string(now.pushToTalk));
    if (now.normalize != before.normalize) write(kNormalize, std::to_string(now.normalize));
    if (now.microphone.name != before.microphone.name) write(kMicrophone, quotedIfNeeded(now.microphone.name));
    if (now.microphone.id != before.microphone.id) write(kMicrophoneId, now.microphone.id);
    if (now.micWhileSong != before.micWhileSong) write(kMicWhileSong, std::to_string(now.micWhileSong));
    // The overlay flag is the key "keys" in the [overlay] section; the remaining flags and keys go
    // to the [keys] section.
    if (now.overlayKeys != before.overlayKeys) write(kKeys, now.overlayKeys ? "1" : "0", kOverlay);
    if (now.escOnlyInOverlay != before.escOnlyInOverlay)
        write(kEscOnlyInOverlay, now.escOnlyInOverlay ? "1" : "0", kKeys);
    if (now.pressAgainStops != before.pressAgainStops) write(kPressAgainStops, now.pressAgainStops ? "1" : "0", kKeys);
    // Key codes and modifier flags go out as decimal text, which readSettings parses back through
    // keyCode and number.
    if (now.previousPack != before.previousPack) write(kPreviousPack, std::to_string(now.previousPack), kKeys);
    if (now.nextPack != before.nextPack) write(kNextPack, std::to_string(now.nextPack), kKeys);
    if (now.hotkeyModifiers != before.hotkeyModifiers) write(kModifiers, std::to_string(now.hotkeyModifiers), kKeys);
    return written;
}

}  // namespace options
