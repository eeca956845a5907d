#include "platform/mp3/mp3_frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

std::string song(const std::string& name) { return std::string(TEST_SONGS_DIR) + "/" + name; }

// A source over bytes in memory that counts what was asked of it.
class MemorySource : public mp3::ByteSource {
public:
    explicit MemorySource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::size_t read(std::uint8_t* into, std::size_t size) override {
        const std::size_t count = std::min(size, bytes_.size() - at_);
        std::memcpy(into, bytes_.data() + at_, count);
        at_ += count;
        return count;
    }
    std::size_t consumed() const { return at_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

TEST(Mp3Frames, SummarizesEveryKindOfStream) {
    // The LAME tag gives the encoder's delay and padding: what is left is the
    // length of the tone lame was given, to the sample.
    struct Case {
        const char* file;
        int version, sampleRate, channels;
        double seconds;
    } cases[] = {
        {"cbr.mp3", 1, 44100, 2, 2.0},      {"vbr.mp3", 1, 44100, 2, 2.0},
        {"mpeg2.mp3", 2, 22050, 1, 2.0},    {"mpeg25.mp3", 25, 8000, 1, 2.0},
        {"bigtag.mp3", 1, 44100, 2, 2.0},   {"id3v1.mp3", 1, 44100, 2, 2.0},
        {"junk.mp3", 1, 44100, 2, 2.0},     {"long3s.mp3", 1, 44100, 2, 3.0},
    };
    for (const auto& c : cases) {
        mp3::FileSource source(song(c.file));
        const auto summary = mp3::summarize(source);
        EXPECT_TRUE(summary.playable) << c.file;
        EXPECT_EQ(summary.format.version, c.version) << c.file;
        EXPECT_EQ(summary.format.sampleRate, c.sampleRate) << c.file;
        EXPECT_EQ(summary.format.channels, c.channels) << c.file;
        EXPECT_NEAR(summary.seconds, c.seconds, 0.5 / c.sampleRate) << c.file;
        const double frameSeconds = static_cast<double>(summary.format.samplesPerFrame) / c.sampleRate;
        EXPECT_GT(static_cast<double>(summary.frames) * frameSeconds, summary.seconds) << c.file;
    }
}

TEST(Mp3Frames, TheLameTagMarksTheFirstAudibleSampleAndTheLast) {
    // Decoded, each file holds the tone from its first audible sample on, for
    // as many samples as lame was given; lame's delay is 576 samples, and the
    // decoder's 529 come on top. A file without the tag is played whole.
    struct Case {
        const char* file;
        long firstAudible;
        long long samples;  // -1: unknown, to the end
    } cases[] = {
        {"cbr.mp3", 576 + 529, 2 * 44100},        // CBR, stereo
        {"vbr.mp3", 576 + 529, 2 * 44100},        // VBR (Xing)
        {"tone1s-mono.mp3", 576 + 529, 44100},    // mono
        {"mpeg2.mp3", 576 + 529, 2 * 22050},      // MPEG-2, 22.05 kHz
        {"notag.mp3", 0, -1},                     // written without the tag
    };
    for (const auto& c : cases) {
        mp3::FileSource source(song(c.file));
        mp3::FrameReader reader(source);
        ASSERT_TRUE(reader.open()) << c.file;
        EXPECT_EQ(reader.gapless().skip, c.firstAudible) << c.file;
        EXPECT_EQ(reader.gapless().length, c.samples) << c.file;
    }
}

TEST(Mp3Frames, OnlyALameTagThatFitsItsStreamCounts) {
    // An Info frame of an MPEG-1 stereo stream: header, 32 bytes of side
    // information, "Info", flags (frames only), 10 frames, then the tag.
    std::vector<std::uint8_t> frame(417, 0);
    const std::uint8_t header[4] = {0xFF, 0xFB, 0x90, 0x64};
    std::memcpy(frame.data(), header, 4);
    std::memcpy(&frame[36], "Info\0\0\0\x01\0\0\0\x0A", 12);
    const auto withTag = [&](const char* version, int delay, int padding, std::uint8_t frames = 10) {
        std::vector<std::uint8_t> f = frame;
        f[47] = frames;
        std::memcpy(&f[48], version, 4);
        f[48 + 21] = static_cast<std::uint8_t>(delay >> 4);
        f[48 + 22] = static_cast<std::uint8_t>(((delay & 0xF) << 4) | (padding >> 8));
        f[48 + 23] = static_cast<std::uint8_t>(padding & 0xFF);
        return f;
    };
    const auto parsed = *mp3::parseHeader(header);
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::size_t size;
        std::optional<std::pair<long, long long>> gapless;
    } cases[] = {
        {withTag("LAME", 576, 1000), 417, {{576 + 529, 11520 - 1576}}},
        {withTag("Lavc", 1105, 0), 417, {{1105 + 529, 11520 - 1105}}},
        {withTag("LAME", 4095, 4095), 417, {{4095 + 529, 11520 - 8190}}},
        {withTag("LAME", 2000, 500, 2), 417, std::nullopt},       // more delay than the two frames hold
        {withTag("XYZW", 576, 1000), 417, std::nullopt},          // no LAME tag after the fields
        {withTag("LAME", 576, 1000), 60, std::nullopt},           // the frame cut short
        {frame, 417, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto gapless = mp3::lameGapless(c.bytes.data(), c.size, parsed);
        ASSERT_EQ(gapless.has_value(), c.gapless.has_value());
        if (gapless) {
            EXPECT_EQ(gapless->skip, c.gapless->first);
            EXPECT_EQ(gapless->length, c.gapless->second);
        }
    }
}

// An ID3v2 tag of `tagBody` bytes, then `song`, then zeros without end. The
// tag's body is only ever skipped; the bytes read are counted.
class TaggedSongInZeros : public mp3::ByteSource {
public:
    TaggedSongInZeros(std::uint32_t tagBody, std::string song) : tagBody_(tagBody), song_(std::move(song)) {
        const std::uint8_t header[10] = {'I', 'D', '3', 4, 0, 0, static_cast<std::uint8_t>((tagBody >> 21) & 0x7F),
                                         static_cast<std::uint8_t>((tagBody >> 14) & 0x7F),
                                         static_cast<std::uint8_t>((tagBody >> 7) & 0x7F),
                                         static_cast<std::uint8_t>(tagBody & 0x7F)};
        header_.assign(header, header + (tagBody ? 10 : 0));
    }
    std::size_t read(std::uint8_t* into, std::size_t size) override {
        for (std::size_t i = 0; i < size; ++i, ++at_) into[i] = byteAt(at_);
        read_ += size;
        return size;
    }
    void skip(std::uint64_t size) override { at_ += size; }
    std::uint64_t read_ = 0;

private:
    std::uint8_t byteAt(std::uint64_t at) const {
        if (at < header_.size()) return header_[at];
        at -= header_.size();
        if (!header_.empty()) {
            if (at < tagBody_) return 0x55;  // a body that must not be read
            at -= tagBody_;
        }
        return at < song_.size() ? static_cast<std::uint8_t>(song_[at]) : 0;
    }
    std::uint64_t tagBody_;
    std::string song_;
    std::vector<std::uint8_t> header_;
    std::uint64_t at_ = 0;
};

TEST(Mp3Frames, GivesUpOnAStretchWithoutFramesAndSkipsTagsUnread) {
    const std::string song1 = [] {
        std::ifstream in(song("tone1s-mono.mp3"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    mp3::FileSource file(song("tone1s-mono.mp3"));
    const long frames = mp3::summarize(file).frames;
    const std::uint64_t bound = song1.size() + mp3::FrameReader::kLongestJunk + 64 * 1024;
    struct Case {
        std::uint32_t tagBody;  // 0: no tag
        std::string song;
        long frames;
    } cases[] = {
        {0, "", 0},                 // nothing but zeros, as from Z:\dev\zero
        {0, song1, frames},         // a song followed by endless zeros
        {0x0FFFFFFF, song1, frames},  // behind a 256 MB tag
    };
    for (const auto& c : cases) {
        TaggedSongInZeros source(c.tagBody, c.song);
        EXPECT_EQ(mp3::summarize(source).frames, c.frames) << c.tagBody;
        EXPECT_LE(source.read_, bound) << c.tagBody;
    }
}

TEST(Mp3Frames, CbrFramesAllHaveTheSizeOfTheirBitrate) {
    mp3::FileSource source(song("cbr.mp3"));
    mp3::FrameReader reader(source);
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(reader.format().bitrate, 128000);
    std::vector<std::uint8_t> frame;
    long frames = 0, bytes = 0;
    while (reader.next(frame)) {
        EXPECT_TRUE(frame.size() == 417 || frame.size() == 418) << frame.size();
        bytes += static_cast<long>(frame.size());
        ++frames;
    }
    // Everything but the Info frame is audio: the file is the frames and nothing else.
    EXPECT_EQ(bytes + 417, static_cast<long>(std::filesystem::file_size(song("cbr.mp3"))));
}

TEST(Mp3Frames, SkipsTheXingOrInfoFrame) {
    for (const char* file : {"cbr.mp3", "vbr.mp3"}) {
        mp3::FileSource source(song(file));
        mp3::FrameReader reader(source);
        ASSERT_TRUE(reader.open());
        std::vector<std::uint8_t> first;
        ASSERT_TRUE(reader.next(first));
        const std::string body(first.begin(), first.end());
        EXPECT_EQ(body.find("Xing"), std::string::npos) << file;
        EXPECT_EQ(body.find("Info"), std::string::npos) << file;
    }
}

TEST(Mp3Frames, RejectsWhatIsNoMp3WithoutReadingPastTheEnd) {
    for (const char* file : {"notmp3.mp3", "empty.mp3", "no-such-file.mp3"}) {
        mp3::FileSource source(song(file));
        EXPECT_FALSE(mp3::summarize(source).playable) << file;
    }
    std::vector<std::uint8_t> junk(5000);
    for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<std::uint8_t>(i % 7 == 0 ? 0xFF : i * 31);
    junk.back() = 0xFF;  // a sync byte at the very end
    MemorySource source(junk);
    EXPECT_FALSE(mp3::summarize(source).playable);
    EXPECT_EQ(source.consumed(), junk.size());
}

TEST(Mp3Frames, ATruncatedFilePlaysTheWholeFramesItHas) {
    mp3::FileSource source(song("truncated.mp3"));
    const auto summary = mp3::summarize(source);
    EXPECT_TRUE(summary.playable);
    EXPECT_EQ(summary.frames, 20000 / 418 - 1);  // less the Info frame and the cut one
}

TEST(Mp3Frames, ParsesHeadersOfEachVersion) {
    struct Case {
        std::uint8_t bytes[4];
        bool valid;
        int frameBytes;
    } cases[] = {
        {{0xFF, 0xFB, 0x90, 0x64}, true, 417},   // MPEG-1, 128 kbit/s, 44.1 kHz
        {{0xFF, 0xFB, 0x92, 0x64}, true, 418},   // padded
        {{0xFF, 0xF3, 0x80, 0xC4}, true, 208},   // MPEG-2, 64 kbit/s, 22.05 kHz: 72 * 64000 / 22050
        {{0xFF, 0xE3, 0x48, 0xC4}, true, 288},   // MPEG-2.5, 32 kbit/s, 8 kHz
        {{0xFF, 0xFD, 0x90, 0x64}, false, 0},    // layer II
        {{0xFF, 0xEB, 0x90, 0x64}, false, 0},    // reserved version
        {{0xFF, 0xFB, 0xF0, 0x64}, false, 0},    // bad bitrate
        {{0xFF, 0xFB, 0x00, 0x64}, false, 0},    // free format
        {{0xFF, 0xFB, 0x9C, 0x64}, false, 0},    // reserved sample rate
        {{0xFE, 0xFB, 0x90, 0x64}, false, 0},
    };
    for (const auto& c : cases) {
        const auto header = mp3::parseHeader(c.bytes);
        EXPECT_EQ(header.has_value(), c.valid);
        if (header && c.valid) {
            EXPECT_EQ(header->frameBytes, c.frameBytes);
        }
    }
}

TEST(Mp3Frames, MemoryStaysFlatOverALongStream) {
    // 20 000 frames of a valid CBR header and silence: read a frame at a time.
    class Endless : public mp3::ByteSource {
    public:
        std::size_t read(std::uint8_t* into, std::size_t size) override {
            std::size_t n = 0;
            for (; n < size && frames_ < 20000; ++n) {
                const std::size_t at = offset_ % 417;
                static const std::uint8_t header[4] = {0xFF, 0xFB, 0x90, 0x64};
                into[n] = at < 4 ? header[at] : 0;
                if (++offset_ % 417 == 0) ++frames_;
            }
            asked_ = std::max(asked_, size);
            return n;
        }
        std::size_t asked_ = 0;

    private:
        std::size_t offset_ = 0;
        int frames_ = 0;
    } source;
    const auto summary = mp3::summarize(source);
    EXPECT_EQ(summary.frames, 20000);
    EXPECT_LE(source.asked_, 64u * 1024);
}

}  // namespace
