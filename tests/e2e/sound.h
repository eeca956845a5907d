#pragma once
// What the program made heard: Wine's sound output lands as raw samples (16
// bits, two channels, 44.1 kHz) in the file named by JUKEBOX_SOUND_FILE.
#include <string>
#include <vector>

namespace e2e {

struct ToneRun {
    int frequency;  // Hz; 0 for silence
    int milliseconds;
};

class SoundCapture {
public:
    // Hears from now on what reaches the sink named by the environment
    // variable: the default device's, JUKEBOX_CABLE_FILE or JUKEBOX_HEADSET_FILE.
    explicit SoundCapture(const char* sink = "JUKEBOX_SOUND_FILE");
    // The tones heard since, as runs of 20 ms windows, with candidate
    // frequencies 300 to 1500 Hz in steps of 100, and 440 Hz.
    std::vector<ToneRun> runs() const;
    // Total milliseconds of the given frequency.
    int heard(int frequency) const;
    // The mean loudness (RMS) of the windows of that frequency; 0 when none.
    double loudness(int frequency) const;
    // Waits until at least `milliseconds` of the frequency have been heard.
    // The sink takes sound as fast as Wine hands it over, which can be ahead
    // of the clock: a test that cuts a song waits for the song's sound, not
    // for the time it would take to play.
    bool waitUntilHeard(int frequency, int milliseconds, unsigned long timeout = 5000) const;

private:
    struct Window {  // 20 ms
        int frequency;
        double rms;
    };
    std::vector<Window> windows() const;

    std::string path_;
    long long start_ = 0;
};

std::string describe(const std::vector<ToneRun>& runs);

}  // namespace e2e
