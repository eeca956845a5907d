#include "platform/win32/win32_platform.h"

namespace platform {
namespace win32 {

bool Win32Platform::fileExists(const std::string& name) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(name.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

bool Win32Platform::writeFile(const std::string& path, const std::string& bytes) {
    if (path.empty()) return false;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    return CloseHandle(file) && ok;
}

bool Win32Platform::copyFile(const std::string& from, const std::string& to) {
    return CopyFileA(from.c_str(), to.c_str(), FALSE) != FALSE;
}

std::string Win32Platform::shortPathName(const std::string& name) {
    char buffer[256] = {};
    const DWORD length = GetShortPathNameA(name.c_str(), buffer, 255);
    return length > 0 && length < 255 ? std::string(buffer, length) : std::string();
}

bool Win32Platform::runHidden(const std::string& commandLine, const std::string& workingDirectory) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION started = {};
    std::string line = commandLine;  // CreateProcessA may write into it
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                        workingDirectory.empty() ? nullptr : workingDirectory.c_str(), &startup, &started))
        return false;
    WaitForInputIdle(started.hProcess, 1000);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

unsigned Win32Platform::currentProcessId() { return GetCurrentProcessId(); }

bool Win32Platform::terminateProcess(unsigned processId) {
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, processId);
    if (!process) return false;
    const bool ended = TerminateProcess(process, 0) == TRUE;
    CloseHandle(process);
    return ended;
}

}  // namespace win32
}  // namespace platform
