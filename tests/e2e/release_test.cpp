// What the release says it is: the exe's version resource, read as Explorer's
// Properties > Details reads it, in its Chinese (PRC, code page 936) block.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/e2e/driver.h"

namespace {

// Uses the ANSI code page. The first call returns the length in wide characters, terminating zero
// included, so the buffer fits exactly and the zero is then popped; empty text gives length 1 and
// an empty result.
std::wstring wide(const std::string& text) {
    std::wstring out(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &out[0], static_cast<int>(out.size()));
    out.pop_back();  // the terminating zero
    return out;
}

TEST(Release, TheExeSaysWhatItIsAndWhichVersion) {
    const std::wstring exe = wide(e2e::ownDirectory() + "player.exe");
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), nullptr);
    ASSERT_GT(size, 0u) << "no version resource";
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));
    // Returns a pointer into `info`, valid only while `info` lives, and sets the length the value
    // has; null when the path is not in the resource.
    const auto query = [&](const std::wstring& path, UINT* length) {
        void* value = nullptr;
        *length = 0;
        return VerQueryValueW(info.data(), path.c_str(), &value, length) ? value : nullptr;
    };
    UINT length = 0;
    // Translation holds pairs of WORDs (language, code page), and its length is in bytes, so 4
    // means at least one pair.
    const auto* translation = static_cast<const WORD*>(query(L"\\VarFileInfo\\Translation", &length));
    ASSERT_TRUE(translation != nullptr && length >= 4);
    EXPECT_EQ(translation[0], 0x0804);  // Chinese (PRC)
    EXPECT_EQ(translation[1], 936);
    const auto text = [&](const wchar_t* name) {
        UINT characters = 0;
        // The block is named by language and code page in hex: 0804, and 03a8, which is 936. The
        // value is read up to its terminating zero, so `characters` goes unused.
        const auto* value = static_cast<const wchar_t*>(query(std::wstring(L"\\StringFileInfo\\080403a8\\") + name, &characters));
        return value ? std::wstring(value) : std::wstring(L"(none)");
    };
    const std::wstring jukebox = L"\x70ed\x952e\x70b9\x6b4c\x673a";  // 热键点歌机
    // Joining L"" to the macro makes its narrow literal wide.
    const std::wstring version = L"" JUKEBOX_VERSION;  // the top CMakeLists.txt's
    EXPECT_EQ(text(L"FileDescription"), jukebox);
    EXPECT_EQ(text(L"ProductName"), jukebox);
    EXPECT_EQ(text(L"FileVersion"), version);
    EXPECT_EQ(text(L"ProductVersion"), version);
    EXPECT_NE(text(L"LegalCopyright").find(L"\x00a9 2026"), std::wstring::npos) << "no copyright";
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(query(L"\\", &length));
    ASSERT_TRUE(fixed != nullptr && fixed->dwSignature == 0xFEEF04BD);
    // Major, minor and patch come from the high and low words of the MS part and the high word of
    // the LS part; the fourth part is not checked. E.g. 0x00010002 with 0x00030000 gives "1.2.3".
    const std::wstring numbers = std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
                                 std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
                                 std::to_wstring(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(numbers, version);
    // Only the top half of the product version is compared.
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
}

}  // namespace
