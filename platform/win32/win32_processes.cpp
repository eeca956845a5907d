// Process life: the run directory and executable name, other programs
// started, processes ended.
#include <windows.h>
#include <shellapi.h>

#include "platform/ansi_text.h"
#include "platform/loudness_cache.h"
#include "platform/win32/com.h"
#include "platform/win32/text_936.h"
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
    wchar_t module[kModulePathSize] = {};
    traced(GetModuleFileNameW(nullptr, module, kModulePathSize) != 0, "GetModuleFileNameW");
    const std::string path = fromWideKeepingAll(module);
    runDirectory_ = ansi::beforeLastBackslash(path);
    executableName_ = ansi::afterLastBackslash(path);
    // With the backslash, so that a drive's root folder is meant, not its current folder.
    traced(SetCurrentDirectoryW(toWide(runDirectory_ + "\\").c_str()) != FALSE, "SetCurrentDirectoryW", runDirectory_);
    loudness_.keepIn(runDirectory_ + "\\" + LoudnessCache::kFileName);
}

void Win32Platform::runExitRoutines() {
    exitRoutines_.runAll();
    releaseHeldKeys();  // the process ends next
}

std::string Win32Platform::commandInterpreter() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    traced(length > 0 && length < MAX_PATH, "GetSystemDirectoryW");
    return fromWideKeepingAll(folder) + "\\cmd.exe";
}

bool Win32Platform::runHidden(const std::string& commandLine, const std::string& workingDirectory) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION started = {};
    std::wstring line = toWide(commandLine);  // CreateProcessW may write into it
    const std::wstring directory = toWide(workingDirectory);
    // No console window at all: where Windows Terminal is the default console
    // (Windows 11), SW_HIDE is not honoured and one would open over the game.
    if (!traced(CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                               directory.empty() ? nullptr : directory.c_str(), &startup, &started) != FALSE,
                "CreateProcessW", commandLine))
        return false;
    const ScopedHandle process(started.hProcess), thread(started.hThread);
    WaitForInputIdle(process.get(), kInputIdleWait);
    return true;
}

Platform::ElevatedStart Win32Platform::startElevated(const std::string& program, const std::string& parameters,
                                                    const std::string& workingDirectory) {
    ScopedHandle process;
    const ElevatedStart started = shellStartElevated(program, parameters, workingDirectory, process);
    if (started == ElevatedStart::Started && process) WaitForInputIdle(process.get(), kInputIdleWait);
    return started;
}

Platform::ElevatedRun Win32Platform::runElevatedToEnd(const std::string& program, const std::string& parameters,
                                                      int milliseconds) {
    // Its folder as the working directory, which only Wine honours: the
    // program does not rely on one.
    ScopedHandle process;
    switch (shellStartElevated(program, parameters, ansi::beforeLastBackslash(program) + "\\", process)) {
        case ElevatedStart::Declined: return ElevatedRun::Declined;
        case ElevatedStart::Failed: return ElevatedRun::Failed;
        case ElevatedStart::Started: break;
    }
    if (!process) return ElevatedRun::Ended;  // started through the shell, without a handle to wait on
    const DWORD waited = WaitForSingleObject(process.get(), static_cast<DWORD>(milliseconds));
    traced(waited != WAIT_FAILED, "WaitForSingleObject", "the elevated program's end");
    return waited == WAIT_OBJECT_0 ? ElevatedRun::Ended : ElevatedRun::Failed;
}

Platform::ElevatedStart Win32Platform::shellStartElevated(const std::string& program, const std::string& parameters,
                                                         const std::string& workingDirectory, ScopedHandle& process) {
    // The shell may hand the start to its extensions, which ShellExecuteEx's
    // documentation has run in a single-threaded apartment, without OLE1 DDE.
    const ScopedCom com(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring file = toWide(program), arguments = toWide(parameters), directory = toWide(workingDirectory);
    SHELLEXECUTEINFOW start = {};
    start.cbSize = sizeof start;
    start.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    start.hwnd = main_;  // the system's prompt comes up over our window
    start.lpVerb = L"runas";
    start.lpFile = file.c_str();
    start.lpParameters = arguments.c_str();
    start.lpDirectory = directory.c_str();
    // The program itself, not a hidden command interpreter: a hidden start
    // would be taken up by its window's first ShowWindow.
    start.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&start)) {
        const DWORD error = GetLastError();
        if (error == ERROR_CANCELLED) return ElevatedStart::Declined;  // the user said no
        traceFailure("ShellExecuteExW", error, program);
        return ElevatedStart::Failed;
    }
    process.reset(start.hProcess);
    return ElevatedStart::Started;
}

std::string Win32Platform::commandLineArguments() {
    // The program's name comes first, in quotes or up to the first blank.
    const wchar_t* line = GetCommandLineW();
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"') ++line;
        if (*line) ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t') ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    return fromWide(line);
}

bool Win32Platform::waitForProcessEnd(unsigned processId, int milliseconds) {
    const ScopedHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
    if (!process) {
        const DWORD error = GetLastError();
        if (error == ERROR_INVALID_PARAMETER) return true;  // ended already: no such process
        traceFailure("OpenProcess", error, "to wait for its end");
        return false;
    }
    const DWORD waited = WaitForSingleObject(process.get(), static_cast<DWORD>(milliseconds));
    traced(waited != WAIT_FAILED, "WaitForSingleObject", "a process's end");
    return waited == WAIT_OBJECT_0;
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
