/*
 * Converts between the program's code page 936 texts and UTF-16 for Windows calls. toWide splits
 * the text at foreign characters: it converts the plain runs between them through the code page
 * and puts each foreign character's unit in directly. fromWide converts a whole text at once and
 * reports whether any unit fell back to the default character. fromWideKeepingAll redoes such a
 * text one unit at a time.
 */
#include "platform/win32/text_936.h"

#include <windows.h>

#include "platform/ansi_text.h"

namespace platform {
namespace win32 {
namespace {

// A length of zero or less, or a run the code page rejects, gives an empty string; otherwise a
// first call sizes the buffer and a second call fills it.
std::wstring plainToWide(const char* text, int length) {
    if (length <= 0) return {};
    const int size = MultiByteToWideChar(kTextCodePage, 0, text, length, nullptr, 0);
    if (size <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(kTextCodePage, 0, text, length, &wide[0], size);
    return wide;
}

}  // namespace

std::wstring toWide(const std::string& text) {
    std::wstring wide;
    std::size_t plain = 0;  // where the text not yet converted begins
    for (std::size_t at = 0; at < text.size(); at = ansi::nextCharacter(text, at)) {
        const long unit = ansi::foreignCharacterAt(text, at);
        if (unit < 0) continue;
        wide += plainToWide(text.data() + plain, static_cast<int>(at - plain));
        wide += static_cast<wchar_t>(unit);
        // A foreign character spans four bytes, so the next plain run begins after all four.
        plain = at + 4;
        at += 2;  // and the loop steps over the second pair
    }
    return wide + plainToWide(text.data() + plain, static_cast<int>(text.size() - plain));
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
    // The code page sets `defaulted` when some unit had no 936 form and the default character took
    // its place.
    if (lossless) *lossless = defaulted == FALSE;
    return narrow;
}

std::string fromWide(const wchar_t* text, bool* lossless) {
    return fromWide(std::wstring(text ? text : L""), lossless);
}

std::string fromWideKeepingAll(const std::wstring& text) {
    bool lossless = true;
    std::string narrow = fromWide(text, &lossless);
    if (lossless) return narrow;
    narrow.clear();
    for (const wchar_t unit : text) {
        char bytes[2];
        BOOL defaulted = FALSE;
        // One unit at a time, so that a unit 936 lacks is replaced on its own while the rest keep
        // their bytes; a 936 character takes at most two bytes.
        const int size = WideCharToMultiByte(kTextCodePage, 0, &unit, 1, bytes, 2, nullptr, &defaulted);
        if (size > 0 && !defaulted)
            narrow.append(bytes, static_cast<std::size_t>(size));
        else
            narrow += ansi::foreignCharacter(unit);
    }
    return narrow;
}

}  // namespace win32
}  // namespace platform
