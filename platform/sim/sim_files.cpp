// Files below the host folder, and profile files kept by our profile text.
#include <filesystem>
#include <fstream>

#include "platform/sim/profile_text.h"
#include "platform/sim/sim_platform.h"

namespace platform {
namespace sim {
namespace {

std::string readAll(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string SimSystem::hostPath(const std::string& windowsPath) const {
    const bool absolute = windowsPath.size() >= 2 && windowsPath[1] == ':';
    const std::string full = absolute ? windowsPath : currentDirectory_ + "\\" + windowsPath;
    std::string path = hostRoot_ + "/" + full.substr(0, 1);
    // Double-byte characters are copied whole, so a second byte 5C stays in the name.
    for (std::size_t i = 2; i < full.size(); ++i) {
        const auto byte = static_cast<unsigned char>(full[i]);
        if (byte >= 0x80 && i + 1 < full.size()) {
            path.append(full, i++, 2);
        } else {
            path += full[i] == '\\' ? '/' : full[i];
        }
    }
    return path;
}

bool SimSystem::fileExists(const std::string& name) {
    std::error_code ignored;
    return !name.empty() && std::filesystem::exists(hostPath(name), ignored);
}

bool SimSystem::writeFile(const std::string& path, const std::string& bytes) {
    if (path.empty() || refuseWrites_) return false;
    std::ofstream out(hostPath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

bool SimSystem::copyFile(const std::string& from, const std::string& to) {
    if (refuseWrites_) return false;
    std::error_code failed;
    std::filesystem::copy_file(hostPath(from), hostPath(to), std::filesystem::copy_options::overwrite_existing, failed);
    return !failed;
}

std::string SimSystem::shortPathName(const std::string& name) {
    if (!fileExists(name)) return {};
    const auto alias = shortNames_.find(name);
    return alias == shortNames_.end() ? name : alias->second;
}

std::string SimSystem::getProfileString(const std::string& section, const std::string& key, std::size_t bufferSize,
                                        const std::string& path) {
    ++profileReads_[path];
    std::string value = profileValue(readAll(hostPath(path)), section, key);
    if (bufferSize == 0) return {};
    if (value.size() > bufferSize - 1) value.resize(bufferSize - 1);
    return value;
}

bool SimSystem::writeProfileString(const std::string& section, const std::string& key, const std::string& value,
                                   const std::string& path) {
    if (refuseWrites_ || section.empty() || key.empty()) return false;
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
    std::vector<std::string> names;
    std::size_t used = 0;
    for (std::string& name : profileSections(readAll(hostPath(path)))) {
        if (used + name.size() + 2 > bufferSize) break;  // each name and its zero, then the closing zero
        used += name.size() + 1;
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace sim
}  // namespace platform
