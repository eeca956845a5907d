// 音量均衡 on the real program: two songs 20 dB apart come out at one
// loudness on the outputs chosen, as ffmpeg's EBU R128 meter hears them on
// the sinks' recordings; a song not measured yet plays as it is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/driver.h"
#include "tests/e2e/songs.h"
#include "tests/e2e/sound.h"
#include "tests/e2e/test_folder.h"

namespace {

// 6 seconds of 1000 Hz at -26 and at -6 LUFS.
const std::string kQuiet = "quiet-26lufs.mp3", kLoud = "loud-6lufs.mp3";

// The voice output on the cable, 音量均衡 as given.
std::string jukeboxIni(int normalize) {
    return "[sound]\r\nvoice=" + std::string(e2e::kCable) + "\r\nvoiceId=" + e2e::deviceId(e2e::kCable) +
           "\r\nnormalize=" + std::to_string(normalize) + "\r\n";
}

constexpr char kCacheFile[] = "jukebox-loudness.txt";

bool measured(const std::string& folder, const std::string& song) {
    return e2e::readFile(folder + kCacheFile).find(song) != std::string::npos;
}

struct Heard {
    double speakers, cable;
};

// Plays the row's song (on F5 onwards) and measures 4.5 s of its middle on both sinks.
Heard play(WORD key) {
    e2e::SoundCapture speakers, cable("JUKEBOX_CABLE_FILE");
    e2e::pressKey(key);
    Sleep(6000);
    return {speakers.loudness(800, 5300), cable.loudness(800, 5300)};
}

TEST(Normalizing, BothCopiesOfTwoSongs20DbApartComeOutAtMinus16Lufs) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + kQuiet, e2e::songsFolder() + kLoud}));
    e2e::writeFile(folder + "jukebox.ini", jukeboxIni(2));
    e2e::Player player(folder);
    e2e::bringDesktopToFront();
    ASSERT_TRUE(e2e::waitUntil([&] { return measured(folder, kQuiet) && measured(folder, kLoud); }, 20000));
    for (WORD key : {WORD{VK_F5}, WORD{VK_F6}}) {
        const Heard heard = play(key);
        EXPECT_NEAR(heard.speakers, -16, 1) << key;
        EXPECT_NEAR(heard.cable, -16, 1) << key;
    }
}

TEST(Normalizing, OnlyForTheVoiceOutputLeavesTheUsersCopyAsItIs) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + kQuiet, e2e::songsFolder() + kLoud}));
    e2e::writeFile(folder + "jukebox.ini", jukeboxIni(0));
    e2e::Player player(folder);
    // 音量均衡 ▸ 只用于语音输出, as the user chooses it.
    e2e::chooseFromWindowMenu(e2e::WindowMenuItem::Normalize, 1);
    EXPECT_NE(e2e::readFile(folder + "jukebox.ini").find("normalize=1"), std::string::npos);
    e2e::bringDesktopToFront();
    ASSERT_TRUE(e2e::waitUntil([&] { return measured(folder, kQuiet) && measured(folder, kLoud); }, 20000));
    const Heard quiet = play(VK_F5), loud = play(VK_F6);
    EXPECT_NEAR(quiet.speakers, -26, 1);
    EXPECT_NEAR(loud.speakers, -6.5, 1);
    EXPECT_NEAR(quiet.cable, -16, 1);
    EXPECT_NEAR(loud.cable, -16, 1);
}

// The pack's first song is four minutes long: measuring it keeps the loud
// song waiting, and the loud song pressed meanwhile plays as it is; once
// measured, at -16 LUFS.
TEST(Normalizing, ASongPlayedBeforeItsMeasurementPlaysAsItIs) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini",
                   e2e::packOfSongs("P", {e2e::songsFolder() + "song4min.mp3", e2e::songsFolder() + kLoud}));
    e2e::writeFile(folder + "jukebox.ini", jukeboxIni(2));
    e2e::Player player(folder);
    e2e::bringDesktopToFront();
    ASSERT_FALSE(measured(folder, kLoud));
    const Heard before = play(VK_F6);
    EXPECT_NEAR(before.speakers, -6.5, 1);
    EXPECT_NEAR(before.cable, -6.5, 1);
    ASSERT_TRUE(e2e::waitUntil([&] { return measured(folder, kLoud); }, 30000));
    const Heard after = play(VK_F6);
    EXPECT_NEAR(after.speakers, -16, 1);
    EXPECT_NEAR(after.cable, -16, 1);
}

