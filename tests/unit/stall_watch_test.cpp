// A device that stops taking sound without a word, on a simulated clock:
// given up after half a second, and the song counted as heard only when the
// device really played it. Wine's sound system keeps taking sound from a
// hung sink, so only this table shows the rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/pcm/stall_watch.h"

namespace {

constexpr std::uint64_t kQueue = 4410;  // 100 ms kept queued

struct Outcome {
    long stalledAt = -1;  // milliseconds after the start; -1: never
    bool reached = false;
};

// The player's loop every 10 ms for `seconds`: it keeps the queue full while
// the song lasts; `taken(ms)` is what the device has taken in all by then.
Outcome watch(const std::function<std::uint64_t(long)>& taken, double songSeconds, double seconds = 10) {
    pcm::StallWatch watch;
    watch.started(1000);
    const auto song = static_cast<std::uint64_t>(songSeconds * 44100);
    for (long ms = 0; ms <= static_cast<long>(seconds * 1000); ms += 10) {
        const std::uint64_t written = std::min(song, taken(ms) + kQueue);
        const std::uint64_t queued = written - std::min(written, taken(ms));
        if (watch.stalled(written, queued, static_cast<std::uint32_t>(1000 + ms))) return {ms, watch.reached()};
    }
    return {-1, watch.reached()};
}

TEST(StallWatch, GivesUpADeviceThatTakesNothingAndTellsWhetherTheSongWasHeard) {
    const auto pace = [](double share, long hangsAt = 1L << 30, std::uint64_t gulp = 0) {
        return [=](long ms) {
            const long playing = std::min(ms, hangsAt);
            return gulp + static_cast<std::uint64_t>(share * 44.1 * static_cast<double>(playing));
        };
    };
    struct Case {
        const char* what;
        std::function<std::uint64_t(long)> taken;
        double song;
        long stalledFrom, stalledTo;  // -1, -1: never
        bool reached;
    } cases[] = {
        {"plays in real time", pace(1), 30, -1, -1, true},
        {"plays slowly, but plays", pace(0.7), 30, -1, -1, true},
        {"plays to the end, then has nothing to take", pace(1), 2, -1, -1, true},
        {"hangs at once after gulping its buffers", pace(0, 0, 13230), 30, 500, 520, false},
        {"hangs at once, taking nothing", pace(0), 30, 500, 520, false},
        {"hangs after three seconds", pace(1, 3000), 30, 3500, 3520, true},
        {"hangs after a tenth of a second", pace(1, 100), 30, 600, 620, false},
    };
    for (const auto& c : cases) {
        const Outcome outcome = watch(c.taken, c.song);
        if (c.stalledFrom < 0) {
            EXPECT_EQ(outcome.stalledAt, -1) << c.what;
        } else {
            EXPECT_GE(outcome.stalledAt, c.stalledFrom) << c.what;
            EXPECT_LE(outcome.stalledAt, c.stalledTo) << c.what;
        }
        EXPECT_EQ(outcome.reached, c.reached) << c.what;
    }
}

}  // namespace
