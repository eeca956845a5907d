/*
 * Loads a named library by its full path in the system folder, and traces a failed load with that
 * path.
 */
#include "platform/win32/system_library.h"

#include <string>

#include "platform/win32/text_936.h"
#include "platform/win32/trace.h"

namespace platform {
namespace win32 {

HMODULE systemLibrary(const char* name) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // Zero means failure, and MAX_PATH or more is the size the folder name would need rather than
    // a copied path.
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + toWide(name);
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module) traceFailure("LoadLibraryW", GetLastError(), fromWideKeepingAll(path));
    return module;
}

}  // namespace win32
}  // namespace platform
