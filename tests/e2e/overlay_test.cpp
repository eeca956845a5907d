// The game overlay on the real program: only the red song names stay on
// screen, the rest is a hole, armed keys keep playing and Esc restarts.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/driver.h"
#include "tests/e2e/songs.h"
#include "tests/e2e/sound.h"

namespace {


// A 24-bit bottom-up BMP as the screenshot watcher writes it.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<unsigned char> bits;
    COLORREF at(int x, int y) const {
        const int stride = (width * 3 + 3) & ~3;
        const unsigned char* p = &bits[static_cast<std::size_t>((height - 1 - y) * stride + x * 3)];
        return RGB(p[2], p[1], p[0]);
    }
};

Bitmap load(const std::string& path) {
    Bitmap bitmap;
    const std::string bytes = e2e::readFile(path);
    if (bytes.size() < 54) return bitmap;
    const auto* file = reinterpret_cast<const BITMAPFILEHEADER*>(bytes.data());
    const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(bytes.data() + sizeof(BITMAPFILEHEADER));
    bitmap.width = info->biWidth;
    bitmap.height = info->biHeight;
    bitmap.bits.assign(bytes.begin() + file->bfOffBits, bytes.end());
    return bitmap;
}

bool isRed(COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100; }
bool isMagenta(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) > 200; }

TEST(GameOverlay, LeavesOnlyTheRedSongNamesAndKeepsTheKeys) {
    const std::string folder = e2e::freshFolder("overlay");
    // Songs in rows 1 (F5) and 3 (F7) only.
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + "row1.mp3", "",
                                                              e2e::songsFolder() + "row2.mp3"}));
    e2e::Player player(folder);
    player.click(platform::button(17));
    ASSERT_TRUE(e2e::waitUntil([&] { return !(GetWindowLongA(player.window(), GWL_STYLE) & WS_CAPTION); }));
    Sleep(800);

    RECT area{};
    GetWindowRect(player.window(), &area);
    EXPECT_EQ(area.left, -120);
    EXPECT_EQ(area.top, 20);
    EXPECT_EQ(area.right - area.left, 349);
    EXPECT_EQ(area.bottom - area.top, 604);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(player.window(), region), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(region, 100 + 20, 200 + 16));  // where the game button stood: a hole
    EXPECT_FALSE(PtInRegion(region, 240, 300));
    DeleteObject(region);

    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const Bitmap shot = load(e2e::screenshot("overlay", screen));
    ASSERT_GT(shot.width, 0);
    int red = 0, magenta = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const COLORREF c = shot.at(x, y);
            if (isMagenta(c)) ++magenta;
            if (isRed(c)) {
                ++red;
                // Red only on the lines of songs 1 and 3, right of the label's left edge.
                const int line = (y - 20) / 20 + 1;
                EXPECT_TRUE(line == 1 || line == 3) << x << "," << y;
                EXPECT_GE(x, -120 + 176) << x << "," << y;
            }
        }
    EXPECT_GT(red, 30);
    EXPECT_EQ(magenta, 0);
    // What was the window's face elsewhere now shows the desktop behind it.
    EXPECT_EQ(shot.at(150, 400), shot.at(900, 700));

    // A click on a hole goes to what lies behind.
    EXPECT_NE(GetAncestor(WindowFromPoint(POINT{150, 400}), GA_ROOT), player.window());

    e2e::SoundCapture capture;
    e2e::pressKey(VK_F5);
    Sleep(1800);
    EXPECT_NEAR(capture.heard(300), 1000, 150) << e2e::describe(capture.runs());

    e2e::pressKey(VK_ESCAPE);
    ASSERT_TRUE(player.waitForExit(5000));
    HWND restarted = nullptr;
    ASSERT_TRUE(
        e2e::waitUntil([&] { return (restarted = e2e::otherPlayerWindow(player.processId())) != nullptr; }, 20000));
    EXPECT_TRUE(GetWindowLongA(restarted, GWL_STYLE) & WS_CAPTION);  // the normal window again
    e2e::endProcessOf(restarted);
}

}  // namespace
