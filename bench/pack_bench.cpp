// From the key that switches packs, pressed in another program, to the next
// pack loaded, armed and shown: in the normal window (the list and the rows
// show it) and in the overlay (its names and its shape show it). The player
// handles the key in one go, so its window answers a question about its
// text only once all of that is done.
// Usage (from the build folder, under Wine): pack_bench PRESSES
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/songs.h"

namespace {

// Two packs of 13 rows, A on F1 to F12 and Insert, B on the keypad 0 to 9, *, + and -.
std::string twoPacks() {
    std::vector<std::string> a, b;
    for (int k = 1; k <= 13; ++k) {
        a.push_back(e2e::songsFolder() + "A" + std::to_string(k) + ".mp3");
        b.push_back(e2e::songsFolder() + "B" + std::to_string(k) + ".mp3");
    }
    std::string ini = e2e::packOfSongs("A", a) + e2e::packOfSongs("B", b);
    // The rows' keys: packOfSongs puts them on F5 onwards; these stand apart.
    const int keysA[] = {VK_F1, VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_F11, VK_F12, VK_INSERT};
    const int keysB[] = {VK_NUMPAD0, VK_NUMPAD1, VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD4, VK_NUMPAD5, VK_NUMPAD6,
                         VK_NUMPAD7, VK_NUMPAD8, VK_NUMPAD9, VK_MULTIPLY, VK_ADD, VK_SUBTRACT};
    const std::string hotkey = e2e::cp936("快捷键");
    std::string out;
    int pack = -1;
    std::size_t at = 0;
    while (at < ini.size()) {
        const std::size_t end = ini.find("\r\n", at);
        std::string line = ini.substr(at, end - at);
        at = end + 2;
        if (line[0] == '[') ++pack;
        if (line.compare(0, hotkey.size(), hotkey) == 0) {
            const int k = std::atoi(line.c_str() + hotkey.size());
            line = hotkey + std::to_string(k) + "=" + std::to_string(pack == 0 ? keysA[k - 1] : keysB[k - 1]);
        }
        out += line + "\r\n";
    }
    return out;
}

// Milliseconds from the key to `shown(pack)` holding, for each press, from
// `current` to the other pack and back; `current` is left at the last.
template <typename Before, typename Shown>
std::vector<double> switches(int presses, std::string& current, Before before, Shown shown) {
    std::vector<double> times;
    for (int i = 0; i < presses; ++i) {
        const std::string pack = current == "A" ? "B" : "A";
        Sleep(300);
        before();
        const LONGLONG start = bench::now();
        e2e::pressKey(VK_PAUSE);
        while (!shown(pack) && bench::milliseconds(bench::now() - start) < 2000) {
        }
        times.push_back(bench::milliseconds(bench::now() - start));
        current = pack;
    }
    return times;
}

void print(const char* what, const std::vector<double>& times) {
    double worst = 0;
    for (double t : times) worst = t > worst ? t : worst;
    std::printf("  %s: median %.1f ms, slowest %.1f ms (%zu switches)\n", what, bench::median(times), worst, times.size());
}

}  // namespace

int main(int argc, char** argv) {
    const int presses = argc > 1 ? std::atoi(argv[1]) : 9;
    const std::string folder = e2e::freshFolder("pack-bench");
    e2e::writeFile(folder + "pz.ini", twoPacks());
    e2e::writeFile(folder + "jukebox.ini", "[keys]\r\nnextPack=" + std::to_string(VK_PAUSE) + "\r\n");
    e2e::Player player(folder);
    e2e::bringDesktopToFront();
    Sleep(1000);

    std::string current = "A";
    const auto windowShows = [&](const std::string& pack) {
        return player.text(platform::comboBox(1)) == pack && player.text(platform::editBox(26)) == pack + "1.mp3";
    };
    print("in the window (list, rows, keys armed)", switches(presses, current, [] {}, windowShows));
    const bool armed = !e2e::hotkeyFree(current == "A" ? VK_F1 : VK_NUMPAD0);

    player.click(platform::button(17));
    player.waitForOverlay();
    e2e::bringDesktopToFront();
    Sleep(1000);
    HRGN before = CreateRectRgn(0, 0, 0, 0), now = CreateRectRgn(0, 0, 0, 0);
    const auto overlayShows = [&](const std::string& pack) {
        if (player.text(platform::songLabel(1)) != pack + "1.mp3") return false;
        GetWindowRgn(player.window(), now);
        return !EqualRgn(before, now);
    };
    print("in the overlay (names, the pack's name, the shape)",
          switches(presses, current, [&] { GetWindowRgn(player.window(), before); }, overlayShows));
    DeleteObject(before);
    DeleteObject(now);
    std::printf("  the new pack's keys armed: %s\n", armed ? "yes" : "NO");
    return 0;
}
