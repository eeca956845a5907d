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

// An existing file is opened as it is and cut to what is written: creating
// it afresh with normal attributes fails on Windows for a hidden or system
// file (a hidden pz.ini), and would clear the attributes the user gave it.
bool Win32Platform::writeFile(const std::string& path, const std::string& bytes) {
    if (path.empty()) return false;
    ScopedHandle file(
        nullIfInvalid(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!traced(static_cast<bool>(file), "CreateFileA", path)) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size() && SetEndOfFile(file.get());
    traced(ok, "WriteFile", path);
    return traced(CloseHandle(file.take()) != FALSE, "CloseHandle", path) && ok;
}

bool Win32Platform::copyFile(const std::string& from, const std::string& to) {
    return traced(CopyFileA(from.c_str(), to.c_str(), FALSE) != FALSE, "CopyFileA", to);
}

std::optional<std::string> Win32Platform::readFile(const std::string& path) {
    constexpr LONGLONG kLargest = 64 * 1024 * 1024;  // far beyond any settings file
    ScopedHandle file(nullIfInvalid(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
    LARGE_INTEGER size = {};
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart > kLargest) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    if (!traced(ReadFile(file.get(), &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr) != FALSE, "ReadFile",
                path))
        return std::nullopt;
    bytes.resize(got);
    return bytes;
}

// Windows refuses to copy onto a read-only or hidden file, and to create a
// hidden or system one afresh: a copy of a hidden pz.ini is hidden too.
bool Win32Platform::makeWritable(const std::string& path) {
    constexpr DWORD kInTheWay = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    if (!(attributes & kInTheWay)) return true;
    return traced(SetFileAttributesA(path.c_str(), attributes & ~kInTheWay) != FALSE, "SetFileAttributesA", path);
}

std::optional<std::string> Win32Platform::utf8ToAnsi(const std::string& utf8) {
    if (utf8.empty()) return std::string();
    const int length = static_cast<int>(utf8.size());
    const int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (wideLength <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, &wide[0], wideLength);
    const int ansiLength = WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(ansiLength), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, &ansi[0], ansiLength, nullptr, nullptr);
    return ansi;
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
