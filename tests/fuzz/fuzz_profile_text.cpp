// Our profile text on any file: reading, listing and writing never fail, and
// a value written under plain names reads back as written.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/profile_text.h"

namespace {

// Names and values as the program writes them: one line, no blanks at the
// ends (the system's profile functions trim those), no brackets in a section
// name, no equals sign in a key.
bool plain(const std::string& s, const char* forbidden) {
    const std::string blanks(" \t\r\n\v\f\x1a");
    if (s.empty() || blanks.find(s.front()) != std::string::npos || blanks.find(s.back()) != std::string::npos)
        return false;
    if (s.front() == ';' || s.front() == '[' || s.front() == '"' || s.front() == '\'') return false;
    for (char c : s)
        if (c == '\r' || c == '\n' || c == '\0' || c == '\t' || std::string(forbidden).find(c) != std::string::npos)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input is "section \x01 key \x01 value \x01 file".
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string parts[4];
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = input.find('\x01', at);
        if (end == std::string::npos) return 0;
        parts[i] = input.substr(at, end - at);
        at = end + 1;
    }
    parts[3] = input.substr(at);
    const std::string &section = parts[0], &key = parts[1], &value = parts[2], &file = parts[3];

    platform::profileSections(file);
    platform::profileValue(file, section, key);
    const std::string written = platform::withProfileValue(file, section, key, value);
    if (plain(section, "[]") && plain(key, "=") && (value.empty() || plain(value, ""))) {
        if (platform::profileValue(written, section, key) != value) std::abort();
    }
    return 0;
}
