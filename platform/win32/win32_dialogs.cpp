// The system's open-file dialog and the message box.
#include "platform/win32/win32_platform.h"

#include <commdlg.h>

#include "platform/ansi_text.h"
#include "platform/win32/text_936.h"
#include "platform/win32/trace.h"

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

HHOOK messageBoxHook = nullptr;

// Lifts the box above the top-most main window, which it disables and which
// would otherwise cover it, as it comes up (not every system honours MB_TOPMOST).
LRESULT CALLBACK liftMessageBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        SetWindowPos(reinterpret_cast<HWND>(wParam), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        UnhookWindowsHookEx(messageBoxHook);
        messageBoxHook = nullptr;
        return 0;
    }
    return CallNextHookEx(messageBoxHook, code, wParam, lParam);
}

}  // namespace

bool Win32Platform::showOpenDialog(ControlId dialog) {
    const ControlSpec* design = form_ ? form_->find(dialog) : nullptr;
    if (!design) return false;
    const std::wstring filter = toWide(systemFilter(design->text));
    std::string& fileName = dialogFileNames_[dialog.number];
    wchar_t buffer[MAX_PATH] = {};
    lstrcpynW(buffer, toWide(fileName).c_str(), MAX_PATH);

    OPENFILENAMEW request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = main_;
    request.lpstrFilter = filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = buffer;
    request.nMaxFile = MAX_PATH;
    request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER;
    const EscToOwnWindow esc(*this);
    if (!GetOpenFileNameW(&request)) {
        // Cancelling gives 0; anything else is the dialog's own failure.
        if (const DWORD error = CommDlgExtendedError()) traceFailure("GetOpenFileNameW", error);
        return false;
    }
    fileName = fromWideKeepingAll(buffer);
    return true;
}

void Win32Platform::messageBox(const std::string& text, const std::string& caption) {
    if (creating_) {
        deferredBoxes_.emplace_back(text, caption);  // over the window, once it is there
        return;
    }
    showBox(text, caption, MB_OK);
}

bool Win32Platform::askYesNo(const std::string& text, const std::string& caption) {
    return showBox(text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

int Win32Platform::showBox(const std::string& text, const std::string& caption, unsigned buttons) {
    const EscToOwnWindow esc(*this);
    messageBoxHook = SetWindowsHookExW(WH_CBT, &liftMessageBox, nullptr, GetCurrentThreadId());
    traced(messageBoxHook != nullptr, "SetWindowsHookExW", "message box");
    const int answer = MessageBoxW(nullptr, toWide(text).c_str(), toWide(caption).c_str(),
                                   buttons | MB_TASKMODAL | MB_TOPMOST | MB_SETFOREGROUND);
    if (!answer) traceFailure("MessageBoxW", GetLastError(), text);
    if (messageBoxHook) UnhookWindowsHookEx(messageBoxHook);
    messageBoxHook = nullptr;
    return answer;
}

}  // namespace win32
}  // namespace platform
