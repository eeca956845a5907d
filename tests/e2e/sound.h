#pragma once
// What the program made heard. The tests' sound system (tests/e2e/wine_env.sh)
// plays each sink in real time and records it as raw samples (16 bits, two
// channels, 44.1 kHz) into a file that grows with the clock: the default
// sink's is named by JUKEBOX_SOUND_FILE. Its devices can be plugged in and
// pulled out while programs run.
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
    // frequencies 300 to 1500 Hz in steps of 100, and 440 Hz. The sound
    // system drops 5 to 100 ms now and then, whoever plays: a silence that
    // short within one tone is counted as that tone, and so is a lone
    // window misread at its edge.
    std::vector<ToneRun> runs() const;
    // Milliseconds from the capture's start to the first window of the tone; -1 when none.
    int onset(int frequency) const;
    // Total milliseconds of the given frequency.
    int heard(int frequency) const;
    // The mean loudness (RMS) of the windows of that frequency; 0 when none.
    double loudness(int frequency) const;
    // The integrated loudness (LUFS) of what was heard from `from` to `to`
    // milliseconds after the capture's start, by ffmpeg's EBU R128 meter;
    // NaN when it could not be measured.
    double loudness(int from, int to) const;
    // The amplitude (of full scale 32768) of one frequency in what was heard
    // from `from` to `to` milliseconds after the capture's start, whatever
    // else sounds with it.
    double level(int frequency, int from, int to) const;
    // Waits until at least `milliseconds` of the frequency have been heard.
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

// The tests' sound system, changed as a user changes theirs: a sink
// ("speakers", "headset", "cable") plugged in or pulled out, or made the
// default. Returns once the change has been made.
enum class SoundChange { Plug, Unplug, Default };
void changeSoundSystem(SoundChange change, const std::string& sink);
// A voice into the microphone: a tone of `hertz` for `seconds`, played into
// the "mic" sink, whose monitor Wine lists as "Monitor of Microphone".
void feedMicrophone(int hertz, int seconds);
constexpr char kMicrophone[] = "Monitor of Microphone";

// The streams that play on the sound system now (not paused); -1 when it does not answer.
int runningStreams();

// A device as the system lists it to Windows programs: where it stands after
// 默认设备 or 无 in the window menu's device submenus (from 1; -1 when it is
// not listed), and its endpoint identifier.
int deviceEntry(const std::string& name);
std::string deviceId(const std::string& name);
// An input device, where it stands after 无 in the window menu's 麦克风 (from 1; -1 when it is not listed).
int inputEntry(const std::string& name);

// The names the sound system gives its sinks, as Windows programs list them.
constexpr char kSpeakers[] = "Speakers";
constexpr char kHeadset[] = "Headset";
constexpr char kCable[] = "CABLE Input (VB-Audio Virtual Cable)";  // longer than waveOut's 31 characters

}  // namespace e2e
