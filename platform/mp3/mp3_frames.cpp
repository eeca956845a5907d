#include "platform/mp3/mp3_frames.h"

#include <stdio.h>
#include <sys/types.h>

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

std::uint32_t bigEndian32(const std::uint8_t* b) {
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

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

std::optional<Gapless> lameGapless(const std::uint8_t* frame, std::size_t size, const FrameHeader& header) {
    // Xing/Info, four flag bytes, then the fields the flags name: frames,
    // bytes, a 100-byte table of contents, quality. The LAME tag follows:
    // a 9-byte encoder version, ..., and at its byte 21 the encoder's delay
    // and padding, 12 bits each.
    std::size_t at = kHeaderBytes + static_cast<std::size_t>(header.sideInfoBytes);
    if (at + 8 > size || (std::memcmp(frame + at, "Xing", 4) != 0 && std::memcmp(frame + at, "Info", 4) != 0))
        return std::nullopt;
    const std::uint32_t flags = bigEndian32(frame + at + 4);
    at += 8;
    long long frames = -1;
    if (flags & 1) {
        if (at + 4 > size) return std::nullopt;
        frames = bigEndian32(frame + at);
        at += 4;
    }
    at += (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
    if (at + 24 > size) return std::nullopt;
    const std::uint8_t* tag = frame + at;
    if (std::memcmp(tag, "LAME", 4) != 0 && std::memcmp(tag, "Lavf", 4) != 0 && std::memcmp(tag, "Lavc", 4) != 0)
        return std::nullopt;
    const long delay = (long{tag[21]} << 4) | (tag[22] >> 4);
    const long padding = (long{tag[22] & 0x0F} << 8) | tag[23];
    Gapless gapless{delay + kDecoderDelay, -1};
    if (frames >= 0) {
        gapless.length = frames * header.samplesPerFrame - delay - padding;
        if (gapless.length <= 0) return std::nullopt;  // a tag that does not fit its stream
    }
    return gapless;
}

void ByteSource::skip(std::uint64_t size) {
    std::uint8_t scratch[4096];
    while (size > 0) {
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(size, sizeof scratch));
        if (read(scratch, step) < step) return;
        size -= step;
    }
}

FileSource::FileSource(const std::string& path) : file_(path.empty() ? nullptr : std::fopen(path.c_str(), "rb")) {}

FileSource::~FileSource() {
    if (file_) std::fclose(file_);
}

std::size_t FileSource::read(std::uint8_t* into, std::size_t size) {
    return file_ ? std::fread(into, 1, size, file_) : 0;
}

void FileSource::skip(std::uint64_t size) {
    if (!file_) return;
#ifdef _WIN32
    const bool moved = _fseeki64(file_, static_cast<long long>(size), SEEK_CUR) == 0;
#else
    const bool moved = fseeko(file_, static_cast<off_t>(size), SEEK_CUR) == 0;
#endif
    if (!moved) ByteSource::skip(size);  // a stream that cannot seek is read through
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
        // What is not in the buffer yet is passed over in the source: a large
        // tag is never read, let alone held.
        const std::size_t buffered = buffer_.size() - pos_;
        consume(std::min(size, buffered));
        if (size > buffered) source_.skip(size - buffered);
    }
}

std::optional<FrameHeader> FrameReader::frameHere(bool rightAfterAFrame) {
    if (!fill(kHeaderBytes)) return std::nullopt;
    const auto header = parseHeader(&buffer_[pos_]);
    if (!header) return std::nullopt;
    const auto sameStream = [](const FrameHeader& a, const FrameHeader& b) {
        return a.version == b.version && a.sampleRate == b.sampleRate;
    };
    const std::size_t size = static_cast<std::size_t>(header->frameBytes);
    if (!fill(size + kHeaderBytes)) return fill(size) ? header : std::nullopt;  // the last frame
    const auto following = parseHeader(&buffer_[pos_ + size]);
    if (following && sameStream(*following, *header)) return header;
    // Where the last frame ended, a frame of the stream needs no other behind
    // it: the song's last frame, with junk or zeros after it.
    if (rightAfterAFrame && sameStream(*header, format_)) return header;
    // The stream may end in a tag right after the frame.
    if (fill(size + 3) && std::memcmp(&buffer_[pos_ + size], "TAG", 3) == 0) return header;
    return std::nullopt;
}

std::optional<FrameHeader> FrameReader::syncToFrame() {
    for (std::size_t junk = 0; junk <= kLongestJunk && fill(kHeaderBytes); ++junk) {
        if (buffer_[pos_] == 0xFF)
            if (auto header = frameHere(junk == 0 && framesRead_ > 0)) return header;
        consume(1);
    }
    ended_ = true;  // no frame in reach: the stream ends here
    pos_ = buffer_.size();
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
        const auto size = static_cast<std::size_t>(header->frameBytes);
        if (fill(size))
            if (const auto tagged = lameGapless(&buffer_[pos_], size, *header)) gapless_ = *tagged;
        consume(size);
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
    ++framesRead_;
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
    const Gapless& gapless = reader.gapless();
    const double rate = summary.format.sampleRate;
    const double inTag = gapless.length >= 0 ? static_cast<double>(gapless.length) / rate : seconds;
    summary.seconds = std::max(0.0, std::min(inTag, seconds - static_cast<double>(gapless.skip) / rate));
    return summary;
}

}  // namespace mp3
