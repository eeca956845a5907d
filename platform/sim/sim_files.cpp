// Files below the host folder, and profile files kept by our profile text.
#include <iconv.h>

#include <filesystem>
#include <fstream>

#include "platform/ansi_text.h"
#include "platform/profile_text.h"
#include "platform/sim/sim_platform.h"

namespace platform {
namespace sim {
namespace {

std::string readAll(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    // A file that cannot be opened reads as empty, so the profile functions treat it as an empty
    // profile.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string SimSystem::hostPath(const std::string& windowsPath) const {
    // A path is absolute when it has a drive letter and colon. Any other path is joined to
    // `currentDirectory_`.
    const bool absolute = windowsPath.size() >= 2 && windowsPath[1] == ':';
    const std::string full = absolute ? windowsPath : currentDirectory_ + "\\" + windowsPath;
    // The drive letter becomes the first folder under `hostRoot_`. With root "/r",
    // "C:\Games\pz.ini" maps to "/r/C/Games/pz.ini".
    std::string path = hostRoot_ + "/" + full.substr(0, 1);
    // Double-byte characters are copied whole, so a second byte 5C stays in the name.
    for (std::size_t i = 2; i < full.size();) {
        const std::size_t next = ansi::nextCharacter(full, i);
        if (next - i == 2)
            path.append(full, i, 2);
        else
            path += full[i] == '\\' ? '/' : full[i];
        i = next;
    }
    return path;
}

bool SimSystem::fileExists(const std::string& name) {
    std::error_code ignored;
    // An empty name is never found, and a filesystem error counts as not existing.
    return !name.empty() && std::filesystem::exists(hostPath(name), ignored);
}

bool SimSystem::writable(const std::string& windowsPath) const {
    std::error_code ignored;
    const std::string host = hostPath(windowsPath);
    // Read-only marks are kept by host path. Writing is refused while `refuseWrites_` is set, for
    // a marked file and for a directory.
    return !refuseWrites_ && !readOnly_.count(host) && !std::filesystem::is_directory(host, ignored);
}

bool SimSystem::writeFile(const std::string& path, const std::string& bytes) {
    if (path.empty() || !writable(path)) return false;
    std::ofstream out(hostPath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The result reflects the stream's state after flushing, and existing contents are truncated
    // first.
    return static_cast<bool>(out.flush());
}

bool SimSystem::copyFile(const std::string& from, const std::string& to) {
    // Only the destination is checked, so a read-only source can still be copied.
    if (!writable(to)) return false;
    std::error_code failed;
    std::filesystem::copy_file(hostPath(from), hostPath(to), std::filesystem::copy_options::overwrite_existing, failed);
    // As the system does, the copy takes the read-only attribute with it.
    if (!failed && readOnly_.count(hostPath(from))) readOnly_.insert(hostPath(to));
    return !failed;
}

std::optional<std::string> SimSystem::readFile(const std::string& path) {
    std::error_code ignored;
    const std::string host = hostPath(path);
    // A missing path or a directory gives nothing, which is different from an existing empty file.
    if (!std::filesystem::is_regular_file(host, ignored)) return std::nullopt;
    return readAll(host);
}

bool SimSystem::makeWritable(const std::string& path) {
    readOnly_.erase(hostPath(path));
    // Clearing the mark may still leave the path unwritable, for example a directory or while
    // writes are refused.
    return writable(path);
}

// Each UTF-16 unit on its own, as 936 holds it, else as a foreign character.
std::optional<std::string> SimSystem::utf8ToAnsi(const std::string& utf8) {
    const iconv_t check = iconv_open("UTF-16LE", "UTF-8");
    const iconv_t convert = iconv_open("GBK", "UTF-16LE");
    std::optional<std::string> result;
    // If either converter cannot be opened, the result stays empty.
    if (check != reinterpret_cast<iconv_t>(-1) && convert != reinterpret_cast<iconv_t>(-1)) {
        // The size covers the worst case: each UTF-8 byte yields at most two bytes of UTF-16, and
        // a 4-byte character yields 4.
        std::string in = utf8, wide(utf8.size() * 2 + 16, '\0');
        char* inAt = in.data();
        char* outAt = wide.data();
        std::size_t inLeft = in.size(), outLeft = wide.size();
        // Input that iconv cannot convert completely gives no result at all.
        if (iconv(check, &inAt, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1)) {
            wide.resize(wide.size() - outLeft);
            result.emplace();
            for (std::size_t at = 0; at + 1 < wide.size(); at += 2) {
                char unit[2] = {wide[at], wide[at + 1]}, bytes[4];
                char* unitAt = unit;
                char* bytesAt = bytes;
                std::size_t unitLeft = 2, bytesLeft = sizeof bytes;
                if (iconv(convert, &unitAt, &unitLeft, &bytesAt, &bytesLeft) != static_cast<std::size_t>(-1))
                    result->append(bytes, sizeof bytes - bytesLeft);
                else
                    result->append(ansi::foreignCharacter(static_cast<unsigned char>(unit[0]) |
                                                          static_cast<unsigned char>(unit[1]) << 8));
                // The conversion state is reset so that each unit converts on its own.
                iconv(convert, nullptr, nullptr, nullptr, nullptr);
            }
        }
    }
    if (check != reinterpret_cast<iconv_t>(-1)) iconv_close(check);
    if (convert != reinterpret_cast<iconv_t>(-1)) iconv_close(convert);
    return result;
}

std::string SimSystem::shortPathName(const std::string& name) {
    // A missing file has no short name. An existing one without an alias is its own short name.
    if (!fileExists(name)) return {};
    const auto alias = shortNames_.find(name);
    return alias == shortNames_.end() ? name : alias->second;
}

std::string SimSystem::shownPathName(const std::string& path) {
    for (const auto& alias : shortNames_)
        if (alias.second == path && ansi::holdsForeign(alias.first) && fileExists(path)) return alias.first;
    return path;
}

std::string SimSystem::getProfileString(const std::string& section, const std::string& key, std::size_t bufferSize,
                                        const std::string& path) {
    // Every read is counted per path, even when the file does not exist.
    ++profileReads_[path];
    return profileString(readAll(hostPath(path)), section, key, bufferSize);
}

bool SimSystem::writeProfileString(const std::string& section, const std::string& key, const std::string& value,
                                   const std::string& path) {
    // A missing file reads as empty, so writing creates it with the new section.
    if (!writable(path) || section.empty() || key.empty()) return false;
    const std::string host = hostPath(path);
    const std::string updated = withProfileValue(readAll(host), section, key, value);
    // The new text goes beside the file and then takes its place, so a
    // failure halfway leaves the old file whole.
    const std::string temporary = host + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(updated.data(), static_cast<std::streamsize>(updated.size()));
        if (!out.flush()) return false;
    }
    std::error_code failed;
    std::filesystem::rename(temporary, host, failed);
    return !failed;
}

std::vector<std::string> SimSystem::getProfileSectionNames(std::size_t bufferSize, const std::string& path) {
    return profileSectionNames(readAll(hostPath(path)), bufferSize);
}

}  // namespace sim
}  // namespace platform
