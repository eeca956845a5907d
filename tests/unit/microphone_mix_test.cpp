// The microphone's way into the voice output: its delay stays flat over two
// simulated hours with the clocks 0.1 % apart, either way; the song and the
// microphone mixed as 唱歌时麦克风 says.
#include <gtest/gtest.h>

#include <algorithm>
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

// Speech (loud for 300 ms) and pauses (a faint hiss for 200 ms), 10 ms at a
// time; the voice output takes 10 ms at a time, except during a stall, after
// which the microphone's periods held meanwhile come all at once.
TEST(MicrophoneMix, AStallsBacklogGoesInThePausesAndTheSpeechIsNeverHurried) {
    constexpr std::size_t kPeriod = pcm::MicrophoneMix::kPeriod, kSetPoint = pcm::MicrophoneMix::kMicrophoneSetPoint;
    struct Case {
        int stall;            // periods the system stood still
        bool pauses;          // whether the speaker ever pauses
        double backWithinMs;  // the queue back within a period of its set point by then (0: not within the run)
    } cases[] = {{6, true, 600}, {20, true, 1100}, {20, false, 0}};
    for (const Case& c : cases) {
        pcm::MicrophoneMix mix;
        Samples loud(2 * kPeriod, 4000), hiss(2 * kPeriod), out;
        for (std::size_t i = 0; i < hiss.size(); ++i) hiss[i] = static_cast<std::int16_t>(i % 7 * 40 - 120);
        std::size_t held = 0;
        double back = -1;
        for (int period = 0; period < 3000; ++period) {
            const bool speaking = !c.pauses || period % 50 < 30;
            const bool stalled = period >= 1000 && period < 1000 + c.stall;
            if (stalled) {
                ++held;
                continue;
            }
            for (; held > 0; --held) mix.captured(loud.data(), kPeriod);
            const std::size_t before = mix.microphoneQueued();
            mix.captured(speaking ? loud.data() : hiss.data(), kPeriod);
            const std::size_t added = mix.microphoneQueued() - before;
            if (speaking) {
                ASSERT_NEAR(static_cast<double>(added), kPeriod, kPeriod * 0.005 + 1) << c.stall << " " << period;
            }
            out.clear();
            mix.mix(kPeriod, out);
            if (period > 1000 + c.stall && back < 0 && mix.microphoneQueued() <= kSetPoint + kPeriod)
                back = (period - 1000 - c.stall) * 10.0;
        }
        if (c.backWithinMs > 0) {
            EXPECT_GE(back, 0) << c.stall;
            EXPECT_LE(back, c.backWithinMs) << c.stall;
        } else {
            // Without a pause only the clock's correction works on it: still late at the end.
            EXPECT_LT(back, 0) << c.stall;
        }
    }
}

TEST(MicrophoneMix, SoundHeldBeforeTheFirstDrawDoesNotMakeEverythingLate) {
    pcm::MicrophoneMix mix;
    const Samples burst(2 * 3 * 441, 4000);
    mix.captured(burst.data(), 3 * 441);  // a device's first capture, three periods at once
    EXPECT_EQ(mix.microphoneQueued(), pcm::MicrophoneMix::kMicrophoneSetPoint + pcm::MicrophoneMix::kPeriod);
    Samples out;
    mix.mix(441, out);
    mix.captured(burst.data(), 3 * 441);  // once drawn from, nothing is left out
    EXPECT_EQ(mix.microphoneQueued(), pcm::MicrophoneMix::kMicrophoneSetPoint + 3 * 441);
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
        const Samples microphone(2 * 441, 4000), song(2 * 441, 1000);
        mix.captured(microphone.data(), 441);
        mix.song(song.data(), 441);
        Samples out;
        mix.mix(441, out);
        EXPECT_EQ(out.front(), c.withSong) << static_cast<int>(c.whileSong);
        mix.captured(microphone.data(), 441);
        mix.mix(220, out);
        EXPECT_EQ(out.back(), c.withoutSong) << static_cast<int>(c.whileSong);
    }
    // Loud samples add up within the range.
    pcm::MicrophoneMix mix;
    const Samples loud(2 * 441, 30000);
    mix.captured(loud.data(), 441);
    mix.song(loud.data(), 441);
    Samples out;
    mix.mix(441, out);
    EXPECT_EQ(out.front(), 32767);
}

}  // namespace

// The voice output pulled out for 0.4 s and plugged in for 0.4 s, sixty
// times, while the microphone hears a steady tone (never a pause): what it
// captured while the output was away is dropped, so the queue never grows
// and, once the microphone falls silent, the voice output does within its
// usual delay.
TEST(MicrophoneMix, WhatTheMicrophoneCapturesWhileTheVoiceOutputIsAwayIsDropped) {
    constexpr std::size_t kPeriod = pcm::MicrophoneMix::kPeriod;
    pcm::MicrophoneMix mix;
    const Samples tone(2 * kPeriod, 4000), silence(2 * kPeriod, 0);
    Samples out;
    std::size_t highest = 0;
    for (int period = 0; period < 60 * 80; ++period) {
        mix.captured(tone.data(), kPeriod);
        if (period % 80 < 40) {
            mix.outputAway();
        } else {
            out.clear();
            mix.mix(kPeriod, out);
        }
        highest = std::max(highest, mix.microphoneQueued());
    }
    EXPECT_LE(highest, pcm::MicrophoneMix::kMicrophoneSetPoint + 2 * kPeriod);
    int tail = 0;  // periods of the tone still heard after the microphone fell silent
    for (int period = 0; period < 1000; ++period) {
        mix.captured(silence.data(), kPeriod);
        out.clear();
        mix.mix(kPeriod, out);
        if (std::any_of(out.begin(), out.end(), [](std::int16_t s) { return s != 0; })) tail = period + 1;
    }
    EXPECT_LE(tail * 10, 34) << "ms late";
}

// A voice output that stops taking sound without being reported away (a
// hung driver): after a second with nothing drawn it is taken as away, so
// the queue stays short however long it lasts, and the delay after it is
// the usual one.
TEST(MicrophoneMix, AVoiceOutputThatTakesNothingForASecondIsAway) {
    constexpr std::size_t kPeriod = pcm::MicrophoneMix::kPeriod;
    pcm::MicrophoneMix mix;
    const Samples tone(2 * kPeriod, 4000), silence(2 * kPeriod, 0);
    Samples out;
    for (int period = 0; period < 100; ++period) {
        mix.captured(tone.data(), kPeriod);
        out.clear();
        mix.mix(kPeriod, out);
    }
    std::size_t highest = 0;
    for (int period = 0; period < 3000; ++period) {  // thirty seconds
        mix.captured(tone.data(), kPeriod);
        highest = std::max(highest, mix.microphoneQueued());
    }
    EXPECT_LE(highest, pcm::MicrophoneMix::kUndrawnLimit + kPeriod);
    int tail = 0;
    for (int period = 0; period < 500; ++period) {
        mix.captured(period < 1 ? tone.data() : silence.data(), kPeriod);
        out.clear();
        mix.mix(kPeriod, out);
        if (std::any_of(out.begin(), out.end(), [](std::int16_t s) { return s != 0; })) tail = period + 1;
    }
    EXPECT_LE(tail * 10, 34) << "ms late";
}
