#pragma once
// A library of the system, loaded from the system folder only: by its bare
// name it would be searched in the program's own folder first, where anyone
// could put one. Loaded once and kept; null where the system has none.
#include <windows.h>

namespace platform {
namespace win32 {

HMODULE systemLibrary(const char* name);

// A function of such a library; null where there is none.
template <typename Function>
Function systemFunction(const char* library, const char* name) {
    const HMODULE module = systemLibrary(library);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace win32
}  // namespace platform
