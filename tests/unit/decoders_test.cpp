/*
 * Tests the program's song decoders end to end. Each file test opens a test song through
 * decode::openSong with a SystemDecoders that yields nothing, drains the decoder into interleaved
 * 16-bit PCM, and checks the rate, channel count, exact length and tone pitch. Broken and
 * mislabelled files must either open with bounded length or refuse to open. A FLAC file with one
 * frame header destroyed is decoded from memory through MemorySource and compared with the intact
 * decode sample by sample. Loudness is checked against libebur128 on the WAV, and container
 * detection is checked on short leading byte strings.
 */
#include "platform/decode/open_song.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/decode/flac_decoder.h"
#include "platform/decode/flac_frame.h"
#include "platform/pcm/loudness_meter.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Every test song lives in the formats subfolder of the TEST_SONGS_DIR folder given at build time.
std::string song(const std::string& name) { return std::string(TEST_SONGS_DIR) + "/formats/" + name; }

class NoSystemDecoders : public decode::SystemDecoders {
public:
    // Returning null for every container means only the decoders openSong builds itself can
    // produce sound in these tests.
    std::unique_ptr<decode::Decoder> open(decode::Container, mp3::ByteSource&) override { return nullptr; }
};

// pcm is interleaved, so frames() divides by the channel count. Zero channels or zero rate give 0
// instead of a division by zero, so a file that never opened reports 0 seconds, which the 0 to 0
// bounds of the broken-file cases rely on.
struct Decoded {
    bool opened = false;
    decode::StreamFormat format;
    std::vector<std::int16_t> pcm;
    std::size_t frames() const { return format.channels ? pcm.size() / static_cast<std::size_t>(format.channels) : 0; }
    double seconds() const { return format.sampleRate ? static_cast<double>(frames()) / format.sampleRate : 0; }
};

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
// void.
Decoded decodeFile(const std::string& path) {
    Decoded result;
    auto file = std::make_unique<mp3::FileSource>(path);
    EXPECT_TRUE(file->isOpen()) << path;
    NoSystemDecoders none;
    auto decoder = decode::openSong(std::move(file), none);
    if (!decoder) return result;
    result.opened = true;
    result.format = decoder->format();
    // Bounded: a decoder that never ends fails here instead of hanging.
    for (int block = 0; block < 1'000'000 && decoder->decode(result.pcm); ++block) {
    }
    return result;
}

// The tone's pitch, from the rising zero crossings of its first channel.
double pitchOf(const Decoded& d) {
    // For example, a 1000 Hz tone lasting 1.5 s has about 1500 rising crossings, and 1500 / 1.5
    // gives 1000.
    int crossings = 0;
    const std::size_t step = static_cast<std::size_t>(d.format.channels);
    for (std::size_t i = step; i < d.pcm.size(); i += step)
        if (d.pcm[i - step] < 0 && d.pcm[i] >= 0) ++crossings;
    return crossings / d.seconds();
}

// The largest step between neighbouring samples of the first channel, near the
// start and the end: a click is a step far above the tone's own.
int largestStepAtTheEdges(const Decoded& d) {
    const std::size_t step = static_cast<std::size_t>(d.format.channels);
    // At 44100 Hz in stereo this is 441 frames, which is 882 interleaved samples.
    const std::size_t edge = static_cast<std::size_t>(d.format.sampleRate / 100) * step;  // 10 ms
    // The value starts with the jump from silence into the first sample plus the jump from the
    // last frame's first channel back to silence, so a file that starts or ends mid-wave counts as
    // a click.
    int largest = std::abs(d.pcm.front()) + std::abs(d.pcm[d.pcm.size() - step]);
    for (std::size_t i = step; i < d.pcm.size(); i += step)
        if (i < edge || i + edge > d.pcm.size()) largest = std::max(largest, std::abs(d.pcm[i] - d.pcm[i - step]));
    return largest;
}

