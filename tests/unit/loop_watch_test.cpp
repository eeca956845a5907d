// A microphone that hears the voice output: the mixer and a sound system
// simulated 10 ms at a time, where the microphone is the voice output's
// monitor (all it sends comes back after a delay), or a real microphone
// with the user's own voice, a hum, or the song from the user's speakers
// through a room. A loop is muted within a second of the song that shows
// it, and leaves nothing going round; a microphone that only hears the room
// is never muted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <vector>

#include "platform/pcm/microphone_mix.h"

namespace {

using Samples = std::vector<std::int16_t>;
constexpr std::size_t kPeriod = pcm::MicrophoneMix::kPeriod;
constexpr double kPi = 3.14159265358979;
constexpr int kSongFrom = 100, kSongTo = 400, kPeriods = 800;  // in periods of 10 ms

// A song: three notes at a time that change every 150 ms, or one steady tone.
double songAt(long at, bool tone) {
    const auto frame = static_cast<double>(at);
    if (tone) return 6000 * std::sin(2 * kPi * 1000 * frame / 44100.0);
    const long note = at / 6615;
    double value = 0;
    for (long voice = 0; voice < 3; ++voice) {
        const double hertz = 110 * std::pow(2.0, static_cast<double>((note * 7 + voice * 5 + note * note % 11) % 36) / 12);
        value += 2500 * std::sin(2 * kPi * hertz * frame / 44100.0);
    }
    return value;
}

struct Case {
    const char* what;
    bool monitor;         // the microphone is the voice output's monitor
    int delayMs;          // from the voice output back to the microphone
    pcm::MicWhileSong whileSong;
    bool toneSong;
    int humHertz;         // the microphone's own sound: a hum (0: none)
    bool room;            // it hears the user's speakers through a room
};

struct Outcome {
    bool looped = false;
    int mutedAt = -1;       // the period the microphone was found looped
    double after = 0;       // the voice output's RMS from 1 s after the song to the end
};

Outcome run(const Case& c) {
    pcm::MicrophoneMix mix;
    mix.setWhileSong(c.whileSong);
    std::deque<std::int16_t> monitor(static_cast<std::size_t>(c.delayMs) * 441 / 10 * 2, 0);
    // The room: the song from the speakers, faint, in many reflections over 200 ms.
    std::vector<std::pair<long, double>> reflections;
    std::srand(7);
    for (int i = 0; i < 60; ++i)
        reflections.push_back({441 * (3 + std::rand() % 200) / 10, 0.02 * std::exp(-i / 20.0) * (std::rand() % 2 ? 1 : -1)});
    Samples heard(2 * kPeriod), song(2 * kPeriod), out;
    Outcome result;
    double sum = 0;
    long summed = 0;
    for (int period = 0; period < kPeriods; ++period) {
        const bool songPlays = period >= kSongFrom && period < kSongTo;
        for (std::size_t i = 0; i < kPeriod; ++i) {
            const long frame = static_cast<long>(period * kPeriod + i);
            double value = c.humHertz ? 3000 * std::sin(2 * kPi * c.humHertz * static_cast<double>(frame) / 44100.0) : 0;
            value += std::rand() % 61 - 30;  // the microphone's own noise
            if (c.room)
                for (const auto& [delay, gain] : reflections) {
                    const long at = frame - delay;
                    if (at >= kSongFrom * static_cast<long>(kPeriod) && at < kSongTo * static_cast<long>(kPeriod))
                        value += 4 * gain * songAt(at, c.toneSong);  // a quarter as loud as the voice copy, in all
                }
            if (c.monitor) {
                value = monitor.front();
                monitor.pop_front();
                monitor.pop_front();
            }
            heard[2 * i] = heard[2 * i + 1] = static_cast<std::int16_t>(std::lround(value));
            song[2 * i] = song[2 * i + 1] = static_cast<std::int16_t>(std::lround(songAt(frame, c.toneSong)));
        }
        mix.captured(heard.data(), kPeriod);
        if (songPlays) mix.song(song.data(), kPeriod);
        out.clear();
        mix.mix(kPeriod, out);
        monitor.insert(monitor.end(), out.begin(), out.end());
        if (mix.microphoneLooped() && result.mutedAt < 0) result.mutedAt = period;
        if (period >= kSongTo + 100)
            for (std::int16_t s : out) {
                sum += double(s) * s;
                ++summed;
            }
    }
    result.looped = mix.microphoneLooped();
    result.after = std::sqrt(sum / static_cast<double>(summed));
    return result;
}

TEST(LoopWatch, AMicrophoneThatHearsTheVoiceOutputIsMutedWithinASecondOfTheSong) {
    const Case cases[] = {
        {"monitor, 30 ms", true, 30, pcm::MicWhileSong::Normal, false, 0, false},
        {"monitor, 120 ms", true, 120, pcm::MicWhileSong::Normal, false, 0, false},
        {"monitor, 450 ms", true, 450, pcm::MicWhileSong::Normal, false, 0, false},
        {"monitor, lowered", true, 80, pcm::MicWhileSong::Lower, false, 0, false},
        {"monitor, muted while the song plays", true, 80, pcm::MicWhileSong::Mute, false, 0, false},
        {"monitor, a steady tone for a song", true, 60, pcm::MicWhileSong::Normal, true, 0, false},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c);
        EXPECT_TRUE(r.looped) << c.what;
        EXPECT_GE(r.mutedAt, kSongFrom) << c.what;
        EXPECT_LE(r.mutedAt, kSongFrom + 100) << c.what;
        // Nothing goes round any more once the song is over.
        EXPECT_LT(r.after, 1) << c.what;
    }
}

TEST(LoopWatch, AMicrophoneThatHearsOnlyTheRoomOrItsOwnHumIsNeverMuted) {
    const Case cases[] = {
        {"a hum", false, 0, pcm::MicWhileSong::Normal, false, 500, false},
        {"the speakers through a room", false, 0, pcm::MicWhileSong::Normal, false, 0, true},
        {"the speakers through a room, a tone", false, 0, pcm::MicWhileSong::Lower, true, 0, true},
        {"a hum and the room", false, 0, pcm::MicWhileSong::Normal, false, 300, true},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c);
        EXPECT_FALSE(r.looped) << c.what;
        if (c.humHertz) {
            EXPECT_GT(r.after, 1500) << c.what;  // the hum goes on into the voice output
        }
    }
}

}  // namespace
