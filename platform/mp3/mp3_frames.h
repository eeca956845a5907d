#pragma once
// Finds the MPEG audio layer III frames of an MP3 stream, reading it a little
// at a time: ID3v2 tags at the start, junk between frames, a Xing/Info/VBRI
// header frame and an ID3v1 tag at the end are passed over. MPEG-1, 2 and 2.5,
// constant and variable bit rate. Free-format streams are not playable. The
// LAME tag of an Info frame tells which decoded samples are the encoder's
// delay and padding. A stretch of more than kLongestJunk bytes without a
// frame ends the stream, so no file (nor an endless stream) holds it up.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace mp3 {

struct FrameHeader {
    int version;          // 1, 2 or 25 (MPEG-2.5)
    int bitrate;          // bits per second
    int sampleRate;       // samples per second
    int channels;         // 1 or 2
    int frameBytes;       // the whole frame, header included
    int samplesPerFrame;  // per channel: 1152 or 576
    int sideInfoBytes;
};

// The header starting at `bytes` (4 bytes), when it is a layer III frame's.
std::optional<FrameHeader> parseHeader(const std::uint8_t* bytes);

// Which samples of the decoded stream (per channel) are the song: those from
// `skip` on, `length` of them (all the rest when it is negative). The decoder
// adds its own delay of kDecoderDelay samples to the encoder's.
struct Gapless {
    long skip = 0;
    long long length = -1;
};
constexpr long kDecoderDelay = 529;

// The encoder's delay and padding from the LAME tag of a Xing/Info frame
// (the whole frame, header included); nothing when it carries none.
std::optional<Gapless> lameGapless(const std::uint8_t* frame, std::size_t size, const FrameHeader& header);

// Something that hands out the bytes of a stream in order.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies up to `size` bytes; fewer only at the end of the stream.
    virtual std::size_t read(std::uint8_t* into, std::size_t size) = 0;
    // Passes over `size` bytes; what lies past the end is simply not there.
    virtual void skip(std::uint64_t size);
};

// A file opened by its ANSI name.
class FileSource : public ByteSource {
public:
    explicit FileSource(const std::string& path);
    explicit FileSource(std::FILE* file) : file_(file) {}  // opened by the caller, closed here
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    bool isOpen() const { return file_ != nullptr; }
    std::size_t read(std::uint8_t* into, std::size_t size) override;
    void skip(std::uint64_t size) override;

private:
    std::FILE* file_;
};

class FrameReader {
public:
    explicit FrameReader(ByteSource& source) : source_(source) {}

    static constexpr std::size_t kLongestJunk = 4 * 1024 * 1024;

    // Finds the first audio frame; false when the stream holds none.
    bool open();
    // The format of the first audio frame.
    const FrameHeader& format() const { return format_; }
    // Where the song lies in the decoded samples; all of them without a LAME tag.
    const Gapless& gapless() const { return gapless_; }
    // The next frame's bytes, header included; false at the end of the stream.
    bool next(std::vector<std::uint8_t>& frame);

private:
    bool fill(std::size_t wanted);  // at least `wanted` bytes from pos_ on, if the stream has them
    void consume(std::size_t count);
    void skipId3v2();
    // A frame starts at pos_ and, when the stream goes on, another follows it
    // (or it is one of the stream's, right after the last frame read).
    std::optional<FrameHeader> frameHere(bool rightAfterAFrame);
    // Moves to the next frame; its header, or nothing at the end of the stream.
    std::optional<FrameHeader> syncToFrame();
    bool isInfoFrame(const FrameHeader& header);

    ByteSource& source_;
    std::vector<std::uint8_t> buffer_;
    std::size_t pos_ = 0;
    bool ended_ = false;
    FrameHeader format_{};
    Gapless gapless_;
    long framesRead_ = 0;
};

// Frames and play time of a whole stream (less the encoder's delay and
// padding where a LAME tag gives them), for tests and tools.
struct StreamSummary {
    bool playable = false;
    FrameHeader format{};
    long frames = 0;
    double seconds = 0;
};
StreamSummary summarize(ByteSource& source);

}  // namespace mp3
