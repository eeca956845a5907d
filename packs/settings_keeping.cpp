#include "packs/settings_keeping.h"

#include <optional>

#include "model/texts.h"
#include "packs/settings_encoding.h"
#include "packs/settings_file.h"
#include "platform/ansi_text.h"

namespace packs {
namespace {

constexpr char kBackupSuffix[] = ".bak";
constexpr char kKeptSuffix[] = ".kept";
constexpr char kUtf8Suffix[] = ".utf8";
constexpr int kMostCopies = 99;

// Keeps `bytes` beside pz.ini under the suffix (then 2, 3 ...), unless a copy
// of those very bytes stands there already.
struct Kept {
    bool safe;         // a copy of the bytes stands there now
    std::string name;  // of a new copy; empty when none was made
};
Kept keepCopy(platform::Platform& platform, const std::string& suffix, const std::string& bytes) {
    const std::string base = settingsPath(platform) + suffix;
    for (int n = 1; n <= kMostCopies; ++n) {
        const std::string name = n == 1 ? base : base + std::to_string(n);
        if (!platform.fileExists(name)) {
            if (!platform.writeFile(name, bytes)) return {false, {}};
            return {true, ansi::afterLastBackslash(name)};
        }
        if (platform.readFile(name) == bytes) return {true, {}};  // kept already
    }
    return {false, {}};
}

}  // namespace

bool SettingsKeeper::keepUnreadable(platform::Platform& platform) {
    const std::optional<std::string> bytes = platform.readFile(settingsPath(platform));
    if (!bytes || bytes == ours_ || keptByProfileFunctions(*bytes)) return true;
    const Kept kept = keepCopy(platform, kKeptSuffix, *bytes);
    if (!kept.name.empty()) platform.messageBox(texts::kUnreadableKept + kept.name, texts::kInfoCaption);
    return kept.safe;
}

void SettingsKeeper::saved(platform::Platform& platform) { ours_ = platform.readFile(settingsPath(platform)); }

bool SettingsKeeper::backUp(platform::Platform& platform) {
    const std::string settings = settingsPath(platform);
    const std::string backup = settings + kBackupSuffix;
    if (!platform.fileExists(settings)) return true;  // the first save: nothing to back up
    // A read-only pz.ini gives a read-only copy, which the next backup could not replace.
    return (!platform.fileExists(backup) || platform.makeWritable(backup)) && platform.copyFile(settings, backup) &&
           platform.makeWritable(backup);
}

void adoptUtf8Settings(platform::Platform& platform) {
    const std::string settings = settingsPath(platform);
    const std::optional<std::string> bytes = platform.readFile(settings);
    if (!bytes || !isUtf8Text(*bytes)) return;
    const std::optional<std::string> converted = platform.utf8ToAnsi(withoutByteOrderMark(*bytes));
    if (!converted) return;
    const Kept kept = keepCopy(platform, kUtf8Suffix, *bytes);
    if (kept.name.empty() || !platform.writeFile(settings, *converted)) return;
    platform.messageBox(texts::kUtf8Converted + kept.name, texts::kInfoCaption);
}

}  // namespace packs
