#pragma once
// pz.ini beside the executable: one section per music pack. Every call goes
// to the file; nothing of it is kept in memory.
#include <string>
#include <vector>

#include "platform/platform.h"

namespace packs {

std::string settingsPath(platform::Platform& platform);
// The empty text for anything missing; leading control characters and blanks
// of path, section and key are skipped, and an empty one reads empty at once.
std::string readSetting(platform::Platform& platform, const std::string& section, const std::string& key);
// The texts go in exactly as given; the empty value is stored as "key=".
// False when the system refused the write.
bool writeSetting(platform::Platform& platform, const std::string& section, const std::string& key,
                  const std::string& value);
std::vector<std::string> listSections(platform::Platform& platform);

}  // namespace packs
