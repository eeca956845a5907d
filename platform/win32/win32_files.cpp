// Files, and profile (.ini) files through the system's private-profile functions.
#include <vector>

#include "platform/win32/trace.h"
#include "platform/win32/win32_platform.h"

namespace platform {
namespace win32 {

bool Win32Platform::fileExists(const std::string& name) {
    WIN32_FIND_DATAA found;
    return static_cast<bool>(ScopedFind(nullIfInvalid(FindFirstFileA(name.c_str(), &found))));
}

bool Win32Platform::writeFile(const std::string& path, const std::string& bytes) {
    if (path.empty()) return false;
    ScopedHandle file(
        nullIfInvalid(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!traced(static_cast<bool>(file), "CreateFileA", path)) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    traced(ok, "WriteFile", path);
    return traced(CloseHandle(file.take()) != FALSE, "CloseHandle", path) && ok;
}

bool Win32Platform::copyFile(const std::string& from, const std::string& to) {
    return traced(CopyFileA(from.c_str(), to.c_str(), FALSE) != FALSE, "CopyFileA", to);
}

std::string Win32Platform::shortPathName(const std::string& name) {
    char buffer[256] = {};
    const DWORD length = GetShortPathNameA(name.c_str(), buffer, 255);
    traced(length > 0, "GetShortPathNameA", name);
    return length > 0 && length < 255 ? std::string(buffer, length) : std::string();
}

std::string Win32Platform::getProfileString(const std::string& section, const std::string& key,
                                            std::size_t bufferSize, const std::string& path) {
    std::vector<char> buffer(bufferSize + 1, '\0');
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer.data(),
                                                  static_cast<DWORD>(bufferSize), path.c_str());
    return std::string(buffer.data(), length);
}

bool Win32Platform::writeProfileString(const std::string& section, const std::string& key, const std::string& value,
                                       const std::string& path) {
    return traced(WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path.c_str()) != FALSE,
                  "WritePrivateProfileStringA", path);
}

std::vector<std::string> Win32Platform::getProfileSectionNames(std::size_t bufferSize, const std::string& path) {
    std::vector<char> buffer(bufferSize + 2, '\0');
    const DWORD length = GetPrivateProfileSectionNamesA(buffer.data(), static_cast<DWORD>(bufferSize), path.c_str());
    std::vector<std::string> names;
    for (std::size_t at = 0; at < length && buffer[at] != '\0';) {
        names.emplace_back(&buffer[at]);
        at += names.back().size() + 1;
    }
    return names;
}

}  // namespace win32
}  // namespace platform
