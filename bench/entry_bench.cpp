// From the click on 游戏 to the overlay standing on the screen: the screen is
// read back every few milliseconds after the click, and each picture is
// compared with the one it settles on. Figures: when the final picture
// stands (the names alone, the rest a hole), and for how long the window
// showed magenta (its face over the desktop, before its shape). The
// reference: a window of the bench's own shown with a shape in one go, read
// back the same way: the floor of what the screen can show.
// Usage (from the build folder, under Wine): entry_bench ROUNDS
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/other_window.h"
#include "tests/e2e/screen_reader.h"
#include "tests/e2e/songs.h"

namespace {

constexpr double kWatchMilliseconds = 3000;  // long after the overlay stands
constexpr int kMagentaPixels = 2000;         // more than the names' letters: the window's face

// The game stands right of this, the normal window and the overlay left of it.
constexpr int kGameLeft = 700;

// The screen as it stood a while after the start.
struct Frame {
    double at;  // milliseconds after the start
    e2e::ScreenReader::Picture picture;
};

struct Entry {
    double standing;  // the last change of the picture: the overlay stands
    double magenta;  // from the first picture with the window's magenta face to the first without
};

// Reads the screen from `start` on for a while; what the pictures showed.
Entry watch(const e2e::ScreenReader& screen, LONGLONG start) {
    std::vector<Frame> frames;
    while (frames.empty() || frames.back().at < kWatchMilliseconds) {
        const e2e::ScreenReader::Picture picture = screen.read();
        frames.push_back(Frame{bench::milliseconds(bench::now() - start), picture});
    }
    Entry entry{0, 0};
    for (std::size_t i = frames.size() - 1; i > 0; --i)
        if (frames[i - 1].picture.hash != frames.back().picture.hash) {
            entry.standing = frames[i].at;
            break;
        }
    double first = -1;
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i].picture.magenta > kMagentaPixels) {
            if (first < 0) first = frames[i].at;
            entry.magenta = (i + 1 < frames.size() ? frames[i + 1].at : frames[i].at) - first;
        }
    return entry;
}

// The floor: a window of the bench's own, red, shown with the overlay's size
// and a shape of 13 bars, in one go.
bool floorProcedure(void*, HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message == WM_ERASEBKGND) {
        RECT area;
        GetClientRect(window, &area);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(reinterpret_cast<HDC>(wParam), &area, red);
        DeleteObject(red);
        result = 1;
        return true;
    }
    if (message != WM_APP) return false;
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    for (int k = 1; k <= 13; ++k) {
        HRGN bar = CreateRectRgn(176, 20 * k + 4, 300, 20 * k + 16);
        CombineRgn(shape, shape, bar, RGN_OR);
        DeleteObject(bar);
    }
    SetWindowLongA(window, GWL_STYLE, WS_POPUP);
    SetWindowRgn(window, shape, FALSE);
    SetWindowPos(window, HWND_TOPMOST, -120, 0, 349, 604, SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    result = 0;
    return true;
}

std::vector<Entry> floorEntries(const e2e::ScreenReader& screen, int rounds) {
    std::vector<Entry> entries;
    for (int i = 0; i < rounds; ++i) {
        e2e::OtherWindow window("JukeboxBenchFloor", "", &floorProcedure, nullptr, RECT{600, 100, 700, 200});
        ShowWindow(window.window(), SW_HIDE);
        Sleep(300);
        const LONGLONG start = bench::now();
        PostMessageA(window.window(), WM_APP, 0, 0);
        entries.push_back(watch(screen, start));
    }
    return entries;
}

// The game the user came from: a window that keeps to itself, or one that
// minimises itself when it loses the focus and takes a second to come back,
// as a full-screen game that sets its display mode again.
bool plainGame(void*, HWND, UINT, WPARAM, LPARAM, LRESULT&) { return false; }
bool fullScreenGame(void*, HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
    if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE) PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    if (message == WM_SIZE && wParam == SIZE_RESTORED) Sleep(1000);
    return false;
}

std::vector<Entry> overlayEntries(const e2e::ScreenReader& screen, int rounds, e2e::OtherWindow::Procedure game) {
    std::vector<std::string> songs;
    for (int k = 1; k <= 13; ++k) songs.push_back(e2e::songsFolder() + "song" + std::to_string(k) + ".mp3");
    std::vector<Entry> entries;
    for (int i = 0; i < rounds; ++i) {
        const std::string folder = e2e::freshFolder("entry-bench");
        e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", songs));
        e2e::OtherWindow window("JukeboxBenchGame", "game", game, nullptr, RECT{kGameLeft, 100, kGameLeft + 320, 500});
        window.takeFocus();
        e2e::Player player(folder);
        Sleep(1000);
        player.click(platform::button(17));
        const LONGLONG start = bench::now();
        entries.push_back(watch(screen, start));
    }
    return entries;
}

void print(const char* what, const std::vector<Entry>& entries, bool magenta) {
    std::vector<double> standing, magentas;
    double slowest = 0;
    for (const Entry& e : entries) {
        standing.push_back(e.standing);
        magentas.push_back(e.magenta);
        slowest = e.standing > slowest ? e.standing : slowest;
    }
    std::printf("  %s: final picture after %.0f ms (median of %zu, slowest %.0f)", what, bench::median(standing),
                entries.size(), slowest);
    if (magenta) std::printf(", magenta face shown for %.0f ms (median)", bench::median(magentas));
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
    const e2e::ScreenReader screen(kGameLeft);
    print("a window of the bench's own, shaped in one go (the floor)", floorEntries(screen, rounds), false);
    print("the click on 游戏 to the overlay, the game beside it", overlayEntries(screen, rounds, &plainGame), true);
    print("the same, the game minimised and a second to come back", overlayEntries(screen, rounds, &fullScreenGame),
          true);
    return 0;
}
