/*
 * Reaches pz.ini in the program's run directory through the platform's profile-string calls, going
 * to the file anew on each call. Reads skip leading blanks and give the empty text for anything
 * missing. Writes and the section listing pass their texts through unchanged.
 */
#include "packs/settings_file.h"

namespace packs {
namespace {

constexpr std::size_t kValueBuffer = 10240;
constexpr std::size_t kSectionNamesBuffer = 204800;

// Skips bytes 1 to 32; bytes of 128 and above are never skipped.
std::string skipLeadingBlanks(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] >= 1 && text[i] <= 32) ++i;
    return text.substr(i);
}

}  // namespace

std::string settingsPath(platform::Platform& platform) { return platform.runDirectory() + "\\pz.ini"; }

std::string readSetting(platform::Platform& platform, const std::string& section, const std::string& key) {
    const std::string path = skipLeadingBlanks(settingsPath(platform));
    const std::string trimmedSection = skipLeadingBlanks(section);
    const std::string trimmedKey = skipLeadingBlanks(key);
    // The profile call is never made with an empty path, section or key.
    if (path.empty() || trimmedSection.empty() || trimmedKey.empty()) return {};
    return platform.getProfileString(trimmedSection, trimmedKey, kValueBuffer, path);
}

bool writeSetting(platform::Platform& platform, const std::string& section, const std::string& key,
                  const std::string& value) {
    return platform.writeProfileString(section, key, value, settingsPath(platform));
}

std::vector<std::string> listSections(platform::Platform& platform) {
    return platform.getProfileSectionNames(kSectionNamesBuffer, settingsPath(platform));
}

}  // namespace packs
