#include "platform/win32/text_936.h"

#include <windows.h>

namespace platform {
namespace win32 {

std::wstring toWide(const std::string& text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(kTextCodePage, 0, text.data(), length, nullptr, 0);
    if (size <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(kTextCodePage, 0, text.data(), length, &wide[0], size);
    return wide;
}

std::string fromWide(const std::wstring& text, bool* lossless) {
    if (lossless) *lossless = true;
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    BOOL defaulted = FALSE;
    const int size = WideCharToMultiByte(kTextCodePage, 0, text.data(), length, nullptr, 0, nullptr, &defaulted);
    if (size <= 0) {
        if (lossless) *lossless = false;
        return {};
    }
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(kTextCodePage, 0, text.data(), length, &narrow[0], size, nullptr, &defaulted);
    if (lossless) *lossless = defaulted == FALSE;
    return narrow;
}

std::string fromWide(const wchar_t* text, bool* lossless) {
    return fromWide(std::wstring(text ? text : L""), lossless);
}

}  // namespace win32
}  // namespace platform
