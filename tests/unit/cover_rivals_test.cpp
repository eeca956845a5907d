// Going back above windows that cover the overlay's names, and giving way to
// one that keeps doing the same.
#include "platform/cover_rivals.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// How often the overlay goes back above `window`, covered at these times.
int returns(platform::CoverRivals& rivals, std::uintptr_t window, const std::vector<std::uint32_t>& times) {
    int count = 0;
    for (std::uint32_t t : times) count += rivals.goAbove(window, t);
    return count;
}

std::vector<std::uint32_t> every(std::uint32_t from, std::uint32_t step, int count) {
    std::vector<std::uint32_t> times;
    for (int i = 0; i < count; ++i) times.push_back(from + step * static_cast<std::uint32_t>(i));
    return times;
}

TEST(CoverRivals, GoesBackAboveACoverButGivesWayToARival) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> times;
        int returns;
    } cases[] = {
        {"a game made top-most once", {1000}, 1},
        {"a game made top-most twice, a second apart", {1000, 2000}, 2},
        {"another tool, twice a second for a minute", every(1000, 500, 120), 3},
        {"the same, every nine seconds", every(1000, 9000, 20), 3},
        {"a game made top-most every eleven seconds", every(1000, 11000, 20), 20},
    };
    for (const auto& c : cases) {
        platform::CoverRivals rivals;
        EXPECT_EQ(returns(rivals, 7, c.times), c.returns) << c.what;
    }
}

TEST(CoverRivals, EachWindowIsARivalOfItsOwnAndOneThatRestsIsForgiven) {
    platform::CoverRivals rivals;
    EXPECT_EQ(returns(rivals, 1, every(0, 500, 20)), 3);
    EXPECT_EQ(returns(rivals, 2, every(10000, 500, 2)), 2);  // another window: its own count
    EXPECT_EQ(returns(rivals, 1, {12000}), 0);               // still giving way
    EXPECT_EQ(returns(rivals, 1, {22001}), 1);               // left the names alone for ten seconds
}

}  // namespace
