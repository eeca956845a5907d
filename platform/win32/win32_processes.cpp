// Process life: the run directory and executable name, other programs
// started, processes ended.
#include "platform/ansi_text.h"
#include "platform/win32/trace.h"
#include "platform/win32/win32_platform.h"

namespace platform {
namespace win32 {
namespace {

constexpr int kModulePathSize = 260;
constexpr DWORD kInputIdleWait = 1000;

}  // namespace

Win32Platform* Win32Platform::single = nullptr;

Win32Platform::Win32Platform(HINSTANCE instance) : instance_(instance) {
    single = this;
    char path[kModulePathSize] = {};
    traced(GetModuleFileNameA(nullptr, path, kModulePathSize) != 0, "GetModuleFileNameA");
    runDirectory_ = ansi::beforeLastBackslash(path);
    executableName_ = ansi::afterLastBackslash(path);
    // With the backslash, so that a drive's root folder is meant, not its current folder.
    traced(SetCurrentDirectoryA((runDirectory_ + "\\").c_str()) != FALSE, "SetCurrentDirectoryA", runDirectory_);
}

void Win32Platform::runExitRoutines() {
    exitRoutines_.runAll();
    releaseHeldKeys();  // the process ends next
}

std::string Win32Platform::commandInterpreter() {
    char folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    traced(length > 0 && length < MAX_PATH, "GetSystemDirectoryA");
    return std::string(folder) + "\\cmd.exe";
}

bool Win32Platform::runHidden(const std::string& commandLine, const std::string& workingDirectory) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION started = {};
    std::string line = commandLine;  // CreateProcessA may write into it
    // No console window at all: where Windows Terminal is the default console
    // (Windows 11), SW_HIDE is not honoured and one would open over the game.
    if (!traced(CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                               workingDirectory.empty() ? nullptr : workingDirectory.c_str(), &startup,
                               &started) != FALSE,
                "CreateProcessA", commandLine))
        return false;
    const ScopedHandle process(started.hProcess), thread(started.hThread);
    WaitForInputIdle(process.get(), kInputIdleWait);
    return true;
}

unsigned Win32Platform::currentProcessId() { return GetCurrentProcessId(); }

bool Win32Platform::terminateProcess(unsigned processId) {
    if (processId == GetCurrentProcessId()) releaseHeldKeys();
    const ScopedHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, processId));
    if (!traced(static_cast<bool>(process), "OpenProcess")) return false;
    return traced(TerminateProcess(process.get(), 0) == TRUE, "TerminateProcess");
}

}  // namespace win32
}  // namespace platform
