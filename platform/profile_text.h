#pragma once
// The text of a private profile (.ini) file, read and changed the way the
// system's profile functions do: section and key names matched without regard
// to letter case and blanks around them, values trimmed and unquoted, a new
// key added at the end of its section, a changed one replaced in place, and
// every other line kept byte for byte. Both backends keep pz.ini and
// jukebox.ini with it: the system's own functions would convert the 936 bytes
// with the system's code page.
#include <string>
#include <vector>

namespace platform {

std::string profileValue(const std::string& text, const std::string& section, const std::string& key);
std::string withProfileValue(const std::string& text, const std::string& section, const std::string& key,
                             const std::string& value);
std::vector<std::string> profileSections(const std::string& text);

// As the profile functions hand them to a buffer of `bufferSize` characters:
// a value cut to fit with its closing zero, the section names that fit with
// their zeros and the list's closing zero.
std::string profileString(const std::string& text, const std::string& section, const std::string& key,
                          std::size_t bufferSize);
std::vector<std::string> profileSectionNames(const std::string& text, std::size_t bufferSize);

}  // namespace platform
