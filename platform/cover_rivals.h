#pragma once
// The overlay goes back above a window that covers its names. A window that
// comes back above it again and again is another tool doing the same (an FPS
// counter, another overlay): the two would push each other up forever. After
// three returns, each within ten seconds of the one before, the overlay gives
// way to that window, until it has left the names alone for ten seconds.
#include <cstdint>
#include <map>

namespace platform {

class CoverRivals {
public:
    static constexpr int kReturns = 3;
    static constexpr std::uint32_t kMemoryMilliseconds = 10000;

    // `window` covers the names at `now` (milliseconds of a steady clock):
    // whether to go back above it.
    bool goAbove(std::uintptr_t window, std::uint32_t now);

private:
    struct Rival {
        int returns = 0;
        std::uint32_t lastSeen = 0;
    };
    std::map<std::uintptr_t, Rival> rivals_;
};

}  // namespace platform
