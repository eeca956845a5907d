// The microphone's way into the voice output: its delay stays flat over two
// simulated hours with the clocks 0.1 % apart, either way; the song and the
// microphone mixed as 唱歌时麦克风 says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/pcm/microphone_mix.h"

namespace {

using Samples = std::vector<std::int16_t>;

TEST(MicrophoneMix, TheDelayStaysFlatForTwoHoursWithTheClocksApart) {
    constexpr std::size_t kPeriod = 441;  // the voice output takes 10 ms at a time
    constexpr int kPeriods = 2 * 3600 * 100;
    for (double apart : {0.001, -0.001}) {
        pcm::MicrophoneMix mix;
        double owed = 0;  // the microphone's fraction of a frame
        std::size_t lowest = 1u << 30, highest = 0, dry = 0, in = 0, outFrames = 0;
        Samples chunk, out;
        for (int period = 0; period < kPeriods; ++period) {
            owed += kPeriod * (1 + apart);
            const auto frames = static_cast<std::size_t>(owed);
            owed -= static_cast<double>(frames);
            chunk.assign(frames * 2, 1000);
            mix.captured(chunk.data(), frames);
            in += frames;
            out.clear();
            mix.mix(kPeriod, out);
            outFrames += kPeriod;
            if (period < 30 * 100) continue;  // the first half minute settles it
            const std::size_t queued = mix.microphoneQueued();
            lowest = std::min(lowest, queued);
            highest = std::max(highest, queued);
            if (out.back() == 0) ++dry;
        }
        // Within one period of the set point all the while, never run dry: the
        // delay stays where it was, and nothing is dropped to keep it there.
        EXPECT_GE(lowest + kPeriod, pcm::MicrophoneMix::kMicrophoneSetPoint) << apart;
        EXPECT_LE(highest, pcm::MicrophoneMix::kMicrophoneSetPoint + kPeriod) << apart;
        EXPECT_EQ(dry, 0u) << apart;
        // What came in went out, stretched by the clocks' difference only.
        EXPECT_NEAR(static_cast<double>(outFrames) / static_cast<double>(in), 1 / (1 + apart), 1e-5) << apart;
    }
}

TEST(MicrophoneMix, WhileASongPlaysTheMicrophoneIsAsChosen) {
    struct Case {
        pcm::MicWhileSong whileSong;
        int withSong;     // a microphone sample of 4000 with a song sample of 1000
        int withoutSong;  // the microphone alone
    } cases[] = {
        {pcm::MicWhileSong::Normal, 5000, 4000},
        {pcm::MicWhileSong::Lower, 1000 + 1004, 4000},  // 12 dB lower: 4000 / 3.98
        {pcm::MicWhileSong::Mute, 1000, 4000},
    };
    for (const Case& c : cases) {
        pcm::MicrophoneMix mix;
        mix.setWhileSong(c.whileSong);
        const Samples microphone(2 * 2000, 4000), song(2 * 441, 1000);
        mix.captured(microphone.data(), 2000);
        mix.song(song.data(), 441);
        Samples out;
        mix.mix(441, out);
        EXPECT_EQ(out.front(), c.withSong) << static_cast<int>(c.whileSong);
        mix.mix(441, out);
        EXPECT_EQ(out.back(), c.withoutSong) << static_cast<int>(c.whileSong);
    }
    // Loud samples add up within the range.
    pcm::MicrophoneMix mix;
    const Samples loud(2 * 1000, 30000);
    mix.captured(loud.data(), 1000);
    mix.song(loud.data(), 441);
    Samples out;
    mix.mix(441, out);
    EXPECT_EQ(out.front(), 32767);
}

}  // namespace
