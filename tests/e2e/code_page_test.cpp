// The program on a Windows set to any language: run.sh runs this suite under
// the Chinese locale (code page 936) with the rest, and again with
// JUKEBOX_WINE_LANG=zh_TW.UTF-8 (950) and en_US.UTF-8 (1252). Everything is
// read through the wide ("W") functions, which no code page stands between.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "model/controls.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/songs.h"
#include "tests/e2e/sound.h"
#include "tests/e2e/test_folder.h"

namespace {

using e2e::cp936;
using platform::button;
using platform::editBox;

// Converts UTF-8 to UTF-16 in one call: UTF-8 never needs more UTF-16 units than it has bytes, so
// utf8.size() units are room enough, and the resize trims to the count the conversion reports,
// e.g. "甲包" is 6 bytes and ends as 2 units.
std::wstring wide(const std::string& utf8) {
    std::wstring text(utf8.size(), L'\0');
    text.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &text[0], static_cast<int>(text.size()))));
    return text;
}

// Each UTF-16 unit becomes at most 3 UTF-8 bytes (a surrogate pair, 2 units, becomes 4), so
// size()*3 bytes are room enough before the resize trims to the count written.
std::string utf8(const std::wstring& text) {
    std::string bytes(text.size() * 3, '\0');
    bytes.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                              &bytes[0], static_cast<int>(bytes.size()), nullptr, nullptr)));
    return bytes;
}

// Reads through the wide messages, so no code page can turn characters into question marks; the
// extra unit holds the terminator WM_GETTEXT writes, and the resize keeps only the characters it
// reports copying.
std::wstring wideText(HWND window) {
    std::wstring text(static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]))));
    return text;
}

