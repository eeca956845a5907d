// Profile files, the drop-down list and the message box.
#include <vector>

#include "platform/win32/win32_platform.h"

namespace platform {
namespace win32 {

std::string Win32Platform::getProfileString(const std::string& section, const std::string& key,
                                            std::size_t bufferSize, const std::string& path) {
    // The buffer is one byte longer than the size passed, so it stays zero-ended past whatever the
    // call writes; the string is built from the returned length, not from that zero.
    std::vector<char> buffer(bufferSize + 1, '\0');
    // A missing section or key yields the default "", so length 0 and an empty string; a longer
    // value comes back cut to fit the size passed.
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer.data(),
                                                  static_cast<DWORD>(bufferSize), path.c_str());
    return std::string(buffer.data(), length);
}

bool Win32Platform::writeProfileString(const std::string& section, const std::string& key, const std::string& value,
                                       const std::string& path) {
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path.c_str()) != FALSE;
}

std::vector<std::string> Win32Platform::getProfileSectionNames(std::size_t bufferSize, const std::string& path) {
    // The names come back one after another, each ending with a zero, and the list ends with one
    // more zero; the two spare bytes keep that end in place even when the list is cut short.
    std::vector<char> buffer(bufferSize + 2, '\0');
    const DWORD length = GetPrivateProfileSectionNamesA(buffer.data(), static_cast<DWORD>(bufferSize), path.c_str());
    std::vector<std::string> names;
    // Each name is read up to its own zero, and the next one starts one byte past it. The walk
    // stops at the returned length or at an empty name. For example, with "a\0bc\0\0" it yields
    // "a", then "bc" at 2, and stops at 5.
    for (std::size_t at = 0; at < length && buffer[at] != '\0';) {
        names.emplace_back(&buffer[at]);
        at += names.back().size() + 1;
    }
    return names;
}

int Win32Platform::listCount(ControlId list) {
    return static_cast<int>(SendMessageA(hwnd(list), CB_GETCOUNT, 0, 0));
}

std::string Win32Platform::listItem(ControlId list, int index) {
    const LRESULT length = SendMessageA(hwnd(list), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // An index outside the list gives CB_ERR, and then an empty string.
    if (length == CB_ERR) return {};
    // The length leaves out the closing zero, so one byte is added for it.
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    SendMessageA(hwnd(list), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

void Win32Platform::listAdd(ControlId list, const std::string& text) {
    SendMessageA(hwnd(list), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Win32Platform::listClear(ControlId list) { SendMessageA(hwnd(list), CB_RESETCONTENT, 0, 0); }

void Win32Platform::listSelectPrefix(ControlId list, const std::string& prefix) {
    // Passing -1 searches the whole list from its start. The first entry beginning with the prefix
    // is selected; if none matches, the selection stays as it was.
    SendMessageA(hwnd(list), CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(prefix.c_str()));
}

namespace {

// The handle is shared by messageBox, which sets it, and the hook, which clears it when it removes
// itself.
HHOOK messageBoxHook = nullptr;

// Lifts the box above the top-most main window, which it disables and which
// would otherwise cover it, as it comes up (not every system honours MB_TOPMOST).
LRESULT CALLBACK liftMessageBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        SetWindowPos(reinterpret_cast<HWND>(wParam), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // The hook is removed at the box's first activation, so windows activated later are not
        // lifted.
        UnhookWindowsHookEx(messageBoxHook);
        messageBoxHook = nullptr;
        return 0;
    }
    return CallNextHookEx(messageBoxHook, code, wParam, lParam);
}

}  // namespace

void Win32Platform::messageBox(const std::string& text, const std::string& caption) {
    // The hook covers this thread only and is set before the box is made, so it sees the box's
    // activation.
    messageBoxHook = SetWindowsHookExA(WH_CBT, &liftMessageBox, nullptr, GetCurrentThreadId());
    MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_TASKMODAL | MB_TOPMOST | MB_SETFOREGROUND);
    // If the box was never activated, the hook still stands and is removed here.
    if (messageBoxHook) UnhookWindowsHookEx(messageBoxHook);
    messageBoxHook = nullptr;
}

}  // namespace win32
}  // namespace platform
