// The game overlay on the real program: only the red song names stay on
// screen, the rest is a hole, armed keys keep playing and Esc restarts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "tests/e2e/driver.h"
#include "tests/e2e/other_window.h"
#include "tests/e2e/screen_reader.h"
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

Bitmap wholeScreen(const std::string& name) {
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return load(e2e::screenshot(name, screen));
}

// Calls `each(x, y, colour)` for every pixel of the picture.
template <typename Each>
void eachPixel(const Bitmap& picture, Each each) {
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) each(x, y, picture.at(x, y));
}

bool isRed(COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100; }
bool isGreen(COLORREF c) { return GetGValue(c) > 150 && GetRValue(c) < 100 && GetBValue(c) < 100; }
bool isYellow(COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) > 150 && GetBValue(c) < 100; }
bool isMagenta(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) > 200; }

// Red and green pixels of each 20-pixel line of the overlay on the screen
// (line 1 at the top, 13 at the bottom), yellow ones of the line above them,
// and magenta ones anywhere.
struct Inks {
    int red[14] = {}, green[14] = {}, yellowAbove = 0, magenta = 0;
};
Inks inksOnScreen(const std::string& name) {
    const Bitmap shot = wholeScreen(name);
    Inks inks;
    eachPixel(shot, [&](int x, int y, COLORREF c) {
        const int line = y >= 20 && y < 280 && x < 229 ? (y - 20) / 20 + 1 : 0;
        if (isMagenta(c)) ++inks.magenta;
        if (isRed(c)) ++inks.red[line];
        if (isGreen(c)) ++inks.green[line];
        if (isYellow(c) && y < 20 && x < 229) ++inks.yellowAbove;
    });
    return inks;
}

// A plain window in the test program that holds the focus, as a game would.
class Game {
public:
    Game() : window_("JukeboxTestGame", "game", &Game::procedure, nullptr, RECT{500, 100, 980, 500}) {
        window_.takeFocus();
    }
    HWND window() const { return window_.window(); }
    // Makes another top-most window of its own over the area.
    HWND coverWithTopMost(const RECT& area) {
        return addWindow(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, area);
    }
    // Makes another shown window of its own, of these extended styles, without activating it.
    HWND addWindow(DWORD extendedStyle, const RECT& area) {
        NewWindow made{extendedStyle, area, nullptr};
        SendMessageA(window(), WM_APP, reinterpret_cast<WPARAM>(&made), 0);
        return made.window;
    }
    // From now on the game minimises itself when it loses the focus, as a
    // full-screen game does.
    void minimiseWhenLeft() { SetWindowLongPtrA(window(), GWLP_USERDATA, kMinimiseWhenLeft); }
    // From now on it takes a second to come back from minimised, as a
    // full-screen game that sets its display mode again.
    void slowToComeBack() {
        SetWindowLongPtrA(window(), GWLP_USERDATA, GetWindowLongPtrA(window(), GWLP_USERDATA) | kSlowToComeBack);
    }

private:
    static constexpr LONG_PTR kMinimiseWhenLeft = 1, kSlowToComeBack = 2;  // its user data
    struct NewWindow {
        DWORD extendedStyle;
        RECT area;
        HWND window;
    };
    static bool procedure(void*, HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (message == WM_APP) {
            NewWindow& made = *reinterpret_cast<NewWindow*>(wParam);
            const RECT& area = made.area;
            made.window = CreateWindowExA(made.extendedStyle, "STATIC", "", WS_POPUP, area.left, area.top,
                                          area.right - area.left, area.bottom - area.top, nullptr, nullptr, nullptr,
                                          nullptr);
            SetWindowPos(made.window, (made.extendedStyle & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            result = 0;
            return true;
        }
        const LONG_PTR traits = GetWindowLongPtrA(window, GWLP_USERDATA);
        if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE && (traits & kMinimiseWhenLeft))
            PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        if (message == WM_SIZE && wParam == SIZE_RESTORED && (traits & kSlowToComeBack)) Sleep(1000);
        return false;
    }

    e2e::OtherWindow window_;
};

TEST(GameOverlay, LeavesOnlyTheRedSongNamesAndKeepsTheKeys) {
    const std::string folder = e2e::freshFolder("overlay");
    // Songs in rows 1 (F5) and 3 (F7) only.
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + "row1.mp3", "",
                                                              e2e::songsFolder() + "row2.mp3"}));
    e2e::Player player(folder);
    player.click(platform::button(17));
    ASSERT_TRUE(player.waitForOverlay());
    Sleep(800);

    RECT area{};
    GetWindowRect(player.window(), &area);
    EXPECT_EQ(area.left, -120);
    EXPECT_EQ(area.top, 0);  // a line for a pack's name, then the names from 20 down
    EXPECT_EQ(area.right - area.left, 349);
    EXPECT_EQ(area.bottom - area.top, 604);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(player.window(), region), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(region, 100 + 20, 200 + 16));  // where the game button stood: a hole
    EXPECT_FALSE(PtInRegion(region, 240, 300));
    DeleteObject(region);

    const Bitmap shot = wholeScreen("overlay");
    ASSERT_GT(shot.width, 0);
    int red = 0, magenta = 0;
    eachPixel(shot, [&](int x, int y, COLORREF c) {
        if (isMagenta(c)) ++magenta;
        if (!isRed(c)) return;
        ++red;
        // Red only on the lines of songs 1 and 3, right of the label's left edge.
        const int line = (y - 20) / 20 + 1;
        EXPECT_TRUE(line == 1 || line == 3) << x << "," << y;
        EXPECT_GE(x, -120 + 176) << x << "," << y;
    });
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
    const HWND restarted = e2e::restartedPlayerWindow(player.processId());
    ASSERT_TRUE(restarted != nullptr);
    EXPECT_TRUE(GetWindowLongA(restarted, GWL_STYLE) & WS_CAPTION);  // the normal window again
    e2e::endProcessOf(restarted);
}