// The copy through c_str() cuts the string at the first terminator, dropping the spare unit
// reserved for it.
std::wstring listItem(HWND list, int index) {
    std::wstring text(static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
    SendMessageW(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    return text.c_str();
}

// A picture: 24-bit pixels, row after row from the top.
struct Picture {
    int width = 0, height = 0;
    // Row-major from the top: the pixel at column x, row y stands at index y*width + x, as at()
    // reads it; callers keep x and y inside the picture.
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Reads a 24-bit bitmap file as the run script writes screenshots; anything shorter than the two
// headers (14 + 40 = 54 bytes) yields an empty picture, and so does a missing file, which readFile
// returns as an empty string.
Picture fromBitmapFile(const std::string& bitmap) {
    Picture picture;
    if (bitmap.size() < 54) return picture;
    const auto* file = reinterpret_cast<const BITMAPFILEHEADER*>(bitmap.data());
    const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(bitmap.data() + sizeof(BITMAPFILEHEADER));
    picture.width = info->biWidth;
    picture.height = info->biHeight;
    // Each file row is padded to a multiple of 4 bytes: a width of 5 gives 15 bytes of pixels and
    // a stride of (15 + 3) & ~3 = 16.
    const std::size_t stride = (static_cast<std::size_t>(picture.width) * 3 + 3) & ~std::size_t{3};
    for (int y = 0; y < picture.height; ++y)  // bottom-up
        for (int x = 0; x < picture.width; ++x) {
            // File row height-1-y holds picture row y, so the picture comes out top-down like
            // every other Picture here.
            const auto* p = reinterpret_cast<const unsigned char*>(bitmap.data()) + file->bfOffBits +
                            static_cast<std::size_t>(picture.height - 1 - y) * stride + static_cast<std::size_t>(x) * 3;
            // The file stores each pixel as blue, green, red; RGB() puts the channels back in
            // order.
            picture.pixels.push_back(RGB(p[2], p[1], p[0]));
        }
    return picture;
}

// `text` as the system draws a menu item's: in the menu font and colours.
Picture menuText(const std::wstring& text) {
    Picture picture;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    // Takes the font the system draws menus with, so the rendered text can match the screenshot
    // pixel for pixel.
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ before = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    // A negative height makes the section top-down, so pixel i lies in row i / width, matching
    // Picture's order without flipping.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel, rows need no padding, which lets the loop below find pixel i at byte
    // i*4.
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const RECT whole{0, 0, size.cx, size.cy};
    FillRect(dc, &whole, GetSysColorBrush(COLOR_MENU));
    // The menu colour filled underneath and a transparent text background reproduce the menu's own
    // background around each glyph.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
    TextOutW(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
    // GDI may batch drawing; the flush makes sure the text is in the section's memory before its
    // bytes are read.
    GdiFlush();
    picture.width = size.cx;
    picture.height = size.cy;
    for (int i = 0; i < size.cx * size.cy; ++i) {
        const auto* p = static_cast<const unsigned char*>(bits) + static_cast<std::size_t>(i) * 4;
        picture.pixels.push_back(RGB(p[2], p[1], p[0]));
    }
    // The earlier bitmap and font are selected back before the created objects are deleted, so
    // none is deleted while still selected into the DC.
    SelectObject(dc, oldBitmap);
    SelectObject(dc, before);
    DeleteObject(bitmap);
    DeleteObject(font);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return picture;
}

// Whether `part` stands somewhere in `whole`, pixel for pixel.
bool standsIn(const Picture& part, const Picture& whole) {
    // An empty part, such as text with no extent, counts as not found rather than found
    // everywhere.
    if (part.width == 0 || part.height == 0) return false;
    // Tries every placement that fits wholly inside: a 3x2 part in a 10x5 picture is tried at tops
    // 0..3 and lefts 0..7, and each comparison stops at the first differing pixel.
    for (int top = 0; top + part.height <= whole.height; ++top)
        for (int left = 0; left + part.width <= whole.width; ++left) {
            bool same = true;
            for (int y = 0; y < part.height && same; ++y)
                for (int x = 0; x < part.width && same; ++x) same = part.at(x, y) == whole.at(left + x, top + y);
            if (same) return true;
        }
    return false;
}

// The text of the message box the player shows, once it is there.
std::wstring messageBoxText(DWORD processId) {
    HWND box = nullptr;
    // Waits for a dialog-class window of the player's process; unlike e2e::messageBoxText, which
    // reads ANSI text, this reads the box's static control through the wide message.
    if (!e2e::waitUntil([&] { return (box = e2e::findWindowOf(processId, "#32770")) != nullptr; })) return {};
    return wideText(GetDlgItem(box, 0xFFFF));
}

class AnyLanguage : public ::testing::Test {
protected:
    // Prints the active ANSI code page so each run's log shows which locale it ran under.
    void SetUp() override { std::printf("system code page %u\n", GetACP()); }
};

TEST_F(AnyLanguage, TheFormTheTitleTheWindowMenuAndAMessageBoxReadAsChinese) {
    ASSERT_TRUE(RegisterHotKey(nullptr, 0x7002, 0, VK_F5));  // this program holds F5: the title tells
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + "row1.mp3"}));
    e2e::Player player(folder);
    // The hotkey is held only across the player's start, so the player finds F5 taken and its
    // title is expected to name it.
    UnregisterHotKey(nullptr, 0x7002);
    // Every string is read wide and compared as UTF-8, so the same expectations hold under 936,
    // 950 and 1252.
    EXPECT_EQ(utf8(wideText(player.window())), "这些热键无法使用（已被其他程序或另一行占用）：F5");
    EXPECT_EQ(utf8(wideText(player.control(model::kStartButton))), "修改快捷键");
    EXPECT_EQ(utf8(wideText(player.control(model::kSaveButton))), "保存");
    EXPECT_EQ(utf8(wideText(player.control(model::kGameButton))), "游戏");
    EXPECT_EQ(utf8(wideText(player.control(model::kLoadButton))), "读取预设");
    EXPECT_EQ(utf8(wideText(player.control(platform::label(1)))), "快捷键1");
    EXPECT_EQ(utf8(wideText(player.control(model::kPackNameLabel))), "音乐包名");

    // Menus are the program's own: another program sees them only on the screen.
    ASSERT_TRUE(e2e::openWindowMenu());
    // Popup menus have the "#32768" class; the first one found is the window menu openWindowMenu
    // has just opened.
    RECT menu{};
    GetWindowRect(FindWindowExW(nullptr, nullptr, L"#32768", nullptr), &menu);
    // The screenshot must be taken while the menu is still up; only once it is saved is the menu
    // dismissed and its closing awaited.
    const Picture shown = fromBitmapFile(e2e::readFile(e2e::screenshot("any-language-menu", menu)));
    e2e::pressKey(VK_ESCAPE);
    e2e::waitUntil([] { return e2e::openMenus() == 0; });
    // Each item is rendered here in the menu font and colours and searched for pixel for pixel, so
    // a wrong character or font in the menu fails the check.
    for (const char* item : {"输出设备", "语音输出", "悬浮层显示按键"})
        EXPECT_TRUE(standsIn(menuText(wide(item)), shown)) << item;

    player.click(model::kSaveButton);  // no pack name
    EXPECT_EQ(utf8(messageBoxText(player.processId())), "名称不能为空");
    // The box's own window text is its caption, checked apart from the message.
    EXPECT_EQ(utf8(wideText(e2e::findWindowOf(player.processId(), "#32770"))), "信息：");
    // The box is closed so the player is not left modal for the rest of the test.
    e2e::closeMessageBox(player.processId());
}

// 摇滚 written by a Chinese system; 甲包 saved here.
TEST_F(AnyLanguage, APackFromA936SystemLoadsAndOneSavedHereIsWhatA936SystemSaves) {
    const std::string folder = e2e::testFolder();
    // The pack file is written as GBK bytes, as a Chinese system would save it, whatever this
    // run's code page.
    const std::string rock = cp936("[摇滚]\r\n快捷键1=112\r\n路径1=D:\\歌\\夜曲.mp3\r\n");
    e2e::writeFile(folder + "pz.ini", rock);
    e2e::Player player(folder);
    // Both the list entry and the combo's shown text must decode the GBK name back to the same
    // characters.
    EXPECT_EQ(utf8(listItem(player.control(model::kPackList), 0)), "摇滚");
    EXPECT_EQ(utf8(wideText(player.control(model::kPackList))), "摇滚");
    EXPECT_EQ(utf8(wideText(player.control(editBox(1)))), "112");
    // Edit box 26 is expected to show only the file name part of path 1.
    EXPECT_EQ(utf8(wideText(player.control(editBox(26)))), "夜曲.mp3");

    const std::wstring name = wide("甲包");
    SendMessageW(player.control(model::kPackNameBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    player.click(model::kSaveButton);
    // The expected file is the old bytes untouched, then the new section in GBK: key 1 and path 1
    // carry over from the loaded pack, and keys and paths 2 to 13 are written empty, all keys
    // before all paths.
    std::string saved = rock + cp936("\r\n[甲包]\r\n快捷键1=112\r\n");
    for (int k = 2; k <= 13; ++k) saved += cp936("快捷键") + std::to_string(k) + "=\r\n";
    saved += cp936("路径1=D:\\歌\\夜曲.mp3\r\n");
    for (int k = 2; k <= 13; ++k) saved += cp936("路径") + std::to_string(k) + "=\r\n";
    // Polls until the file matches byte for byte and prints what is there if it never does.
    EXPECT_TRUE(e2e::waitUntil([&] { return e2e::readFile(folder + "pz.ini") == saved; }))
        << e2e::readFile(folder + "pz.ini");
    EXPECT_EQ(utf8(listItem(player.control(model::kPackList), 1)), "甲包");

    // Korean typed as the pack's name: refused, never stored as question marks.
    const std::wstring korean = wide("아이유");
    SendMessageW(player.control(model::kPackNameBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(korean.c_str()));
    player.click(model::kSaveButton);
    EXPECT_EQ(utf8(messageBoxText(player.processId())),
              "音乐包没有保存：名称里有 GBK 编码之外的字符（例如韩文或表情符号），pz.ini 存不下。请改用中文或英文名称。");
    e2e::closeMessageBox(player.processId());
    // The file must be byte-identical after the refusal: nothing of the Korean name reaches it.
    EXPECT_EQ(e2e::readFile(folder + "pz.ini"), saved);
}

// The folder and the song named 아이유: kept by its short (8.3) path, shown by its name.
TEST_F(AnyLanguage, ASongInAKoreanFolderPlaysAndShowsItsNameInTheBoxAndTheOverlay) {
    const std::string folder = e2e::testFolder();
    const std::wstring songFolder = wide(folder + "아이유\\");
    // (The test folders are cleared through the ANSI functions, which cannot name it.)
    ASSERT_TRUE(CreateDirectoryW(songFolder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    const std::wstring song = songFolder + wide("아이유.mp3");
    // The copy goes through the wide functions too, since the target path has no ANSI form here.
    ASSERT_TRUE(CopyFileW(wide(e2e::songsFolder() + "row1.mp3").c_str(), song.c_str(), FALSE));
    e2e::writeFile(folder + "pz.ini", cp936("[P]\r\n快捷键1=116\r\n"));  // F5
    e2e::Player player(folder);
    // The wide overload of chooseFile hands the Korean path to the dialog without any code page
    // conversion.
    player.chooseFile(button(1), song);
    EXPECT_TRUE(e2e::waitUntil([&] { return wideText(player.control(editBox(26))) == wide("아이유.mp3"); }))
        << utf8(wideText(player.control(editBox(26))));
    // No dialog of the player's process may be open once the name shows.
    EXPECT_EQ(e2e::findWindowOf(player.processId(), "#32770"), nullptr);  // no message

    const std::wstring name = wide("P");
    SendMessageW(player.control(model::kPackNameBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    player.click(model::kSaveButton);
    std::string saved;
    // The section's last line, path 13, appearing marks the save as complete.
    ASSERT_TRUE(e2e::waitUntil([&] { return (saved = e2e::readFile(folder + "pz.ini")).find(cp936("路径13=")) != std::string::npos; }));
    const std::size_t path = saved.find(cp936("路径1="));
    // In GBK each of the two Chinese characters takes 2 bytes, so "路径1=" is 4 + 2 = 6 bytes; the
    // value runs from there to the next carriage return.
    const std::string stored = saved.substr(path + 6, saved.find('\r', path) - path - 6);
    std::printf("stored as %s\n", stored.c_str());
    // With a signed char, any byte of 0x80 or above reads as negative and fails c > 0, as does a
    // zero byte.
    for (const char c : stored) EXPECT_TRUE(c > 0 && c < 0x7F) << "plain ASCII, as older versions read it";

    // The game button switches to the overlay, which waitForOverlay recognises by the main window
    // losing its caption; its song label must carry the Korean name too.
    player.click(model::kGameButton);
    ASSERT_TRUE(player.waitForOverlay());
    EXPECT_EQ(wideText(player.control(platform::songLabel(1))), wide("아이유.mp3"));
    e2e::SoundCapture capture;
    // F5, the key bound in pz.ini, must play the song that was stored by its short path.
    e2e::pressKey(VK_F5);
    EXPECT_TRUE(capture.waitUntilHeard(300, 500)) << e2e::describe(capture.runs());
}

// The pixels of the picture from row `top` down, as bytes.
std::string pixelsBelow(const Picture& picture, int top) {
    // Flattens rows from `top` to the bottom into R, G, B bytes per pixel, so two screenshots can
    // be compared byte by byte.
    std::string bytes;
    for (int y = top; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const COLORREF c = picture.at(x, y);
            bytes += {static_cast<char>(GetRValue(c)), static_cast<char>(GetGValue(c)), static_cast<char>(GetBValue(c))};
        }
    return bytes;
}

// The client area as a Chinese system shows it, kept by the run under code page
// 936 (scripts/test.sh runs it first) for the runs under the other ones.
TEST_F(AnyLanguage, TheFormShowsTheSameGlyphsAsOnA936System) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", cp936("[摇滚]\r\n快捷键1=112\r\n路径1=D:\\歌\\夜曲.mp3\r\n"
                                            "路径2=D:\\一首名字很长的歌（Live）.mp3\r\n"));
    e2e::Player player(folder);
    e2e::bringDesktopToFront();  // no caret, no focus
    // The pause gives the form time to repaint after losing focus before the screenshot.
    Sleep(500);
    RECT area{};
    // The window rectangle includes frame and title bar; client.y - area.top is how many
    // screenshot rows they take, so pixelsBelow keeps only the client area.
    GetWindowRect(player.window(), &area);
    POINT client{0, 0};
    ClientToScreen(player.window(), &client);
    const Picture shot = fromBitmapFile(e2e::readFile(player.saveScreenshot("any-language-form")));
    ASSERT_GT(shot.height, 400);
    const std::string joined = pixelsBelow(shot, client.y - area.top);
    const std::string kept = e2e::ownDirectory() + "e2e-work\\form-936.pixels";
    // Under 936 this run's pixels become the reference and the test ends there; any other code
    // page compares against them.
    if (GetACP() == 936) {
        e2e::writeFile(kept, joined);
        return;
    }
    const std::string chinese = e2e::readFile(kept);
    ASSERT_FALSE(chinese.empty()) << "the run under code page 936 keeps the picture to compare with";
    const std::size_t common = std::min(chinese.size(), joined.size());  // a taller title bar leaves fewer rows
    int differing = 0;
    // Counts differing bytes over the shared length; a single one fails the test.
    for (std::size_t at = 0; at < common; ++at) differing += chinese[at] != joined[at];
    EXPECT_EQ(differing, 0) << "of " << common << " bytes";
}

}  // namespace
