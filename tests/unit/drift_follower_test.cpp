// The voice copy on a second device whose clock runs apart from the first's,
// on simulated clocks: the follower keeps both copies together for a whole
// long song, without dropping or repeating anything.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/pcm/drift_follower.h"

namespace {

constexpr double kRate = 44100;
constexpr std::size_t kPeriod = 441;       // 10 ms: the devices take sound a period at a time
constexpr std::size_t kCapacity = 4410;    // 100 ms kept queued on the user's device
constexpr std::size_t kVoiceCapacity = 2 * kCapacity;  // the voice device's room to follow in

struct FollowedRun {
    int drops = 0, underruns = 0;
    double worstLagMs = 0;  // after the first ten seconds
    double ratio = 1;       // voice frames per frame over the second half
};

// The player's loop: at each period of the user's device, both queues are
// read, the user's device is filled up, and the voice copy gets the same
// chunk stretched. `drift`: how much faster the voice device's clock runs.
FollowedRun follow(double drift, double seconds) {
    pcm::DriftFollower follower;
    std::vector<std::int16_t> chunk(kCapacity * 2, 1000), stretched;
    std::size_t mainQueued = 0;
    double voiceWritten = 0, framesIn = 0, framesOut = 0;
    FollowedRun run;
    const auto steps = static_cast<long>(seconds * kRate / kPeriod);
    for (long step = 0; step <= steps; ++step) {
        const double now = static_cast<double>(step) * kPeriod / kRate;
        // Each device has taken whole periods of its own clock by now.
        const double voiceTaken = std::floor(now * kRate * (1 + drift) / kPeriod + 1e-9) * kPeriod;
        if (step > 0) mainQueued -= kPeriod;
        if (voiceTaken > voiceWritten) ++run.underruns;
        const auto voiceQueued = static_cast<std::size_t>(std::max(0.0, voiceWritten - voiceTaken));
        const double lagMs = (static_cast<double>(voiceQueued) - static_cast<double>(mainQueued)) / kRate * 1000;
        if (now > 10) run.worstLagMs = std::max(run.worstLagMs, std::abs(lagMs));

        follower.observe(mainQueued, voiceQueued);
        const std::size_t frames = kCapacity - mainQueued;
        mainQueued += frames;
        stretched.clear();
        follower.stretch(chunk.data(), frames, stretched);
        const std::size_t room = kVoiceCapacity - voiceQueued, out = stretched.size() / 2;
        if (out > room) ++run.drops;
        if (step > steps / 2) framesIn += static_cast<double>(frames), framesOut += static_cast<double>(out);
        voiceWritten = std::max(voiceWritten, voiceTaken) + static_cast<double>(std::min(out, room));
    }
    run.ratio = framesOut / framesIn;
    return run;
}

TEST(DriftFollower, TheVoiceCopyStaysWithTheUsersDeviceForTenMinutes) {
    for (double drift : {0.0, 0.001, -0.001, 0.003, -0.003}) {
        const FollowedRun run = follow(drift, 600);
        EXPECT_EQ(run.drops, 0) << drift;
        EXPECT_EQ(run.underruns, 0) << drift;
        // Within two periods either way; the queues' readings move by whole periods.
        EXPECT_LT(run.worstLagMs, 20) << drift;
        EXPECT_NEAR(run.ratio, 1 + drift, 0.0001) << drift;
    }
}

TEST(DriftFollower, ADeviceFurtherApartThanItCanFollowLosesTheStepNotTheSong) {
    const FollowedRun run = follow(0.02, 60);  // 2 %: no real clock, but a broken one
    EXPECT_NEAR(run.ratio, 1 + pcm::DriftFollower::kLargestCorrection, 1e-4);
    EXPECT_GT(run.underruns, 0);
}

TEST(DriftFollower, InStepItPassesTheSoundUnchangedAcrossChunks) {
    pcm::DriftFollower follower;
    std::vector<std::int16_t> ramp, out;
    for (int i = 0; i < 3000; ++i) ramp.push_back(static_cast<std::int16_t>(i)), ramp.push_back(static_cast<std::int16_t>(-i));
    for (std::size_t at = 0; at < 1500; at += 100) follower.stretch(ramp.data() + at * 2, 100, out);
    ASSERT_EQ(out.size(), 1500u * 2);
    for (std::size_t i = 0; i < out.size() / 2; ++i) {
        ASSERT_EQ(out[2 * i], static_cast<std::int16_t>(i));
        ASSERT_EQ(out[2 * i + 1], static_cast<std::int16_t>(-static_cast<int>(i)));
    }
}

TEST(DriftFollower, StretchingMakesAsManyMoreFramesAsTheRatioSays) {
    pcm::DriftFollower follower;
    for (int i = 0; i < 2000; ++i) follower.observe(0, 4410);  // the voice queue far ahead: shrink
    ASSERT_NEAR(follower.ratio(), 1 - pcm::DriftFollower::kLargestCorrection, 1e-9);
    std::vector<std::int16_t> in(2 * 44100, 500), out;
    follower.stretch(in.data(), 44100, out);
    EXPECT_NEAR(static_cast<double>(out.size() / 2), 44100 * 0.995, 2);
    for (std::int16_t sample : out) ASSERT_EQ(sample, 500);
}

}  // namespace
