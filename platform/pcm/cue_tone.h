#pragma once
// The cue the program sounds on the user's own device when it tells them
// something over a game: two short notes, falling, quiet beside a song,
// each faded in and out so that neither clicks. In the device's format.
#include <cstdint>
#include <vector>

namespace pcm {

struct CueNote {
    int hertz;
    int milliseconds;
};
constexpr CueNote kCueNotes[] = {{1319, 90}, {988, 120}};  // E6, then B5
constexpr int kCueGapMilliseconds = 40;
constexpr int kCuePeak = 6000;     // of 32767: about -15 dBFS
constexpr int kCueFadeMilliseconds = 8;

// Interleaved stereo frames at the device's rate.
std::vector<std::int16_t> cueSamples();

}  // namespace pcm
