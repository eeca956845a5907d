#include "platform/win32/system_library.h"

#include <string>

#include "platform/win32/trace.h"

namespace platform {
namespace win32 {

HMODULE systemLibrary(const char* name) {
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::string path = std::string(folder, length) + "\\" + name;
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) traceFailure("LoadLibraryA", GetLastError(), path);
    return module;
}

}  // namespace win32
}  // namespace platform