TEST(Decoders, PlayEveryFormatAtItsLengthAndPitch) {
    for (const char* rate : {"44100", "48000"}) {
        for (const int channels : {1, 2}) {
            for (const char* bits : {"16", "24"}) {
                const std::string name = std::string("tone-") + rate + "-" + std::to_string(channels) + "ch-" + bits;
                // The mono tones are 800 Hz and the stereo tones are 1000 Hz.
                const double pitch = channels == 1 ? 800 : 1000;
                // A 0.5 amplitude tone steps at most 2π f / rate × 16384 per sample.
                const int toneStep = static_cast<int>(2 * M_PI * pitch / std::atoi(rate) * 16384);
                const Decoded wav = decodeFile(song(name + ".wav"));
                for (const char* extension : {".wav", ".flac"}) {
                    SCOPED_TRACE(name + extension);
                    // The WAV is decoded once and reused both here and in the lossless comparison
                    // below.
                    const Decoded d = extension == std::string(".wav") ? wav : decodeFile(song(name + extension));
                    ASSERT_TRUE(d.opened);
                    EXPECT_EQ(d.format.sampleRate, std::atoi(rate));
                    EXPECT_EQ(d.format.channels, channels);
                    // A tolerance of zero demands exactly 66150 frames at 44100 Hz, or exactly
                    // 72000 frames at 48000 Hz.
                    EXPECT_NEAR(d.seconds(), 1.5, 0.0);
                    EXPECT_NEAR(pitchOf(d), pitch, pitch * 0.01);
                    EXPECT_LT(largestStepAtTheEdges(d), 2 * toneStep);
                }
                // Lossless is lossless: FLAC gives back the WAV's samples exactly.
                EXPECT_EQ(decodeFile(song(name + ".flac")).pcm, wav.pcm) << name;
            }
        }
    }
}

// The loudness of what a decoder hands out, by the program's meter, against
// libebur128 on the tone's WAV: every format measures as its original does.
TEST(Decoders, EveryFormatMeasuresAsLoudAsItsOriginal) {
    // The four names cover both rates, both channel counts and both bit depths.
    for (const char* name : {"tone-44100-1ch-16", "tone-48000-2ch-24", "tone-44100-2ch-16", "tone-48000-1ch-24"}) {
        const Decoded wav = decodeFile(song(std::string(name) + ".wav"));
        ebur128_state* state =
            ebur128_init(static_cast<unsigned>(wav.format.channels), static_cast<unsigned long>(wav.format.sampleRate),
                         EBUR128_MODE_I);
        // With DUAL_MONO, libebur128 weights the single channel as if it played on both sides.
        if (wav.format.channels == 1) ebur128_set_channel(state, 0, EBUR128_DUAL_MONO);
        // The count passed is frames per channel, not samples.
        ebur128_add_frames_short(state, wav.pcm.data(), wav.frames());
        double reference = 0;
        ebur128_loudness_global(state, &reference);
        ebur128_destroy(&state);
        for (const char* extension : {".wav", ".flac"}) {
            const Decoded d = decodeFile(song(name + std::string(extension)));
            pcm::LoudnessMeter meter(d.format.sampleRate, d.format.channels);
            meter.add(d.pcm.data(), d.pcm.size());
            // integrated() can be empty, so it is asserted before it is dereferenced on the next
            // line.
            ASSERT_TRUE(meter.integrated()) << name << extension;
            EXPECT_NEAR(*meter.integrated(), reference, 0.1) << name << extension;
        }
    }
}

