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
constexpr char kUtf16Suffix[] = ".utf16";
constexpr int kMostCopies = 99;

// Keeps `bytes` beside the file under the suffix (then 2, 3 ...), unless a copy
// of those very bytes stands there already.
struct Kept {
    bool made;         // a new copy was written
    std::string name;  // of the copy that stands there now; empty when none could be kept
};
Kept keepCopy(platform::Platform& platform, const std::string& file, const std::string& suffix,
              const std::string& bytes) {
    const std::string base = file + suffix;
    for (int n = 1; n <= kMostCopies; ++n) {
        const std::string name = n == 1 ? base : base + std::to_string(n);
        if (!platform.fileExists(name)) {
            if (!platform.writeFile(name, bytes)) return {false, {}};
            return {true, ansi::afterLastBackslash(name)};
        }
        if (platform.readFile(name) == bytes) return {false, ansi::afterLastBackslash(name)};  // kept already
    }
    return {false, {}};
}

// Each character 936 cannot hold as '?', as the system's conversion writes it.
std::string withQuestionMarks(const std::string& text) {
    std::string plain;
    for (std::size_t at = 0; at < text.size(); at = ansi::nextCharacter(text, at)) {
        if (ansi::foreignCharacterAt(text, at) >= 0) {
            plain += '?';
            at += 2;  // and the loop steps over the second pair
        } else {
            plain.append(text, at, ansi::nextCharacter(text, at) - at);
        }
    }
    return plain;
}

// The converted text as 936 can store it: a value naming a file whose name
// 936 cannot hold becomes its short (8.3) path; any other line with such
// characters is kept with question marks and named in `lost`.
std::string storableText(platform::Platform& platform, const std::string& text, std::string& lost) {
    std::string stored, section;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t newline = text.find('\n', at);
        const std::size_t next = newline == std::string::npos ? text.size() : newline + 1;
        std::string line = text.substr(at, next - at);
        at = next;
        const std::string trimmed = ansi::trimBlanks(line);
        if (!trimmed.empty() && trimmed[0] == '[') section = trimmed;
        if (!ansi::holdsForeign(line)) {
            stored += line;
            continue;
        }
        const std::size_t equals = trimmed.find('=');
        if (equals != std::string::npos) {
            const std::string key = ansi::trimBlanks(trimmed.substr(0, equals));
            const std::string value = ansi::trimBlanks(trimmed.substr(equals + 1));
            const std::string shortPath = platform.fileExists(value) ? platform.shortPathName(value) : std::string();
            if (!ansi::holdsForeign(key) && !shortPath.empty() && !ansi::holdsForeign(shortPath)) {
                const std::size_t end = line.find_last_not_of("\r\n");
                stored += key + "=" + shortPath + line.substr(end + 1);
                continue;
            }
        }
        lost += "\r\n" + withQuestionMarks(section == trimmed ? trimmed : section + " " + trimmed);
        stored += withQuestionMarks(line);
    }
    return stored;
}

}  // namespace

bool SettingsKeeper::keepUnreadable(platform::Platform& platform) {
    const std::optional<std::string> bytes = platform.readFile(settingsPath(platform));
    if (!bytes || bytes == ours_ || keptByProfileFunctions(*bytes)) return true;
    const Kept kept = keepCopy(platform, settingsPath(platform), kKeptSuffix, *bytes);
    if (kept.made) platform.messageBox(texts::kUnreadableKept + kept.name, texts::kInfoCaption);
    return !kept.name.empty();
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

void adoptUnicodeSettings(platform::Platform& platform) {
    adoptUnicodeFile(platform, settingsPath(platform), {texts::kUtf8Converted, texts::kUtf16Converted});
}

void adoptUnicodeFile(platform::Platform& platform, const std::string& file, const ConversionTold& said) {
    const std::optional<std::string> bytes = platform.readFile(file);
    if (!bytes) return;
    const std::optional<std::string> fromUtf16 = utf16AsUtf8(*bytes);
    if (!fromUtf16 && !isUtf8Text(*bytes)) return;
    const std::optional<std::string> converted =
        platform.utf8ToAnsi(fromUtf16 ? *fromUtf16 : withoutByteOrderMark(*bytes));
    if (!converted) return;
    const char* told = fromUtf16 ? said.fromUtf16 : said.fromUtf8;
    std::string lost;
    const std::string stored = storableText(platform, *converted, lost);
    const Kept kept = keepCopy(platform, file, fromUtf16 ? kUtf16Suffix : kUtf8Suffix, *bytes);
    // The same UTF-8 bytes written again find their copy kept already: converted all the same.
    if (kept.name.empty() || !platform.writeFile(file, stored)) return;
    platform.messageBox(told + kept.name + (lost.empty() ? std::string() : std::string("\r\n") + texts::kRowsNotKept + lost),
                        texts::kInfoCaption);
}

}  // namespace packs
