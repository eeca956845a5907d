// Files, and profile (.ini) files kept as 936 text by the program's own
// profile text: the system's profile functions would convert the bytes with
// the system's code page, which is 936 only on a Windows set to Chinese.
#include <vector>

#include "platform/ansi_text.h"
#include "platform/profile_text.h"
#include "platform/win32/text_936.h"
#include "platform/win32/trace.h"
#include "platform/win32/win32_platform.h"

namespace platform {
namespace win32 {

bool Win32Platform::fileExists(const std::string& name) {
    WIN32_FIND_DATAW found;
    return static_cast<bool>(ScopedFind(nullIfInvalid(FindFirstFileW(toWide(name).c_str(), &found))));
}

// An existing file is opened as it is and cut to what is written: creating
// it afresh with normal attributes fails on Windows for a hidden or system
// file (a hidden pz.ini), and would clear the attributes the user gave it.
// Others may go on reading it, as with the system's profile functions.
bool Win32Platform::writeFile(const std::string& path, const std::string& bytes) {
    if (path.empty()) return false;
    ScopedHandle file(
        nullIfInvalid(CreateFileW(toWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!traced(static_cast<bool>(file), "CreateFileW", path)) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size() && SetEndOfFile(file.get());
    traced(ok, "WriteFile", path);
    return traced(CloseHandle(file.take()) != FALSE, "CloseHandle", path) && ok;
}

bool Win32Platform::copyFile(const std::string& from, const std::string& to) {
    return traced(CopyFileW(toWide(from).c_str(), toWide(to).c_str(), FALSE) != FALSE, "CopyFileW", to);
}

std::optional<std::string> Win32Platform::readFile(const std::string& path) {
    constexpr LONGLONG kLargest = 64 * 1024 * 1024;  // far beyond any settings file
    ScopedHandle file(nullIfInvalid(CreateFileW(toWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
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
    const DWORD attributes = GetFileAttributesW(toWide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    if (!(attributes & kInTheWay)) return true;
    return traced(SetFileAttributesW(toWide(path).c_str(), attributes & ~kInTheWay) != FALSE, "SetFileAttributesW", path);
}

std::optional<std::string> Win32Platform::utf8ToAnsi(const std::string& utf8) {
    if (utf8.empty()) return std::string();
    const int length = static_cast<int>(utf8.size());
    const int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (wideLength <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, &wide[0], wideLength);
    return fromWideKeepingAll(wide);
}

std::string Win32Platform::shortPathName(const std::string& name) {
    wchar_t buffer[256] = {};
    const DWORD length = GetShortPathNameW(toWide(name).c_str(), buffer, 255);
    traced(length > 0, "GetShortPathNameW", name);
    return length > 0 && length < 255 ? fromWideKeepingAll(std::wstring(buffer, length)) : std::string();
}

std::string Win32Platform::shownPathName(const std::string& path) {
    if (path.find('~') == std::string::npos) return path;  // no short name in it: no look-up
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetLongPathNameW(toWide(path).c_str(), buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return path;
    const std::string name = fromWideKeepingAll(std::wstring(buffer, length));
    return ansi::holdsForeign(name) ? name : path;
}

std::string Win32Platform::getProfileString(const std::string& section, const std::string& key,
                                            std::size_t bufferSize, const std::string& path) {
    return profileString(readFile(path).value_or(std::string()), section, key, bufferSize);
}

bool Win32Platform::writeProfileString(const std::string& section, const std::string& key, const std::string& value,
                                       const std::string& path) {
    if (section.empty() || key.empty()) return false;
    const std::optional<std::string> text = readFile(path);
    if (!text && fileExists(path)) return false;  // there, but unreadable: not replaced
    return writeFile(path, withProfileValue(text.value_or(std::string()), section, key, value));
}

std::vector<std::string> Win32Platform::getProfileSectionNames(std::size_t bufferSize, const std::string& path) {
    return profileSectionNames(readFile(path).value_or(std::string()), bufferSize);
}

}  // namespace win32
}  // namespace platform