// Both six-channel files must come out as two channels at the first pair's pitch. The u8 file runs
// at 22050 Hz.
TEST(Decoders, TakeEveryKindOfSampleAndPlayTheFrontPairOfMoreChannels) {
    struct Case {
        const char* file;
        int rate, channels;
        double pitch;
    } cases[] = {
        {"tone-float32.wav", 44100, 2, 1000}, {"tone-u8.wav", 22050, 1, 800},
        {"tone-6ch.wav", 44100, 2, 1000},     {"tone-6ch.flac", 44100, 2, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Decoded d = decodeFile(song(c.file));
        ASSERT_TRUE(d.opened);
        EXPECT_EQ(d.format.sampleRate, c.rate);
        EXPECT_EQ(d.format.channels, c.channels);
        EXPECT_NEAR(d.seconds(), 1.5, 0.0);
        EXPECT_NEAR(pitchOf(d), c.pitch, c.pitch * 0.01);
    }
}

// An unopened file measures 0 seconds, so its bounds are 0 and 0.
TEST(Decoders, BrokenFilesPlayWhatIsWholeAndNeverHang) {
    struct Case {
        const char* file;
        bool opens;
        double leastSeconds, mostSeconds;
    } cases[] = {
        // Cut at half of 10 s.
        {"truncated.wav", true, 4.9, 5.1},
        {"truncated.flac", true, 4.5, 5.1},
        // A frame that fails its check is silence of its length: the song keeps its time.
        {"bad-crc.flac", true, 10.0, 10.0},
        // Ogg is told apart and stays silent, never read as MP3 frames.
        {"tone-44100-2ch-16.ogg", false, 0, 0},
        {"empty.wav", false, 0, 0},
        {"empty.flac", false, 0, 0},
        // A chunk before the format that claims 4 GB: no format, no sound.
        {"huge-chunk.wav", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Decoded d = decodeFile(song(c.file));
        EXPECT_EQ(d.opened, c.opens);
        EXPECT_GE(d.seconds(), c.leastSeconds);
        EXPECT_LE(d.seconds(), c.mostSeconds);
    }
}

// The loop runs only over the truncated file's length; bad-crc.flac is 10 s long, so bad.pcm is
// the longer of the two.
TEST(Decoders, AFrameThatFailsItsCheckIsSilenceNotNoise) {
    // The byte changed lies in the first half, which truncated.flac holds intact.
    const Decoded good = decodeFile(song("truncated.flac"));
    const Decoded bad = decodeFile(song("bad-crc.flac"));
    ASSERT_TRUE(bad.opened);
    std::size_t silent = 0, differing = 0;
    for (std::size_t i = 0; i < good.pcm.size(); ++i) {
        if (bad.pcm[i] == good.pcm[i]) continue;
        ++differing;
        if (bad.pcm[i] == 0) ++silent;
    }
    EXPECT_GT(differing, 0u);
    EXPECT_EQ(silent, differing);
}

class MemorySource : public mp3::ByteSource {
public:
    explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
    std::size_t read(std::uint8_t* into, std::size_t size) override {
        // at_ never passes bytes_.size(), so the subtraction cannot wrap. Once the end is reached,
        // every read returns 0.
        const std::size_t count = std::min(size, bytes_.size() - at_);
        std::memcpy(into, bytes_.data() + at_, count);
        at_ += count;
        return count;
    }

private:
    std::string bytes_;
    std::size_t at_ = 0;
};

std::vector<std::int16_t> decodeAll(decode::Decoder& decoder) {
    std::vector<std::int16_t> pcm;
    // The cap on blocks keeps a decoder that never reports its end from hanging the test.
    for (int block = 0; block < 100000 && decoder.decode(pcm); ++block) {
    }
    return pcm;
}

TEST(Decoders, AFlacFrameWhoseHeaderIsLostIsSilenceOfItsLength) {
    std::ifstream in(song("tone-44100-2ch-16.flac"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* at = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // The offset of 8 skips the 4-byte marker and the 4-byte metadata block header.
    const auto info = decode::flac::parseStreamInfo(at + 8);  // "fLaC", then the STREAMINFO block's header
    ASSERT_TRUE(info);
    // The third frame's header, found as the decoder finds one, then broken.
    std::vector<std::size_t> frames;
    // Scanning starts at 42, past the marker, the block header and the 34-byte STREAMINFO body.
    // The i + 16 bound leaves the parser bytes to read.
    for (std::size_t i = 42; i + 16 < bytes.size() && frames.size() < 3; ++i)
        if (decode::flac::parseFrameHeader(at + i, bytes.size() - i, *info)) frames.push_back(i);
    ASSERT_EQ(frames.size(), 3u);
    MemorySource whole(bytes);
    const std::vector<std::int16_t> original = decodeAll(*decode::openFlac(whole));
    // The second header byte holds the rest of the frame sync code, so zeroing it stops
    // parseFrameHeader from matching there.
    bytes[frames[2] + 1] = 0;  // no sync any more
    MemorySource broken(bytes);
    const std::vector<std::int16_t> played = decodeAll(*decode::openFlac(broken));
    ASSERT_EQ(played.size(), original.size());  // the song keeps its length
    // This assumes fixed-size blocks. With a block size of 4096, the third frame's interleaved
    // stereo samples run from 16384 up to 24576.
    const std::size_t lostFrom = 2 * 2 * static_cast<std::size_t>(info->fixedBlockSize);  // frames, two channels
    const std::size_t lostTo = lostFrom + 2 * static_cast<std::size_t>(info->fixedBlockSize);
    for (std::size_t i = 0; i < played.size(); ++i) {
        if (i >= lostFrom && i < lostTo) ASSERT_EQ(played[i], 0) << i;
        else ASSERT_EQ(played[i], original[i]) << i;
    }
}

TEST(Decoders, TellTheFormatByTheFirstBytesNotTheName) {
    struct Case {
        std::string head;
        decode::Container container;
    } cases[] = {
        {std::string("RIFF\x10\0\0\0WAVEfmt ", 16), decode::Container::Wav},
        {"fLaC\x00", decode::Container::Flac},
        {std::string("OggS\0\x02", 6) + std::string(22, '\0') + "\x01vorbis", decode::Container::Ogg},
        {std::string("OggS\0\x02", 6) + std::string(22, '\0') + "OpusHead", decode::Container::Ogg},
        {std::string("\0\0\0\x20" "ftypM4A ", 12), decode::Container::Mp4},
        {"ID3\x04", decode::Container::Mp3},
        {"RIFF", decode::Container::Mp3},
        {"", decode::Container::Mp3},
    };
    // A bare "RIFF" without WAVE, and the empty string, both fall back to Mp3.
    for (const Case& c : cases) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.head.data());
        EXPECT_EQ(decode::containerOf(bytes, c.head.size()), c.container) << c.head;
    }
}

}  // namespace
