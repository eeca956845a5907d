#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/pcm/cue_tone.h"
#include "platform/pcm/device_format.h"
#include "platform/pcm/song_window.h"
#include "platform/pcm/gain.h"
#include "platform/pcm/normalization.h"
#include "platform/pcm/tone_level.h"

namespace {

using Samples = std::vector<std::int16_t>;

// Interleaved frames whose sample is its frame number, times the channel's sign.
Samples ramp(std::size_t frames, int channels, int from = 0, int step = 1) {
    Samples s;
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            s.push_back(static_cast<std::int16_t>((c ? -1 : 1) * (from + step * static_cast<int>(f))));
    return s;
}

// Feeds `in` in chunks of `chunk` frames.
template <typename Stage>
Samples fed(Stage& stage, const Samples& in, int channels, std::size_t chunk) {
    Samples out;
    const std::size_t step = chunk * static_cast<std::size_t>(channels);
    for (std::size_t at = 0; at < in.size(); at += step)
        stage.pass(in.data() + at, std::min(step, in.size() - at), out);
    return out;
}

struct Converter {
    pcm::ToDeviceFormat format;
    void pass(const std::int16_t* in, std::size_t count, Samples& out) { format.convert(in, count, out); }
};

TEST(SongWindow, KeepsExactlyTheSongWhateverTheChunks) {
    struct Case {
        long skip;
        long long length;
        int channels;
        std::size_t from, to;  // the frames of the ramp that stay
    } cases[] = {
        {1105, 5000, 2, 1105, 6105},   // delay and padding dropped
        {1105, -1, 2, 1105, 10000},    // no length: to the end
        {0, -1, 1, 0, 10000},          // no tag: everything
        {0, 3, 1, 0, 3},
        {20000, -1, 2, 10000, 10000},  // a delay longer than the stream
        {1105, 20000, 1, 1105, 10000}, // a length the stream never reaches
    };
    for (const auto& c : cases) {
        for (std::size_t chunk : {1u, 7u, 576u, 1152u, 10000u}) {
            pcm::SongWindow window(c.skip, c.length, c.channels);
            const Samples in = ramp(10000, c.channels);
            const Samples out = fed(window, in, c.channels, chunk);
            const Samples expected(in.begin() + static_cast<long>(c.from) * c.channels,
                                   in.begin() + static_cast<long>(c.to) * c.channels);
            EXPECT_EQ(out, expected) << c.skip << " " << c.length << " in chunks of " << chunk;
            EXPECT_EQ(window.over(), c.length >= 0 && c.to - c.from == static_cast<std::size_t>(c.length));
        }
    }
}

TEST(ToDeviceFormat, GivesStereoAt44100WhateverTheChunks) {
    struct Case {
        int rate, channels;
        Samples in;
        Samples expected;  // the start of what comes out
        std::size_t frames;  // how many frames come out: all but the last input frame's stretch
    } cases[] = {
        {44100, 2, ramp(1000, 2), ramp(1000, 2), 1000},        // the device's own format: unchanged
        {44100, 1, ramp(1000, 1), {0, 0, 1, 1, 2, 2}, 1000},   // mono doubled to both sides
        {22050, 1, ramp(1000, 1, 0, 100), {0, 0, 50, 50, 100, 100, 150, 150}, 2000},
        {22050, 2, ramp(1000, 2, 0, 100), {0, 0, 50, -50, 100, -100}, 2000},
        {48000, 2, ramp(4800, 2, 0, 4), {0, 0, 4, -4, 9, -9}, 4410},  // a ramp stays a ramp, rounded
        {8000, 1, ramp(800, 1, 0, 441), {0, 0, 80, 80, 160, 160}, 4410},
    };
    for (const auto& c : cases) {
        Samples whole;
        for (std::size_t chunk : {1u, 3u, 1152u, 100000u}) {
            Converter converter{pcm::ToDeviceFormat(c.rate, c.channels)};
            const Samples out = fed(converter, c.in, c.channels, chunk);
            ASSERT_GE(out.size(), c.expected.size());
            EXPECT_EQ(Samples(out.begin(), out.begin() + static_cast<long>(c.expected.size())), c.expected)
                << c.rate << "/" << c.channels << " in chunks of " << chunk;
            EXPECT_NEAR(static_cast<double>(out.size()) / 2, static_cast<double>(c.frames), 44100.0 / c.rate)
                << c.rate;
            if (whole.empty()) whole = out;
            EXPECT_EQ(out, whole) << c.rate << "/" << c.channels << " in chunks of " << chunk;
        }
    }
}

TEST(Volume, ScalesEverySampleToThePercent) {
    struct Case {
        int percent;
        Samples expected;
    } cases[] = {
        {100, {32767, -32768, 1000, -3, 0}},
        {50, {16383, -16384, 500, -1, 0}},
        {25, {8191, -8192, 250, 0, 0}},
        {0, {0, 0, 0, 0, 0}},
        {150, {32767, -32768, 1000, -3, 0}},  // never louder than the song
    };
    for (const auto& c : cases) {
        Samples s = {32767, -32768, 1000, -3, 0};
        pcm::applyGain(s.data(), s.size(), pcm::gainOfPercent(c.percent));
        EXPECT_EQ(s, c.expected) << c.percent;
    }
}

// A loudness gain (with the voice volume on top): one factor, held within
// the samples' range, never a change of shape below it.
TEST(Gain, DecibelsAndPercentsMakeOneFactorHeldWithinRange) {
    struct Case {
        double decibels;
        int percent;
        Samples expected;
    } cases[] = {
        {0, 100, {32767, -32768, 1000, -3, 0}},
        {-6.0206, 100, {16383, -16384, 500, -1, 0}},
        {6.0206, 100, {32767, -32768, 2000, -6, 0}},  // loud samples held at full scale
        {6.0206, 50, {32767, -32768, 1000, -3, 0}},
        {12, 25, {32612, -32613, 995, -2, 0}},
        {-60, 100, {32, -33, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        Samples s = {32767, -32768, 1000, -3, 0};
        pcm::applyGain(s.data(), s.size(), pcm::times(pcm::gainOfDecibels(c.decibels), pcm::gainOfPercent(c.percent)));
        EXPECT_EQ(s, c.expected) << c.decibels << " dB at " << c.percent << "%";
    }
}

// The gain toward -16 LUFS: never past -1 dBFS at the peak, never above +12 dB,
// nothing without a measurement, or with one no song can give (a loud song
// that says its peak is silence would otherwise get the whole boost, unbounded).
TEST(Normalization, TowardTheTargetWithinThePeakCeilingAndTheMostBoost) {
    struct Case {
        std::optional<pcm::Loudness> measured;
        double decibels;
    } cases[] = {
        {std::nullopt, 0},
        {pcm::Loudness{-16, 0.5}, 0},
        {pcm::Loudness{-26, 0.05}, 10},     // 20 log 0.05 = -26 dBFS: +10 leaves it at -16
        {pcm::Loudness{-6, 0.5}, -10},
        {pcm::Loudness{-40, 0.01}, 12},     // the most boost
        {pcm::Loudness{-26, 0.5}, 5.0206},  // the peak, at -6 dBFS, may rise to -1 only
        {pcm::Loudness{-20, 1.0}, -1},      // already at full scale: down to the ceiling
        {pcm::Loudness{-16, 0.0}, 0},       // no peak to mind
        {pcm::Loudness{-40, 0.0}, 0},       // a peak of silence: no measurement
        {pcm::Loudness{-40, 0.000001}, 0},  // -120 dBFS holds no -40 LUFS
        {pcm::Loudness{8, 1.0}, 0},         // louder than full scale gets
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(pcm::normalizationDecibels(c.measured), c.decibels, 0.001)
            << (c.measured ? c.measured->lufs : 0) << " LUFS, peak " << (c.measured ? c.measured->peak : 0);
    }
}

// 测试语音's tone is found at its level, in a recording where it is mixed
// with another and starts late, and not where it is absent.
TEST(ToneLevel, FindsTheToneWhateverElseSoundsAndNotWhereItIsNot) {
    const Samples tone = pcm::toneSamples(1750, 700);
    const Samples other = pcm::toneSamples(1000, 1400);
    Samples mixed(other);
    for (std::size_t i = 0; i < tone.size(); ++i) mixed[i + 2 * 20000] = static_cast<std::int16_t>(mixed[i + 2 * 20000] + tone[i]);
    EXPECT_NEAR(pcm::toneLevel(tone, 1750), 8192, 200);
    EXPECT_NEAR(pcm::toneLevel(mixed, 1750), 8192, 300);
    EXPECT_LT(pcm::toneLevel(other, 1750), 100);
    EXPECT_EQ(pcm::toneLevel(Samples(2 * 44100, 0), 1750), 0);
    EXPECT_EQ(pcm::toneLevel(Samples(100, 5000), 1750), 0);  // shorter than one block
}

// The cue: each note at its pitch (counted by rising zero crossings), both
// sides the same, never above its peak, silent between the notes, and
// starting and ending at (almost) nothing, so that neither end clicks.
TEST(Cue, TwoFallingNotesQuietAndWithoutClicks) {
    const Samples cue = pcm::cueSamples();
    const auto framesOf = [](int ms) { return std::size_t{44100} * static_cast<std::size_t>(ms) / 1000; };
    const std::size_t first = framesOf(90), gap = framesOf(40), second = framesOf(120);
    ASSERT_EQ(cue.size(), (first + gap + second) * 2);
    int peak = 0;
    for (std::size_t i = 0; i < cue.size(); i += 2) {
        ASSERT_EQ(cue[i], cue[i + 1]) << i;
        peak = std::max(peak, std::abs(static_cast<int>(cue[i])));
    }
    EXPECT_LE(peak, pcm::kCuePeak);
    EXPECT_GT(peak, pcm::kCuePeak * 9 / 10);
    struct Part {
        std::size_t from, frames;
        int hertz;  // 0: silence
    } parts[] = {{0, first, 1319}, {first, gap, 0}, {first + gap, second, 988}};
    for (const Part& part : parts) {
        int crossings = 0, loudest = 0;
        for (std::size_t f = part.from; f < part.from + part.frames; ++f) {
            loudest = std::max(loudest, std::abs(static_cast<int>(cue[2 * f])));
            if (f > part.from && cue[2 * (f - 1)] < 0 && cue[2 * f] >= 0) ++crossings;
        }
        if (part.hertz == 0) {
            EXPECT_EQ(loudest, 0);
            continue;
        }
        EXPECT_NEAR(crossings * 44100.0 / static_cast<double>(part.frames), part.hertz, part.hertz * 0.03);
        // The ramps: the first and last samples of a note are near nothing.
        EXPECT_LT(std::abs(static_cast<int>(cue[2 * part.from])), 60);
        EXPECT_LT(std::abs(static_cast<int>(cue[2 * (part.from + part.frames - 1)])), 60);
    }
}

}  // namespace