// Rows 1 to 3 on F5 to F7: the 8-second 440 Hz song, none, the 3-second 1000 Hz song.
std::unique_ptr<e2e::Player> startOverlayPlayer(const std::string& name) {
    const std::string folder = e2e::freshFolder(name);
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + "tone8s.mp3", "",
                                                              e2e::songsFolder() + "long3s.mp3"}));
    return std::make_unique<e2e::Player>(folder);
}

// The screen at 120 DPI (125 %), as on many laptops, for the programs started
// meanwhile (the test screen is too small for 150 %); back at 96 at the end.
class HighDpi {
public:
    HighDpi() { set(120); }
    ~HighDpi() { set(96); }

private:
    static void set(DWORD dpi) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return;
        RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
        RegCloseKey(key);
    }
};

// The program scales itself by the screen's DPI: the form keeps its
// proportions, and the overlay's names stay crisp, with no magenta and no
// pink blend of the red into it.
// The names as the overlay shows them, at 96 DPI, against a picture of the
// same pack's overlay kept from the version that made its shape from a
// capture of the screen: every pixel of the area is the same.
TEST(GameOverlay, ShowsTheNamesPixelForPixelAsTheFirstVersionDid) {
    const std::string folder = e2e::freshFolder("overlay-picture");
    std::vector<std::string> songs;
    for (const char* name : {"夜曲.mp3", "Brave Heart 2.mp3", "", "一首名字很长很长很长很长很长的歌.mp3", "ABC abc 123.mp3",
                             "晴天（Live）.mp3", "g.mp3", "稻香.mp3", "", "Mojito - 周杰伦.mp3", "兰亭序.mp3",
                             "W.mp3", "最后一行.mp3"})
        songs.push_back(*name ? "C:\\music\\" + e2e::cp936(name) : "");
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", songs));
    e2e::Player player(folder);
    player.click(platform::button(17));
    ASSERT_TRUE(player.waitForOverlay());
    Sleep(800);

    const Bitmap shot = load(e2e::screenshot("overlay-picture", RECT{0, 0, 240, 300}));
    const Bitmap kept = load(e2e::ownDirectory() + "fixtures\\overlay-96dpi.bmp");
    ASSERT_EQ(kept.width, 240);
    ASSERT_EQ(kept.height, 300);
    ASSERT_EQ(shot.width, kept.width);
    ASSERT_EQ(shot.height, kept.height);
    int differing = 0;
    eachPixel(shot, [&](int x, int y, COLORREF c) {
        if (c != kept.at(x, y) && differing++ < 5) ADD_FAILURE() << "pixel " << x << "," << y;
    });
    EXPECT_EQ(differing, 0);
}

