#pragma once
// One FLAC frame: its header, and its samples decoded from the frame's bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace decode {
namespace flac {

struct StreamInfo {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::uint64_t totalSamples = 0;  // per channel; 0: not known
    int fixedBlockSize = 0;          // the size of every block but the last; 0: they vary
};

// The 34 bytes of a STREAMINFO block; nothing when they describe no stream
// this decoder plays.
std::optional<StreamInfo> parseStreamInfo(const std::uint8_t* bytes);

struct FrameHeader {
    int blockSize = 0;
    int sampleRate = 0;
    int channels = 0;
    int assignment = 0;  // 0-7 independent, 8 left/side, 9 side/right, 10 mid/side
    int bitsPerSample = 0;
    std::size_t headerBytes = 0;  // CRC-8 included
    std::int64_t firstSample = -1;  // its first sample's place in the stream; -1: not known
};

// The frame header at `bytes` (at most `size` of them), checked by its
// CRC-8, with what it leaves to the stream taken from `info`.
std::optional<FrameHeader> parseFrameHeader(const std::uint8_t* bytes, std::size_t size, const StreamInfo& info);

enum class FrameResult { Decoded, NeedMore, Broken };

// Decodes the frame at `bytes` whose header is `header`: `channels` receives
// each channel's samples at the frame's bit depth, `frameBytes` the frame's
// whole length. NeedMore: the frame runs past `size`.
FrameResult decodeFrame(const std::uint8_t* bytes, std::size_t size, const FrameHeader& header,
                        std::vector<std::vector<std::int32_t>>& channels, std::size_t& frameBytes);

}  // namespace flac
}  // namespace decode