// However large the cache file, a key pressed as the program starts plays at
// once: the measuring thread reads no more than the cache keeps, and the
// player never waits for it.
TEST(Normalizing, AHugeCacheFileKeepsNoKeyWaiting) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + kLoud}));
    e2e::writeFile(folder + "jukebox.ini", jukeboxIni(2));
    std::string cache = "jukebox loudness 2\r\n";
    for (int i = 0; i < 100000; ++i)
        cache += "96965\t1\t00000000000000ff\t-16.000000\t0.500000\tC:\\Music\\" + std::to_string(i) + ".mp3\r\n";
    e2e::writeFile(folder + kCacheFile, cache);
    e2e::Player player(folder);
    e2e::bringDesktopToFront();
    e2e::SoundCapture speakers;
    e2e::pressKey(VK_F5);
    ASSERT_TRUE(speakers.waitUntilHeard(1000, 1000, 5000));
    EXPECT_LT(speakers.onset(1000), 1500);
}

// The cache line of the loud song, its loudness and peak (the two fields
// before the path) replaced by `measured`.
std::string withMeasurement(const std::string& cache, const std::string& song, const std::string& measured) {
    const std::size_t pathTab = cache.rfind('\t', cache.find(song));
    const std::size_t loudnessTab = cache.rfind('\t', cache.rfind('\t', pathTab - 1) - 1);
    return cache.substr(0, loudnessTab + 1) + measured + cache.substr(pathTab);
}

// A run of the program in `folder` (its pack's only song on F5, 音量均衡 on
// both copies) until the song is measured.
void measureInOneRun(const std::string& folder, const std::string& song) {
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {song}));
    e2e::writeFile(folder + "jukebox.ini", jukeboxIni(2));
    e2e::Player player(folder);
    ASSERT_TRUE(e2e::waitUntil([&] { return measured(folder, song.substr(song.rfind('\\') + 1)); }, 20000));
}

// The next run measures the song again (the cache file changes from
// `before`), and plays it at -16 LUFS on both copies.
void expectMeasuredAgain(const std::string& folder, const std::string& before) {
    e2e::Player player(folder);
    e2e::bringDesktopToFront();
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::readFile(folder + kCacheFile) != before; }, 20000));
    const Heard heard = play(VK_F5);
    EXPECT_NEAR(heard.speakers, -16, 1);
    EXPECT_NEAR(heard.cable, -16, 1);
}

// A line no measurement wrote, a peak of silence for a loud song, is not
// trusted: the song is measured again and comes out at -16 LUFS, not raised
// by 12 dB into clipping.
TEST(Normalizing, ACacheLineWhosePeakCannotHoldItsLoudnessIsMeasuredAgain) {
    const std::string folder = e2e::testFolder();
    measureInOneRun(folder, e2e::songsFolder() + kLoud);
    const std::string doctored = withMeasurement(e2e::readFile(folder + kCacheFile), kLoud, "-40.000000\t0.000000");
    e2e::writeFile(folder + kCacheFile, doctored);
    expectMeasuredAgain(folder, doctored);
}

