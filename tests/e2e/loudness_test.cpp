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

bool measured(const std::string& folder, const std::string& song) {
    return e2e::readFile(folder + "jukebox-loudness.txt").find(song) != std::string::npos;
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

}  // namespace

// The loudness the program wrote down for `song`; NaN when it has none.
double measuredLoudness(const std::string& folder, const std::string& song) {
    const std::string text = e2e::readFile(folder + "jukebox-loudness.txt");
    const std::size_t name = text.find(song);
    if (name == std::string::npos) return std::nan("");
    const std::size_t line = text.rfind('\n', name) == std::string::npos ? 0 : text.rfind('\n', name) + 1;
    std::size_t field = line;
    for (int tab = 0; tab < 2; ++tab) field = text.find('\t', field) + 1;  // size, time, then the loudness
    char* end = nullptr;
    const double lufs = std::strtod(text.c_str() + field, &end);
    return end == text.c_str() + field ? std::nan("") : lufs;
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
