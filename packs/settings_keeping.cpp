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
// of those very bytes stands there already; the name of a new copy.
std::optional<std::string> keepCopy(platform::Platform& platform, const std::string& suffix,
                                    const std::string& bytes) {
    const std::string base = settingsPath(platform) + suffix;
    for (int n = 1; n <= kMostCopies; ++n) {
        const std::string name = n == 1 ? base : base + std::to_string(n);
        if (!platform.fileExists(name)) {
            if (!platform.writeFile(name, bytes)) return std::nullopt;
            return ansi::afterLastBackslash(name);
        }
        if (platform.readFile(name) == bytes) return std::nullopt;  // kept already
    }
    return std::nullopt;
}

}  // namespace

void SettingsKeeper::keepUnreadable(platform::Platform& platform) {
    const std::optional<std::string> bytes = platform.readFile(settingsPath(platform));
    if (!bytes || bytes == ours_ || keptByProfileFunctions(*bytes)) return;
    if (const auto kept = keepCopy(platform, kKeptSuffix, *bytes))
        platform.messageBox(texts::kUnreadableKept + *kept, texts::kInfoCaption);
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
    const std::optional<std::string> kept = keepCopy(platform, kUtf8Suffix, *bytes);
    if (!kept || !platform.writeFile(settings, *converted)) return;
    platform.messageBox(texts::kUtf8Converted + *kept, texts::kInfoCaption);
}

}  // namespace packs
