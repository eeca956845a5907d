#pragma once
// The program's texts are code page 936 bytes on every system; Windows' wide
// ("W") functions take UTF-16. Every text that crosses into Windows converts
// here, with 936 named, never the system's ANSI code page, so that a Windows
// set to another language shows the same Chinese.
#include <string>

namespace platform {
namespace win32 {

constexpr unsigned kTextCodePage = 936;

// 936 bytes as UTF-16; a byte 936 does not map becomes U+FFFD, a foreign
// character (platform/ansi_text.h) the character it stands for.
std::wstring toWide(const std::string& text);
// UTF-16 as 936 bytes; '?' for what 936 cannot hold, and `lossless` (when
// given) says whether everything was kept.
std::string fromWide(const std::wstring& text, bool* lossless = nullptr);
std::string fromWide(const wchar_t* text, bool* lossless = nullptr);
// UTF-16 as 936 bytes, with each unit 936 cannot hold as a foreign character:
// for texts the program shows again or checks before it stores them.
std::string fromWideKeepingAll(const std::wstring& text);

}  // namespace win32
}  // namespace platform
