#pragma once
// The text of a private profile (.ini) file, read and changed the way the
// system's profile functions do: section and key names matched without regard
// to letter case and blanks around them, values trimmed and unquoted, a new
// key added at the end of its section, a changed one replaced in place, and
// every other line kept byte for byte.
#include <string>
#include <vector>

namespace platform {
namespace sim {

std::string profileValue(const std::string& text, const std::string& section, const std::string& key);
std::string withProfileValue(const std::string& text, const std::string& section, const std::string& key,
                             const std::string& value);
std::vector<std::string> profileSections(const std::string& text);

}  // namespace sim
}  // namespace platform
