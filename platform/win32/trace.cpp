/*
 * Sends the debugger one line naming the call, its subject in parentheses when given, and the
 * error code, converted to UTF-16.
 */
#include "platform/win32/trace.h"

#include "platform/win32/text_936.h"

namespace platform {
namespace win32 {

void traceFailure(const char* call, unsigned long error, const std::string& about) {
    std::string line = "jukebox: ";
    line += call;
    if (!about.empty()) line += " (" + about + ")";
    line += " failed (error " + std::to_string(error) + ")\n";
    OutputDebugStringW(toWide(line).c_str());
}

}  // namespace win32
}  // namespace platform
