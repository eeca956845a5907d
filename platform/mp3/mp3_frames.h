#pragma once
// Finds the MPEG audio layer III frames of an MP3 stream, reading it a little
// at a time: ID3v2 tags at the start, junk between frames, a Xing/Info/VBRI
// header frame and an ID3v1 tag at the end are passed over. MPEG-1, 2 and 2.5,
// constant and variable bit rate. Free-format streams are not playable.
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

// Something that hands out the bytes of a stream in order.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies up to `size` bytes; fewer only at the end of the stream.
    virtual std::size_t read(std::uint8_t* into, std::size_t size) = 0;
};

// A file opened by its ANSI name.
class FileSource : public ByteSource {
public:
    explicit FileSource(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    bool isOpen() const { return file_ != nullptr; }
    std::size_t read(std::uint8_t* into, std::size_t size) override;

private:
    std::FILE* file_;
};

class FrameReader {
public:
    explicit FrameReader(ByteSource& source) : source_(source) {}

    // Finds the first audio frame; false when the stream holds none.
    bool open();
    // The format of the first audio frame.
    const FrameHeader& format() const { return format_; }
    // The next frame's bytes, header included; false at the end of the stream.
    bool next(std::vector<std::uint8_t>& frame);

private:
    bool fill(std::size_t wanted);  // at least `wanted` bytes from pos_ on, if the stream has them
    void consume(std::size_t count);
    void skipId3v2();
    // A frame starts at pos_ and, when the stream goes on, another follows it.
    std::optional<FrameHeader> frameHere();
    // Moves to the next frame; its header, or nothing at the end of the stream.
    std::optional<FrameHeader> syncToFrame();
    bool isInfoFrame(const FrameHeader& header);

    ByteSource& source_;
    std::vector<std::uint8_t> buffer_;
    std::size_t pos_ = 0;
    bool ended_ = false;
    FrameHeader format_{};
};

// Frames and play time of a whole stream, for tests and tools.
struct StreamSummary {
    bool playable = false;
    FrameHeader format{};
    long frames = 0;
    double seconds = 0;
};
StreamSummary summarize(ByteSource& source);

}  // namespace mp3
