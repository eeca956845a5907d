#pragma once
// A failing system call leaves a line in the debugger's output, naming the
// call, what it was about and its error code:
//     jukebox: waveOutOpen failed (error 2)
// Wine prints these lines with WINEDEBUG=+debugstr; on Windows, DebugView
// (or any debugger) shows them.
#include <windows.h>

#include <string>

namespace platform {
namespace win32 {

// `error`: GetLastError()'s code, or the result code the call returned.
void traceFailure(const char* call, unsigned long error, const std::string& about = {});

// For calls that report through GetLastError: traces when `succeeded` is
// false, and passes it on.
inline bool traced(bool succeeded, const char* call, const std::string& about = {}) {
    if (!succeeded) traceFailure(call, GetLastError(), about);
    return succeeded;
}

}  // namespace win32
}  // namespace platform
