#pragma once
// A microphone that hears the voice output (the cable's own other end, or a
// device that plays the voice output where the microphone hears it) sends
// what it hears round again and again: an endless copy in the voice chat
// that the user never hears. It is told by what the jukebox itself puts in
// the voice output, the songs' voice copy, coming back in the microphone:
// the same waveform, at least half as loud, within half a second. A microphone that
// hears the user's own speakers picks the song up too, but faint and blurred
// by the room; the microphone's own sound, which goes into the voice output
// as well, is not looked for, since a steady hum would seem to come back.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pcm {

class LoopWatch {
public:
    LoopWatch();
    // The songs' part of what went into the voice output just now,
    // interleaved stereo frames (silence where no song played).
    void sent(const std::int16_t* samples, std::size_t frames);
    // What the microphone captured just now, interleaved stereo frames.
    void heard(const std::int16_t* samples, std::size_t frames);
    // Whether the microphone has been found to hear the voice output; it stays so.
    bool looped() const { return looped_; }

    // Frames averaged into one value of the watch's coarser signal (~5.5 kHz).
    static constexpr std::size_t kStep = 8;

private:
    void look();

    struct Stream {
        explicit Stream(std::size_t size) : values(size) {}
        void add(const std::int16_t* samples, std::size_t frames);
        float at(std::size_t back) const;  // 0: the newest value
        std::vector<float> values;           // a ring
        std::size_t count = 0;               // values added in all
        long sum = 0;                        // of the frames of the value being made
        std::size_t summed = 0;
    };
    Stream sent_, heard_;
    std::vector<float> window_, span_;  // the last look's copies of both, newest first
    std::size_t sinceLook_ = 0;  // values heard since the last look
    std::size_t songLeft_ = 0;   // values heard from now on that may still hold the song's copy
    bool looped_ = false;
};

}  // namespace pcm