FILETIME lastWriteTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// A song replaced by another of the same size, its write time set back (as
// `touch -r` does): its fingerprint tells them apart, and it is measured again.
TEST(Normalizing, ASongReplacedByOneOfTheSameSizeAndTimeIsMeasuredAgain) {
    const std::string folder = e2e::testFolder(), song = folder + "song.mp3";
    ASSERT_TRUE(CopyFileA((e2e::songsFolder() + kLoud).c_str(), song.c_str(), FALSE));
    measureInOneRun(folder, song);
    const FILETIME written = lastWriteTime(song);
    ASSERT_TRUE(CopyFileA((e2e::songsFolder() + kQuiet).c_str(), song.c_str(), FALSE));
    {
        const HANDLE file = CreateFileA(song.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        SetFileTime(file, nullptr, nullptr, &written);
        CloseHandle(file);
    }
    const FILETIME now = lastWriteTime(song);
    ASSERT_EQ(CompareFileTime(&now, &written), 0);
    expectMeasuredAgain(folder, e2e::readFile(folder + kCacheFile));
}

// A cache file that cannot be replaced (a folder of its name; a read-only
// file too on Windows, which Wine replaces since it runs as root): the user
// is told once, no temporary file stays beside the program, and what was
// measured holds for the run.
TEST(Normalizing, ACacheFileThatCannotBeWrittenIsToldOnceAndLeavesNothingBehind) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + kQuiet, e2e::songsFolder() + kLoud}));
    e2e::writeFile(folder + "jukebox.ini", jukeboxIni(2));
    CreateDirectoryA((folder + kCacheFile).c_str(), nullptr);
    e2e::Player player(folder);
    EXPECT_EQ(e2e::messageBoxText(player.processId(), 20000),
              e2e::cp936("无法写入 jukebox-loudness.txt（它是只读的，或有同名的文件夹）：测出的响度只在这次运行中有效，"
                         "下次启动时会重新测量。"));
    e2e::closeMessageBox(player.processId());
    EXPECT_FALSE(e2e::fileExists(folder + kCacheFile + ".new"));
    e2e::bringDesktopToFront();
    Sleep(1000);  // the second song's measuring, a moment after the first's
    const Heard loud = play(VK_F6);
    EXPECT_NEAR(loud.speakers, -16, 1);
    EXPECT_EQ(e2e::messageBoxText(player.processId(), 0), "") << "told again";
    EXPECT_FALSE(e2e::fileExists(folder + kCacheFile + ".new"));
}

}  // namespace

// The loudness the program wrote down for `song`; NaN when it has none.
double measuredLoudness(const std::string& folder, const std::string& song) {
    const std::string text = e2e::readFile(folder + kCacheFile);
    const std::size_t name = text.find(song);
    if (name == std::string::npos) return std::nan("");
    const std::size_t line = text.rfind('\n', name) == std::string::npos ? 0 : text.rfind('\n', name) + 1;
    std::size_t field = line;
    for (int tab = 0; tab < 3; ++tab) field = text.find('\t', field) + 1;  // size, time, fingerprint, then the loudness
    char* end = nullptr;
    const double lufs = std::strtod(text.c_str() + field, &end);
    return end == text.c_str() + field || *end != '\t' ? std::nan("") : lufs;
}

// An M4A is measured as the tone it was encoded from, by the same meter:
// what the encoder's delay and padding add is silence the meter would count.
TEST(Normalizing, AnM4aMeasuresAsTheToneItWasMadeFrom) {
    const std::string folder = e2e::testFolder();
    const std::vector<std::string> songs = {"formats/tone-44100-2ch.m4a", "formats/tone-44100-2ch-16.wav",
                                            "formats/tone-48000-1ch.m4a", "formats/tone-48000-1ch-16.wav"};
    std::vector<std::string> paths;
    for (const auto& song : songs) paths.push_back(e2e::songsFolder() + song);
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", paths));
    e2e::writeFile(folder + "jukebox.ini", jukeboxIni(2));
    e2e::Player player(folder);
    ASSERT_TRUE(e2e::waitUntil(
        [&] {
            for (const auto& song : songs)
                if (std::isnan(measuredLoudness(folder, song.substr(8)))) return false;
            return true;
        },
        20000));
    for (std::size_t i = 0; i < songs.size(); i += 2) {
        const double m4a = measuredLoudness(folder, songs[i].substr(8)), wav = measuredLoudness(folder, songs[i + 1].substr(8));
        ASSERT_FALSE(std::isnan(wav)) << songs[i + 1];
        EXPECT_NEAR(m4a, wav, 0.1) << songs[i];
    }
}