TEST(GameOverlay, AtHighDpiTheFormScalesInProportionAndTheNamesStayCrisp) {
    HighDpi highDpi;
    auto player = startOverlayPlayer("overlay-high-dpi");
    RECT window{};
    GetWindowRect(player->window(), &window);
    EXPECT_NEAR(window.right - window.left, 349 * 5 / 4, 2);
    EXPECT_NEAR(window.bottom - window.top, 604 * 5 / 4, 2);
    struct Place {
        platform::ControlId id;
        int left, top, width, height;
    } places[] = {
        {platform::button(17), 16, 496, 40, 32},  {platform::button(14), 199, 496, 96, 32},
        {platform::editBox(27), 80, 448, 96, 32}, {platform::label(15), 144, 8, 112, 24},
    };
    for (const Place& p : places) {
        const RECT area = player->clientRect(p.id);
        EXPECT_NEAR(area.left, p.left * 5 / 4, 2) << p.id.number;
        EXPECT_NEAR(area.top, p.top * 5 / 4, 2) << p.id.number;
        EXPECT_NEAR(area.right - area.left, p.width * 5 / 4, 2) << p.id.number;
        EXPECT_NEAR(area.bottom - area.top, p.height * 5 / 4, 2) << p.id.number;
    }
    player->click(platform::button(17));
    ASSERT_TRUE(player->waitForOverlay());
    Sleep(800);
    const Bitmap shot = wholeScreen("overlay-high-dpi");
    ASSERT_GT(shot.width, 0);
    int red = 0, pinkOrMagenta = 0;
    eachPixel(shot, [&](int, int, COLORREF c) {
        red += isRed(c);
        pinkOrMagenta += GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) >= 100;
    });
    EXPECT_GT(red, 100);
    EXPECT_EQ(pinkOrMagenta, 0);
    e2e::pressKey(VK_ESCAPE);
    ASSERT_TRUE(player->waitForExit(5000));
    const HWND restarted = e2e::restartedPlayerWindow(player->processId());
    if (restarted) e2e::endProcessOf(restarted);
}

