#pragma once
// A song's integrated loudness by ITU-R BS.1770-4 (EBU R128) and its sample
// peak, measured as the song is fed in, in its own rate and channels: the
// K-weighting filter (a high shelf and a high pass, made for the rate),
// blocks of 400 ms every 100 ms (75 % overlap), the absolute gate at
// -70 LUFS and the relative gate 10 LU below the loudness of the blocks
// above it. A mono song counts as it is heard, on both sides (dual mono).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pcm {

class LoudnessMeter {
public:
    LoudnessMeter(int rate, int channels);
    // Interleaved 16-bit frames, a whole number of them.
    void add(const std::int16_t* samples, std::size_t count);
    // LUFS; nothing for a song too short for one block (400 ms) or silent.
    std::optional<double> integrated() const;
    // The largest sample, from 0 to 1 (full scale).
    double samplePeak() const { return peak_; }

private:
    struct Biquad {
        double b0, b1, b2, a1, a2;
        double z1 = 0, z2 = 0;
        double run(double x) {
            const double y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };

    int channels_;
    double channelWeight_;                 // 2 for mono: heard on both sides
    std::vector<Biquad> shelf_, highPass_;  // one of each per channel
    std::size_t subBlockFrames_;            // 100 ms
    std::size_t frames_ = 0;                // into the current 100 ms
    double energy_ = 0;                     // weighted squares of the current 100 ms
    std::vector<double> subBlocks_;         // the last four 100 ms energies
    std::vector<double> blocks_;            // mean square of each 400 ms block
    double peak_ = 0;
};

}  // namespace pcm
