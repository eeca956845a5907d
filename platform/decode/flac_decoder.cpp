#include "platform/decode/flac_decoder.h"

#include <algorithm>
#include <cstring>

#include "platform/decode/flac_frame.h"
#include "platform/decode/sample_convert.h"
#include "platform/decode/stream_buffer.h"

namespace decode {
namespace {

// A frame holds at most 65535 samples of 8 channels at 25 bits, about 1.6 MB.
constexpr std::size_t kLargestFrame = 2 * 1024 * 1024;
constexpr int kMetadataBlocksAtMost = 1024;

class FlacDecoder : public Decoder {
public:
    FlacDecoder(StreamBuffer buffer, const flac::StreamInfo& info) : in_(std::move(buffer)), info_(info) {}

    StreamFormat format() const override { return {info_.sampleRate, info_.channels >= 2 ? 2 : 1}; }

    bool decode(std::vector<std::int16_t>& pcm) override {
        if (info_.totalSamples && played_ >= info_.totalSamples) return false;
        for (;;) {
            if (!in_.ensure(kHeaderBytes) && in_.size() < 2) return false;
            const std::uint8_t* at = in_.data();
            if (!(at[0] == 0xFF && (at[1] & 0xFE) == 0xF8)) {
                if (!in_.skipTo(syncAfterStart())) return false;
                continue;
            }
            const auto header = flac::parseFrameHeader(at, in_.size(), info_);
            if (!header) {
                in_.consume(1);
                continue;
            }
            // Frames lost before this one (a header broken beyond finding) are
            // silence of their length, a block at a time: the song keeps its time.
            if (const std::uint64_t lost = lostBefore(*header)) {
                const std::uint64_t block = std::min<std::uint64_t>(lost, kLargestBlock);
                played_ += block;
                pcm.insert(pcm.end(), static_cast<std::size_t>(block) * (info_.channels >= 2 ? 2 : 1), std::int16_t{0});
                return true;
            }
            std::size_t frameBytes = 0;
            flac::FrameResult result;
            while ((result = flac::decodeFrame(in_.data(), in_.size(), *header, channels_, frameBytes)) ==
                       flac::FrameResult::NeedMore &&
                   in_.size() < kLargestFrame && in_.ensure(in_.size() + 1)) {
            }
            if (result == flac::FrameResult::NeedMore) {
                if (in_.size() >= kLargestFrame) {  // no frame is that long: a false sync
                    in_.consume(1);
                    continue;
                }
                return false;  // the stream is cut short here
            }
            // A body that breaks before its end: its header (which passed its
            // check) still tells its length; the next frame is looked for.
            in_.consume(frameBytes ? frameBytes : 2);
            const bool fits = header->channels == info_.channels && header->sampleRate == info_.sampleRate;
            emit(*header, result == flac::FrameResult::Decoded && fits, pcm);
            return true;
        }
    }

private:
    static constexpr std::size_t kHeaderBytes = 16;
    static constexpr std::uint64_t kLongestLoss = 10;  // seconds
    static constexpr std::uint64_t kLargestBlock = 65535;  // frames, as FLAC's own blocks

    // Where the next possible sync lies, from the second byte on.
    std::size_t syncAfterStart() const {
        const std::uint8_t* at = in_.data();
        for (std::size_t i = 1; i + 1 < in_.size(); ++i)
            if (at[i] == 0xFF && (at[i + 1] & 0xFE) == 0xF8) return i;
        return in_.size() - 1;
    }

    // How many samples were lost before the frame `header` starts: none when
    // the stream does not say, or says a place far ahead (no frame's).
    std::uint64_t lostBefore(const flac::FrameHeader& header) const {
        if (header.firstSample < 0 || static_cast<std::uint64_t>(header.firstSample) <= played_) return 0;
        std::uint64_t lost = static_cast<std::uint64_t>(header.firstSample) - played_;
        if (lost > static_cast<std::uint64_t>(info_.sampleRate) * kLongestLoss) return 0;
        if (info_.totalSamples) lost = std::min(lost, info_.totalSamples - played_);
        return lost;
    }

    // The frame's samples, or silence of its length when it failed its check.
    void emit(const flac::FrameHeader& header, bool sound, std::vector<std::int16_t>& pcm) {
        std::uint64_t frames = static_cast<std::uint64_t>(header.blockSize);
        if (info_.totalSamples) frames = std::min(frames, info_.totalSamples - played_);
        played_ += frames;
        const int kept = info_.channels >= 2 ? 2 : 1;
        for (std::size_t i = 0; i < frames; ++i)
            for (int c = 0; c < kept; ++c)
                pcm.push_back(sound ? fromSigned(channels_[static_cast<std::size_t>(c)][i], header.bitsPerSample) : 0);
    }

    StreamBuffer in_;
    flac::StreamInfo info_;
    std::uint64_t played_ = 0;
    std::vector<std::vector<std::int32_t>> channels_;
};

}  // namespace

std::unique_ptr<Decoder> openFlac(mp3::ByteSource& source) {
    StreamBuffer in(source);
    if (!in.ensure(4) || std::memcmp(in.data(), "fLaC", 4) != 0) return nullptr;
    in.consume(4);
    std::optional<flac::StreamInfo> info;
    for (int block = 0; block < kMetadataBlocksAtMost; ++block) {
        if (!in.ensure(4)) return nullptr;
        const std::uint8_t* at = in.data();
        const bool last = at[0] & 0x80;
        const int type = at[0] & 0x7F;
        const std::size_t length = std::size_t{at[1]} << 16 | std::size_t{at[2]} << 8 | at[3];
        in.consume(4);
        if (type == 0) {
            if (length < 34 || !in.ensure(34)) return nullptr;
            info = flac::parseStreamInfo(in.data());
            if (!info) return nullptr;
        }
        if (!in.skip(length)) return nullptr;
        if (last) break;
    }
    if (!info) return nullptr;
    return std::make_unique<FlacDecoder>(std::move(in), *info);
}

}  // namespace decode
