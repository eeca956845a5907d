/*
 * Renders the cue notes into one buffer of interleaved stereo samples at the device rate, with
 * silence between the notes and a raised-cosine fade at each note's two ends.
 */
#include "platform/pcm/cue_tone.h"

#include <algorithm>
#include <cmath>

#include "platform/pcm/device_format.h"

namespace pcm {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Multiplying before dividing keeps the fraction until the end: 90 ms at 44100 Hz gives 3969
// frames.
int framesOf(int milliseconds) { return kDeviceRate * milliseconds / 1000; }

void appendNote(const CueNote& note, std::vector<std::int16_t>& out) {
    const int frames = framesOf(note.milliseconds);
    const int fade = framesOf(kCueFadeMilliseconds);
    for (int i = 0; i < frames; ++i) {
        // A raised-cosine ramp at both ends: no step, so no click.
        const int edge = std::min(i, frames - 1 - i);
        // edge counts frames to the nearer end; an 8 ms fade is 352 frames, so the ramp is full
        // only from 352 frames in.
        const double ramp = edge >= fade ? 1.0 : 0.5 - 0.5 * std::cos(kPi * edge / fade);
        const double value = kCuePeak * ramp * std::sin(2 * kPi * note.hertz * i / kDeviceRate);
        const auto sample = static_cast<std::int16_t>(std::lround(value));
        // One value on both channels makes the frame.
        out.push_back(sample);
        out.push_back(sample);
    }
}

}  // namespace

std::vector<std::int16_t> cueSamples() {
    std::vector<std::int16_t> out;
    bool first = true;
    for (const CueNote& note : kCueNotes) {
        if (!first) out.insert(out.end(), static_cast<std::size_t>(framesOf(kCueGapMilliseconds)) * kDeviceChannels, 0);
        first = false;
        appendNote(note, out);
    }
    return out;
}

}  // namespace pcm
