#include "platform/mp3/mp3_frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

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
    // lame adds its delay and padding, up to about two frames at low rates.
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
        const double frameSeconds = static_cast<double>(summary.format.samplesPerFrame) / c.sampleRate;
        EXPECT_NEAR(summary.seconds, c.seconds, 3 * frameSeconds) << c.file;
        EXPECT_NEAR(static_cast<double>(summary.frames) * frameSeconds, summary.seconds, 1e-6) << c.file;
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
