// What an armed player costs while nothing plays, before any song, after
// one, and while the focus goes from window to window of another program: read off by scripts/bench.sh, which sees the line "measuring SECONDS
// PHASE" first, its processor time and that of Wine's server (top), and the
// streams that run on the sound system (pactl).
// Usage (from the build folder, under Wine with the sound system): idle_bench SECONDS
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/e2e/driver.h"
#include "tests/e2e/other_window.h"
#include "tests/e2e/songs.h"

namespace {

// The processor time is for scripts/bench.sh to read off top: Wine does not
// count another process's times.
void measure(const char* phase, int seconds) {
    std::printf("measuring %d %s\n", seconds, phase);
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(seconds * 1000));
}

bool plain(void*, HWND, UINT, WPARAM, LPARAM, LRESULT&) { return false; }

// As measure(), while two windows of another program take the focus in turn,
// ten times a second: what following the foreground costs.
void measureWithFocusChanging(const char* phase, int seconds) {
    e2e::OtherWindow one("JukeboxBenchA", "a", &plain, nullptr, RECT{500, 100, 700, 300});
    e2e::OtherWindow two("JukeboxBenchB", "b", &plain, nullptr, RECT{600, 200, 800, 400});
    std::printf("measuring %d %s\n", seconds, phase);
    std::fflush(stdout);
    for (int i = 0; i < seconds * 10; ++i) {
        (i % 2 ? one : two).takeFocus();
        Sleep(100);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const std::string folder = e2e::freshFolder("idle");
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + "tone1s-mono.mp3"}));
    e2e::Player player(folder);
    e2e::bringDesktopToFront();
    Sleep(2000);
    measure("armed, before any song:", seconds);
    e2e::pressKey(VK_F5);
    Sleep(3000);
    measure("armed, after one song:", seconds);
    measureWithFocusChanging("armed, another program's windows taking the focus 10 times a second:", seconds);
    return 0;
}
