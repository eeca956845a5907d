#include "platform/mp3/mp3_frames.h"

#include <algorithm>
#include <cstring>

namespace mp3 {
namespace {

constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kReadChunk = 16 * 1024;

// Kilobits per second by bitrate index, for MPEG-1 and for MPEG-2/2.5 layer III.
constexpr int kBitratesV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr int kBitratesV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
constexpr int kSampleRatesV1[3] = {44100, 48000, 32000};

}  // namespace

std::optional<FrameHeader> parseHeader(const std::uint8_t* b) {
    if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return std::nullopt;
    const int versionBits = (b[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layerBits = (b[1] >> 1) & 3;    // 1: layer III
    const int bitrateIndex = b[2] >> 4;
    const int rateIndex = (b[2] >> 2) & 3;
    if (versionBits == 1 || layerBits != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    FrameHeader h{};
    h.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    const bool mpeg1 = h.version == 1;
    h.bitrate = (mpeg1 ? kBitratesV1 : kBitratesV2)[bitrateIndex] * 1000;
    h.sampleRate = kSampleRatesV1[rateIndex] / (mpeg1 ? 1 : h.version == 2 ? 2 : 4);
    h.channels = (b[3] >> 6) == 3 ? 1 : 2;
    h.samplesPerFrame = mpeg1 ? 1152 : 576;
    const int padding = (b[2] >> 1) & 1;
    h.frameBytes = (mpeg1 ? 144 : 72) * h.bitrate / h.sampleRate + padding;
    h.sideInfoBytes = mpeg1 ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
    return h;
}

FileSource::FileSource(const std::string& path) : file_(path.empty() ? nullptr : std::fopen(path.c_str(), "rb")) {}

FileSource::~FileSource() {
    if (file_) std::fclose(file_);
}

std::size_t FileSource::read(std::uint8_t* into, std::size_t size) {
    return file_ ? std::fread(into, 1, size, file_) : 0;
}

bool FrameReader::fill(std::size_t wanted) {
    while (buffer_.size() - pos_ < wanted && !ended_) {
        if (pos_ > 0) {  // keep the buffer small: drop what has been consumed
            buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(pos_));
            pos_ = 0;
        }
        const std::size_t old = buffer_.size();
        buffer_.resize(old + kReadChunk);
        const std::size_t got = source_.read(buffer_.data() + old, kReadChunk);
        buffer_.resize(old + got);
        if (got == 0) ended_ = true;
    }
    return buffer_.size() - pos_ >= wanted;
}

void FrameReader::consume(std::size_t count) { pos_ += std::min(count, buffer_.size() - pos_); }

void FrameReader::skipId3v2() {
    // "ID3", version, flags, then a 28-bit size in four 7-bit bytes; a footer adds 10.
    while (fill(10) && std::memcmp(&buffer_[pos_], "ID3", 3) == 0) {
        const std::uint8_t* h = &buffer_[pos_];
        if ((h[6] | h[7] | h[8] | h[9]) & 0x80) return;
        std::size_t size = (std::size_t{h[6]} << 21) | (std::size_t{h[7]} << 14) | (std::size_t{h[8]} << 7) | h[9];
        size += 10 + ((h[5] & 0x10) ? 10 : 0);
        while (size > 0) {  // skipped a chunk at a time: a large tag is never held whole
            const std::size_t step = std::min(size, kReadChunk);
            if (!fill(step)) {
                consume(step);
                return;
            }
            consume(step);
            size -= step;
        }
    }
}

std::optional<FrameHeader> FrameReader::frameHere() {
    if (!fill(kHeaderBytes)) return std::nullopt;
    const auto header = parseHeader(&buffer_[pos_]);
    if (!header) return std::nullopt;
    const std::size_t size = static_cast<std::size_t>(header->frameBytes);
    if (!fill(size + kHeaderBytes)) return fill(size) ? header : std::nullopt;  // the last frame
    const auto following = parseHeader(&buffer_[pos_ + size]);
    if (following && following->version == header->version && following->sampleRate == header->sampleRate)
        return header;
    // The stream may end in a tag right after the frame.
    if (fill(size + 3) && std::memcmp(&buffer_[pos_ + size], "TAG", 3) == 0) return header;
    return std::nullopt;
}

std::optional<FrameHeader> FrameReader::syncToFrame() {
    while (fill(kHeaderBytes)) {
        if (buffer_[pos_] == 0xFF)
            if (auto header = frameHere()) return header;
        consume(1);
    }
    return std::nullopt;
}

bool FrameReader::isInfoFrame(const FrameHeader& header) {
    const std::size_t at = kHeaderBytes + static_cast<std::size_t>(header.sideInfoBytes);
    if (!fill(std::max<std::size_t>(at + 4, 40))) return false;
    const std::uint8_t* f = &buffer_[pos_];
    return std::memcmp(f + at, "Xing", 4) == 0 || std::memcmp(f + at, "Info", 4) == 0 ||
           std::memcmp(f + 36, "VBRI", 4) == 0;
}

bool FrameReader::open() {
    skipId3v2();
    auto header = syncToFrame();
    if (header && isInfoFrame(*header)) {
        consume(static_cast<std::size_t>(header->frameBytes));
        header = syncToFrame();
    }
    if (!header) return false;
    format_ = *header;
    return true;
}

bool FrameReader::next(std::vector<std::uint8_t>& frame) {
    const auto header = syncToFrame();
    if (!header) return false;
    const auto size = static_cast<std::size_t>(header->frameBytes);
    frame.assign(buffer_.begin() + static_cast<std::ptrdiff_t>(pos_),
                 buffer_.begin() + static_cast<std::ptrdiff_t>(pos_ + size));
    consume(size);
    return true;
}

StreamSummary summarize(ByteSource& source) {
    StreamSummary summary;
    FrameReader reader(source);
    if (!reader.open()) return summary;
    summary.playable = true;
    summary.format = reader.format();
    std::vector<std::uint8_t> frame;
    double seconds = 0;
    while (reader.next(frame)) {
        const auto header = parseHeader(frame.data());
        seconds += static_cast<double>(header->samplesPerFrame) / header->sampleRate;
        ++summary.frames;
    }
    summary.seconds = seconds;
    return summary;
}

}  // namespace mp3