TEST(OverlayInAGame, NeverTakesTheFocusAndComesBackAboveATopMostWindow) {
    auto player = startOverlayPlayer("overlay-in-a-game");
    Game game;
    // The user clicks 游戏, which brings our window up; then the game has the focus again.
    player->click(platform::button(17));
    ASSERT_TRUE(player->waitForOverlay());
    EXPECT_TRUE(e2e::waitUntil([&] { return GetForegroundWindow() == game.window(); }, 2000))
        << GetForegroundWindow() << " " << player->window() << " " << game.window();
    // No taskbar button and no Alt+Tab entry, whose click would activate it.
    EXPECT_TRUE(e2e::waitUntil([&] { return (GetWindowLongA(player->window(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0; },
                               2000));
    Sleep(500);
    // A real click on a pixel of the first song name leaves the focus with the game.
    POINT onName{-1, -1};
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(GetWindowRgn(player->window(), region), COMPLEXREGION);
    RECT area{};
    GetWindowRect(player->window(), &area);
    for (int y = 20; y < 40 && onName.x < 0; ++y)
        for (int x = 176; x < 344 && onName.x < 0; ++x)
            if (PtInRegion(region, x, y) && area.left + x > 0) onName = {area.left + x, area.top + y};
    DeleteObject(region);
    ASSERT_GE(onName.x, 0);
    ASSERT_EQ(GetAncestor(WindowFromPoint(onName), GA_ROOT), player->window());
    player->clickAt(onName.x, onName.y, false);
    Sleep(500);
    EXPECT_EQ(GetForegroundWindow(), game.window());

    // The game makes itself top-most over the names, twice, a second apart.
    for (int round = 0; round < 2; ++round) {
        HWND cover = game.coverWithTopMost(RECT{0, 0, 400, 400});
        ASSERT_NE(cover, nullptr);
        const DWORD covered = GetTickCount();
        EXPECT_TRUE(e2e::waitUntil([&] { return inksOnScreen("overlay-above").red[1] > 10; }, 1000))
            << "round " << round;
        std::printf("the names came back above the top-most window after %lu ms\n", GetTickCount() - covered);
        EXPECT_EQ(GetForegroundWindow(), game.window());
        Sleep(1000);
    }
    e2e::pressKey(VK_ESCAPE);  // Esc still restarts
    ASSERT_TRUE(player->waitForExit(5000));
    const HWND restarted = e2e::restartedPlayerWindow(player->processId());
    ASSERT_TRUE(restarted != nullptr);
    e2e::endProcessOf(restarted);
}

// The click on 游戏 never shows the window's magenta face with the form's
// controls on it, not even while the game the focus goes back to takes a
// second to come back from minimised: the screen, read every few
// milliseconds, goes from the normal window to the names alone.
TEST(OverlayInAGame, TheScreenNeverShowsTheMagentaFaceOnTheWayIn) {
    auto player = startOverlayPlayer("overlay-entry");
    Game game;
    game.minimiseWhenLeft();
    game.slowToComeBack();
    player->click(platform::button(17));  // our window comes to the front first: the game minimises
    const e2e::ScreenReader screen(GetSystemMetrics(SM_CXSCREEN));
    int most = 0, pictures = 0;
    for (const DWORD start = GetTickCount(); GetTickCount() - start < 2500; ++pictures)
        most = std::max(most, screen.read().magenta);
    EXPECT_LT(most, 100) << "the most magenta pixels in any of " << pictures << " pictures";  // not even a name's
    ASSERT_TRUE(player->waitForOverlay());
    EXPECT_GT(inksOnScreen("overlay-entry").red[1], 10);  // the names stand
    e2e::pressKey(VK_ESCAPE);
    ASSERT_TRUE(player->waitForExit(5000));
    const HWND restarted = e2e::restartedPlayerWindow(player->processId());
    if (restarted) e2e::endProcessOf(restarted);
}

// After 游戏 the focus goes back to the game, whatever else stands about:
// another tool's top-most click-through window, a window of no size, or the
// game itself minimised when it lost the focus to ours.
TEST(OverlayInAGame, GivesTheFocusBackToTheGameWhateverElseStandsAbout) {
    enum Case { ClickThroughAbove, NoSize, MinimisingGame };
    for (Case c : {ClickThroughAbove, NoSize, MinimisingGame}) {
        auto player = startOverlayPlayer("overlay-focus-back");
        Game game;
        if (c == ClickThroughAbove)
            game.addWindow(WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_LAYERED, RECT{300, 50, 1000, 700});
        if (c == NoSize) game.addWindow(0, RECT{0, 0, 0, 0});
        if (c == MinimisingGame) game.minimiseWhenLeft();
        player->click(platform::button(17));
        ASSERT_TRUE(player->waitForOverlay()) << c;
        EXPECT_TRUE(e2e::waitUntil([&] { return GetForegroundWindow() == game.window(); }, 2000))
            << c << ": " << GetForegroundWindow() << " has it, the game is " << game.window();
        EXPECT_FALSE(IsIconic(game.window())) << c;
    }
}

// Whether `window` stands above `other` in the z-order.
bool above(HWND window, HWND other) {
    for (HWND up = GetWindow(other, GW_HWNDPREV); up; up = GetWindow(up, GW_HWNDPREV))
        if (up == window) return true;
    return false;
}

// Another tool that keeps its top-most window over the names, as an FPS
// counter does: the overlay goes back above it a few times, then gives way
// instead of pushing it down forever.
TEST(OverlayInAGame, GivesWayToAToolThatKeepsComingBackAboveIt) {
    auto player = startOverlayPlayer("overlay-rival");
    Game game;
    player->click(platform::button(17));
    ASSERT_TRUE(player->waitForOverlay());
    Sleep(500);
    const HWND rival = game.coverWithTopMost(RECT{60, 22, 220, 70});
    ASSERT_TRUE(rival != nullptr);
    int returns = 0;
    bool wasAbove = above(player->window(), rival);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 8000) {
        SetWindowPos(rival, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);  // it comes back
        Sleep(100);
        const bool isAbove = above(player->window(), rival);
        returns += isAbove && !wasAbove;
        wasAbove = isAbove;
    }
    EXPECT_GE(returns, 1);  // it did go back above at first
    EXPECT_LE(returns, 3) << "the two push each other up";
}

TEST(OverlayInAGame, MarksThePlayingSongAndShowsKeyNamesWhenAsked) {
    const std::string folder = e2e::freshFolder("overlay-marks");
    auto player = startOverlayPlayer("overlay-marks");
    e2e::chooseFromWindowMenu(e2e::WindowMenuItem::OverlayKeys);
    EXPECT_EQ(e2e::readFile(folder + "jukebox.ini"), "[overlay]\r\nkeys=1\r\n");
    player->click(platform::button(17));
    ASSERT_TRUE(player->waitForOverlay());
    Sleep(500);
    EXPECT_EQ(player->text(platform::songLabel(1)), "F5 tone8s.mp3");
    EXPECT_EQ(player->text(platform::songLabel(3)), "F7 long3s.mp3");
    EXPECT_EQ(player->text(platform::songLabel(2)), "");
    e2e::bringDesktopToFront();

    e2e::SoundCapture capture;
    e2e::pressKey(VK_F7);
    ASSERT_TRUE(capture.waitUntilHeard(1000, 300));
    const Inks playing = inksOnScreen("overlay-playing");
    EXPECT_GT(playing.green[3], 30);  // row 3 in the mark colour
    EXPECT_EQ(playing.red[3], 0);
    EXPECT_GT(playing.red[1], 30);    // row 1 still red
    EXPECT_EQ(playing.green[1], 0);
    EXPECT_EQ(playing.magenta, 0);    // no fringe
    for (int line : {0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) EXPECT_EQ(playing.green[line] + playing.red[line], 0) << line;

    e2e::pressKey(VK_F5);  // another row: the mark moves
    ASSERT_TRUE(capture.waitUntilHeard(440, 300));
    const Inks other = inksOnScreen("overlay-other");
    EXPECT_GT(other.green[1], 30);
    EXPECT_EQ(other.green[3], 0);
    EXPECT_GT(other.red[3], 30);
    ASSERT_TRUE(e2e::waitUntil([&] { return inksOnScreen("overlay-ended").green[1] == 0; }, 10000));  // it ended
    const Inks ended = inksOnScreen("overlay-ended");
    EXPECT_GT(ended.red[1], 30);
    EXPECT_GT(ended.red[3], 30);
    EXPECT_EQ(ended.magenta, 0);
}

// The key for the next pack, pressed in the game while the overlay is up:
// the names become the next pack's, with its name above them for a while,
// in yellow; the song that plays goes on.
TEST(OverlayInAGame, APackKeyShowsTheNextPacksNamesAndItsNameAWhile) {
    const std::string folder = e2e::freshFolder("overlay-pack-key");
    const std::string songs = e2e::songsFolder();
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {songs + "tone8s.mp3", "", songs + "long3s.mp3"}) +
                                          e2e::packOfSongs(e2e::cp936("第二个音乐包"), {songs + "row1.mp3", songs + "row2.mp3"}));
    e2e::writeFile(folder + "jukebox.ini", "[keys]\r\nnextPack=122\r\n");
    e2e::Player player(folder);
    player.click(platform::button(17));
    ASSERT_TRUE(player.waitForOverlay());
    e2e::bringDesktopToFront();
    Sleep(500);
    const Inks before = inksOnScreen("overlay-pack-before");
    EXPECT_EQ(before.yellowAbove, 0);
    EXPECT_GT(before.red[3], 30);

    e2e::SoundCapture capture;
    e2e::pressKey(VK_F5);
    ASSERT_TRUE(capture.waitUntilHeard(440, 300));
    e2e::pressKey(VK_F11);
    EXPECT_TRUE(e2e::waitUntil([&] { return player.text(platform::songLabel(1)) == "row1.mp3"; }, 1000));
    EXPECT_EQ(player.text(platform::songLabel(2)), "row2.mp3");
    EXPECT_EQ(player.text(platform::songLabel(3)), "");
    Sleep(300);
    const Inks switched = inksOnScreen("overlay-pack-switched");
    EXPECT_GT(switched.yellowAbove, 30);  // 第二个音乐包 above the names
    EXPECT_GT(switched.red[2], 30);       // row 2 has a name now
    EXPECT_EQ(switched.red[3] + switched.green[3], 0);  // row 3 has none
    EXPECT_EQ(switched.magenta, 0);
    // The pack's name goes; the names stay.
    ASSERT_TRUE(e2e::waitUntil([&] { return inksOnScreen("overlay-pack-later").yellowAbove == 0; }, 4000));
    const Inks later = inksOnScreen("overlay-pack-later");
    EXPECT_GT(later.red[1] + later.green[1], 30);
    EXPECT_GT(later.red[2], 30);
    // The song played on across it all.
    EXPECT_GE(capture.heard(440), 2000) << e2e::describe(capture.runs());
    EXPECT_EQ(capture.heard(300), 0);
}

}  // namespace
