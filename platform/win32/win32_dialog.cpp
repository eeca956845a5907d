#include "platform/win32/win32_platform.h"

#include <commdlg.h>

#include "platform/ansi_text.h"

namespace platform {
namespace win32 {
namespace {

// "name|pattern" becomes the system's list of zero-separated strings ending
// in a double zero. A '|' can be the second byte of a double-byte character,
// so only the ones that start a character separate.
std::string systemFilter(const std::string& filter) {
    std::string list = filter + "||";
    for (auto at = ansi::lastCharacter(list, '|'); at != std::string::npos; at = ansi::lastCharacter(list, '|'))
        list[at] = '\0';
    return list;
}

}  // namespace

bool Win32Platform::showOpenDialog(ControlId dialog) {
    const ControlSpec* design = form_ ? form_->find(dialog) : nullptr;
    if (!design) return false;
    const std::string filter = systemFilter(design->text);
    std::string& fileName = dialogFileNames_[dialog.number];
    char buffer[MAX_PATH] = {};
    lstrcpynA(buffer, fileName.c_str(), MAX_PATH);

    OPENFILENAMEA request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = main_;
    request.lpstrFilter = filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = buffer;
    request.nMaxFile = MAX_PATH;
    request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER;
    if (!GetOpenFileNameA(&request)) return false;
    fileName = buffer;
    return true;
}

}  // namespace win32
}  // namespace platform
