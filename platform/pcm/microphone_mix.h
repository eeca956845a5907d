#pragma once
// The microphone through the jukebox into the voice output: what the
// microphone captured and the songs' voice copy, mixed into one stream for
// the voice output, whose clock paces it. The microphone runs on a clock of
// its own; what it captured waits in a short queue whose fill is held at its
// set point by stretching the microphone's sound by at most ±0.5 % (never by
// dropping or repeating any), so the delay stays flat over hours. A stall
// (the system busy for tens of milliseconds) hands over the sound it held
// all at once, which would leave everything after it late for many seconds
// at that rate: while the queue stands that far above its set point, the
// microphone's pauses (quieter than −40 dBFS) are played up to four times
// faster, the speech never. While a song plays the microphone is mixed in
// as chosen: as it is, 12 dB lower, or not at all. A microphone found to
// hear the voice output (pcm::LoopWatch) is muted for good: it would send
// everything round again and again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/pcm/drift_follower.h"
#include "platform/pcm/gain.h"
#include "platform/pcm/loop_watch.h"

namespace pcm {

enum class MicWhileSong { Normal, Lower, Mute };

class MicrophoneMix {
public:
    // The captured sound waits this long (in frames) before it is mixed: room
    // for the microphone's periods to come unevenly.
    static constexpr std::size_t kMicrophoneSetPoint = 44100 * 5 / 1000;
    // The microphone's period: what it hands over at a time, and what the queue holds just after.
    static constexpr std::size_t kPeriod = 44100 * 10 / 1000;
    // Above the set point by more than this, the sound is late from a stall
    // (the periods' unevenness stays within one).
    static constexpr std::size_t kLate = 44100 * 15 / 1000;
    // The microphone's sound captured with nothing drawn in between that
    // tells the voice output has stopped taking sound.
    static constexpr std::size_t kUndrawnLimit = 44100;

    void setWhileSong(MicWhileSong whileSong) { whileSong_ = whileSong; }
    // What the microphone captured, interleaved stereo frames.
    void captured(const std::int16_t* samples, std::size_t frames);
    // The songs' voice copy, as the player makes it.
    void song(const std::int16_t* samples, std::size_t frames);
    void cutSong() { song_.clear(); }
    std::size_t songQueued() const { return song_.size() / 2; }
    // The next `frames` of the voice output: the microphone (stretched to
    // hold its queue at the set point) and the song, mixed.
    void mix(std::size_t frames, std::vector<std::int16_t>& out);
    // Frames of the microphone's sound waiting now.
    std::size_t microphoneQueued() const { return microphone_.size() / 2; }
    // The microphone went or came back: its queue starts again from nothing.
    void restartMicrophone();
    // The voice output is away (pulled out, failing, not found yet; or it
    // has taken nothing for kUndrawnLimit, said or not): the
    // song's copy and what the microphone captures until the next mix() are
    // dropped, not queued, so the microphone's delay after the return is the
    // usual one, whatever the churn.
    void outputAway();
    // Whether the microphone was found to hear the voice output, and muted.
    bool microphoneLooped() const { return loop_.looped(); }

private:
    DriftFollower follower_;
    LoopWatch loop_;
    std::vector<std::int16_t> stretched_, songSent_;
    std::vector<std::int16_t> microphone_, song_;  // short: taken from the front in whole periods
    MicWhileSong whileSong_ = MicWhileSong::Normal;
    bool filling_ = true;  // the queue fills to its set point before it is drawn from
    bool late_ = false;    // from a stall, until the queue is back at its set point
    bool away_ = false;    // the voice output, since outputAway() and until the next mix()
    std::size_t undrawn_ = 0;  // frames captured since the last mix()
};

}  // namespace pcm
