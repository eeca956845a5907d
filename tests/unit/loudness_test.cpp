// The loudness meter against libebur128, the standard's reference
// implementation, on the table of fixtures the build makes with sox; and the
// gain a song gets from its loudness and peak.
#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/loudness_cache.h"
#include "platform/pcm/loudness_meter.h"

namespace {

struct Wave {
    int rate = 0, channels = 0;
    std::vector<std::int16_t> samples;
};

// A 16-bit PCM WAV as sox writes it: the chunks walked to "fmt " and "data".
Wave readWave(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wave wave;
    const auto u32 = [&](std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    const auto u16 = [&](std::size_t at) {
        std::uint16_t v;
        std::memcpy(&v, bytes.data() + at, 2);
        return v;
    };
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = u32(at + 4);
        if (id == "fmt ") {
            wave.channels = u16(at + 10);
            wave.rate = static_cast<int>(u32(at + 12));
        }
        if (id == "data") {
            wave.samples.resize(std::min<std::size_t>(size, bytes.size() - at - 8) / 2);
            std::memcpy(wave.samples.data(), bytes.data() + at + 8, wave.samples.size() * 2);
        }
        at += 8 + size + (size & 1);
    }
    return wave;
}

struct Reference {
    double loudness;  // -HUGE_VAL when nothing is above the gates
    double peak;
};

Reference libebur128(const Wave& wave) {
    ebur128_state* state = ebur128_init(static_cast<unsigned>(wave.channels), static_cast<unsigned long>(wave.rate),
                                        EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK);
    // Mono is heard on both sides: dual mono, as the player plays it.
    if (wave.channels == 1) ebur128_set_channel(state, 0, EBUR128_DUAL_MONO);
    ebur128_add_frames_short(state, wave.samples.data(), wave.samples.size() / static_cast<std::size_t>(wave.channels));
    Reference reference{};
    ebur128_loudness_global(state, &reference.loudness);
    reference.peak = 0;
    for (int c = 0; c < wave.channels; ++c) {
        double peak = 0;
        ebur128_sample_peak(state, static_cast<unsigned>(c), &peak);
        reference.peak = std::max(reference.peak, peak);
    }
    ebur128_destroy(&state);
    return reference;
}

TEST(LoudnessMeter, MatchesTheReferenceOnEveryFixture) {
    const char* fixtures[] = {"sine-30-stereo-44k",  "sine-16-mono-22k",  "sine-6-stereo-22k",
                              "noise-16-stereo-44k", "noise-30-mono-44k", "noise-6-stereo-22k",
                              "bursts-in-silence",   "short",             "silence"};
    for (const char* name : fixtures) {
        const Wave wave = readWave(std::string(TEST_SONGS_DIR) + "/loudness-" + name + ".wav");
        ASSERT_GT(wave.samples.size(), 0u) << name;
        const Reference reference = libebur128(wave);
        // Fed in uneven pieces, as a decoder hands them over.
        pcm::LoudnessMeter meter(wave.rate, wave.channels);
        const std::size_t piece = 1152 * static_cast<std::size_t>(wave.channels);
        for (std::size_t at = 0; at < wave.samples.size(); at += piece)
            meter.add(wave.samples.data() + at, std::min(piece, wave.samples.size() - at));
        const std::optional<double> loudness = meter.integrated();
        if (std::isinf(reference.loudness)) {
            EXPECT_FALSE(loudness) << name << " " << *loudness;
        } else {
            ASSERT_TRUE(loudness) << name;
            EXPECT_NEAR(*loudness, reference.loudness, 0.1) << name;
        }
        EXPECT_NEAR(meter.samplePeak(), reference.peak, 1e-6) << name;
    }
}

// The fixtures stand where their names say: the table covers quiet, target
// and loud songs (and the gates have something to gate).
TEST(LoudnessMeter, TheFixturesSpanTheLevelsTheirNamesGive) {
    struct Case {
        const char* name;
        double lufs;
    } cases[] = {{"sine-30-stereo-44k", -30}, {"sine-16-mono-22k", -16},   {"sine-6-stereo-22k", -6},
                 {"noise-16-stereo-44k", -16}, {"noise-30-mono-44k", -30}, {"noise-6-stereo-22k", -6}};
    for (const Case& c : cases) {
        const Wave wave = readWave(std::string(TEST_SONGS_DIR) + "/loudness-" + c.name + ".wav");
        pcm::LoudnessMeter meter(wave.rate, wave.channels);
        meter.add(wave.samples.data(), wave.samples.size());
        ASSERT_TRUE(meter.integrated()) << c.name;
        EXPECT_NEAR(*meter.integrated(), c.lufs, 1.0) << c.name;
    }
    // Bursts of -3 LUFS in silence: the silence is gated away, not averaged in.
    const Wave bursts = readWave(std::string(TEST_SONGS_DIR) + "/loudness-bursts-in-silence.wav");
    pcm::LoudnessMeter meter(bursts.rate, bursts.channels);
    meter.add(bursts.samples.data(), bursts.samples.size());
    EXPECT_GT(*meter.integrated(), -6.0);
}

// The cache beside the program: what it keeps comes back after a restart,
// known by path and by stamp (size, time and fingerprint); a broken file or
// line costs only itself.
TEST(LoudnessCache, KeepsEachSongByPathAndStamp) {
    platform::LoudnessCache cache;
    cache.put({"C:\\Music\\\xd2\xb9\xc7\xfa.mp3", {4000000, 133000000000000000ull, 0xfedcba9876543210ull},
               pcm::Loudness{-23.25, 0.5}});  // 夜曲
    cache.put({"D:\\silence.mp3", {10, 20, 30}, std::nullopt});
    cache.put({"D:\\a.mp3", {1, 2, 3}, pcm::Loudness{-10, 0.9}});
    cache.put({"d:\\A.MP3", {1, 3, 4}, pcm::Loudness{-12, 0.8}});  // the same file, measured again
    platform::LoudnessCache again;
    again.read(cache.text());
    const platform::MeasuredSong* song = again.find("c:\\music\\\xd2\xb9\xc7\xfa.mp3");
    ASSERT_NE(song, nullptr);
    EXPECT_TRUE(song->stamp == (platform::FileStamp{4000000, 133000000000000000ull, 0xfedcba9876543210ull}));
    EXPECT_NEAR(song->loudness->lufs, -23.25, 1e-6);
    EXPECT_NEAR(song->loudness->peak, 0.5, 1e-6);
    ASSERT_NE(again.find("D:\\silence.mp3"), nullptr);
    EXPECT_FALSE(again.find("D:\\silence.mp3")->loudness);
    EXPECT_TRUE(again.find("D:\\a.mp3")->stamp == (platform::FileStamp{1, 3, 4}));
    EXPECT_NEAR(again.find("D:\\a.mp3")->loudness->lufs, -12, 1e-6);
    EXPECT_EQ(again.find("D:\\b.mp3"), nullptr);
    EXPECT_EQ(again.size(), 3u);
    EXPECT_EQ(again.text(), cache.text());
    // A copy stands on its own (the player's thread takes one).
    platform::LoudnessCache copy = again;
    again.put({"D:\\a.mp3", {9, 9, 9}, std::nullopt});
    EXPECT_TRUE(copy.find("d:\\a.mp3")->stamp == (platform::FileStamp{1, 3, 4}));
    EXPECT_EQ(copy.text(), cache.text());

    platform::LoudnessCache full;
    for (std::size_t i = 0; i <= platform::LoudnessCache::kMostEntries; ++i)
        full.put({"C:\\" + std::to_string(i) + ".mp3", {1, 1, 1}, std::nullopt});
    EXPECT_EQ(full.find("C:\\0.mp3"), nullptr);  // the oldest went
    EXPECT_NE(full.find("C:\\5000.mp3"), nullptr);
    EXPECT_EQ(full.size(), platform::LoudnessCache::kMostEntries);
}

// A line is used only if it reads as written and holds a loudness its peak
// can hold: any other measures its song again.
TEST(LoudnessCache, LeavesOutLinesNoMeasurementWrote) {
    const std::string header = "jukebox loudness 2\r\n", stamp = "1\t2\t00000000000000ff\t";
    struct Case {
        std::string text;
        bool kept;
    } cases[] = {
        {"", false},
        {"not a cache\r\n" + stamp + "-16\t0.5\tC:\\a.mp3\r\n", false},
        {header + stamp + "-16\t0.5\tC:\\a.mp3\r\n", true},
        {"jukebox loudness 2\n" + stamp + "-16\t0.5\tC:\\a.mp3\n", true},
        {header + stamp + "-\t-\tC:\\a.mp3\r\n", true},
        {header + stamp + "-40\t1\tC:\\a.mp3\r\n", true},     // quiet, with one full-scale click
        {header + stamp + "6.0\t1\tC:\\a.mp3\r\n", true},     // as loud as full scale gets
        {header + stamp + "-40\t0\tC:\\a.mp3\r\n", false},    // a peak of silence
        {header + stamp + "-40.000000\t0.000000\tC:\\a.mp3\r\n", false},
        {header + stamp + "-40\t0.000001\tC:\\a.mp3\r\n", false},  // -120 dBFS cannot hold -40 LUFS
        {header + stamp + "-4\t0.25\tC:\\a.mp3\r\n", false},  // -12 dBFS cannot hold -4 LUFS
        {header + stamp + "8\t1\tC:\\a.mp3\r\n", false},      // louder than full scale
        {header + stamp + "-16\t7\tC:\\a.mp3\r\n", false},
        {header + stamp + "nan\t0.5\tC:\\a.mp3\r\n", false},
        {header + stamp + "1e5\t0.5\tC:\\a.mp3\r\n", false},
        {header + stamp + "-\t0.5\tC:\\a.mp3\r\n", false},
        {header + stamp + "-16\t0.5\t\r\n", false},
        {header + "x\t2\t00000000000000ff\t-16\t0.5\tC:\\a.mp3\r\n", false},
        {header + "99999999999999999999999\t2\t00000000000000ff\t-16\t0.5\tC:\\a.mp3\r\n", false},
        {header + "1\t2\tff\t-16\t0.5\tC:\\a.mp3\r\n", false},
        {header + "1\t2\t00000000000000fg\t-16\t0.5\tC:\\a.mp3\r\n", false},
        // The first version's lines, without a fingerprint: measured again.
        {"jukebox loudness 1\r\n1\t2\t-16\t0.5\tC:\\a.mp3\r\n", false},
    };
    for (const Case& c : cases) {
        platform::LoudnessCache read;
        read.read(c.text);
        EXPECT_EQ(read.find("C:\\a.mp3") != nullptr, c.kept) << c.text;
    }
}

// However large the file, reading stops at the entries the cache keeps, or
// at its size limit, where a line cut in two is left out.
TEST(LoudnessCache, ReadsNoMoreThanItKeeps) {
    const auto line = [](std::size_t i, const std::string& path) {
        return std::to_string(i + 1) + "\t2\t00000000000000ff\t-16.000000\t0.500000\t" + path + "\r\n";
    };
    std::string text = "jukebox loudness 2\r\n";
    for (std::size_t i = 0; i < 100000; ++i) text += line(i, "C:\\" + std::to_string(i) + ".mp3");
    platform::LoudnessCache cache;
    cache.read(text);
    EXPECT_EQ(cache.size(), platform::LoudnessCache::kMostEntries);
    EXPECT_NE(cache.find("C:\\0.mp3"), nullptr);
    EXPECT_NE(cache.find("C:\\4999.mp3"), nullptr);
    EXPECT_EQ(cache.find("C:\\5000.mp3"), nullptr);

    // Paths longer than Windows allows: the size limit comes first; the line it cuts is not read short.
    const std::string longFolder = "C:\\" + std::string(900, 'x') + "\\";
    text = "jukebox loudness 2\r\n";
    std::size_t whole = 0;
    for (std::size_t i = 0; text.size() < platform::LoudnessCache::kMostBytes + 1000; ++i) {
        const std::string next = line(i, longFolder + std::to_string(i) + ".mp3");
        if (text.size() + next.size() <= platform::LoudnessCache::kMostBytes) whole = i + 1;
        text += next;
    }
    ASSERT_LT(whole, platform::LoudnessCache::kMostEntries);
    // The limit falls inside a path: read short, it would be another song's.
    const std::size_t limit = platform::LoudnessCache::kMostBytes;
    ASSERT_GT(text.rfind('\t', limit), text.rfind('\n', limit));
    cache.read(text);
    EXPECT_EQ(cache.size(), whole);
    EXPECT_EQ(cache.find(longFolder + std::to_string(whole - 1) + ".mp3")->stamp.size, whole);
}

// The fingerprint tells apart files of one size that differ at either end,
// and only there: the middle of a long file is not read.
TEST(LoudnessCache, TheFingerprintTellsEndsApart) {
    const std::string head(platform::kFingerprintSpan, 'a'), tail(platform::kFingerprintSpan, 'z');
    std::string otherHead = head, otherTail = tail;
    otherHead[1000] = 'b';
    otherTail[platform::kFingerprintSpan - 1] = 'y';
    const std::uint64_t print = platform::fingerprintOf(head, tail);
    EXPECT_NE(platform::fingerprintOf(otherHead, tail), print);
    EXPECT_NE(platform::fingerprintOf(head, otherTail), print);
    EXPECT_NE(platform::fingerprintOf(tail, head), print);
    EXPECT_EQ(platform::fingerprintOf(head, tail), print);
}

}  // namespace
