#include "platform/decode/vorbis_decoder.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/decode/sample_convert.h"
#include "platform/decode/stb_vorbis_api.h"
#include "platform/decode/vorbis_comments.h"
#include "platform/decode/stream_buffer.h"

namespace decode {
namespace {

// The three headers (a cover picture in the comments among them), and the
// largest packet, that a stream may need at once.
constexpr std::size_t kLargestHeaders = 8 * 1024 * 1024;
constexpr std::size_t kLargestPacket = 4 * 1024 * 1024;
constexpr std::size_t kFirstBytes = 8 * 1024;

// stb_vorbis takes all its memory from a block of ours: nothing is left
// behind when a broken stream stops it halfway, and nothing of a block's
// work goes on the player thread's stack. Enough for any real stream.
constexpr std::size_t kFirstMemory = 256 * 1024;
constexpr std::size_t kLargestMemory = 32 * 1024 * 1024;

struct CloseVorbis {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};
using VorbisHandle = std::unique_ptr<stb_vorbis, CloseVorbis>;

int asInt(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, INT_MAX)); }

class VorbisDecoder : public Decoder {
public:
    VorbisDecoder(StreamBuffer buffer, std::vector<char> memory, VorbisHandle vorbis)
        : in_(std::move(buffer)), memory_(std::move(memory)), vorbis_(std::move(vorbis)) {
        const stb_vorbis_info info = stb_vorbis_get_info(vorbis_.get());
        format_ = {static_cast<int>(info.sample_rate), info.channels >= 2 ? 2 : 1};
    }

    StreamFormat format() const override { return format_; }

    bool decode(std::vector<std::int16_t>& pcm) override {
        for (;;) {
            int channels = 0, samples = 0;
            float** output = nullptr;
            in_.ensure(kFirstBytes);
            const int used = stb_vorbis_decode_frame_pushdata(vorbis_.get(), in_.data(), asInt(in_.size()), &channels,
                                                              &output, &samples);
            if (used == 0 && samples == 0) {
                if (stb_vorbis_get_error(vorbis_.get()) != VORBIS_need_more_data) {
                    // A broken page it cannot go on from: look for the next one.
                    stb_vorbis_flush_pushdata(vorbis_.get());
                    if (!in_.skipTo(1)) return false;
                    continue;
                }
                // More bytes, unless the stream has ended or no real packet is this long.
                if (in_.size() >= kLargestPacket || !in_.ensure(in_.size() + 1)) return false;
                continue;
            }
            in_.consume(static_cast<std::size_t>(used));
            if (samples <= 0 || channels <= 0) continue;  // the first packet, or a page passed over
            const int kept = channels >= 2 ? 2 : 1;
            for (int i = 0; i < samples; ++i)
                for (int c = 0; c < format_.channels; ++c) pcm.push_back(fromFloat(output[c < kept ? c : 0][i]));
            return true;
        }
    }

private:
    StreamBuffer in_;
    std::vector<char> memory_;  // the decoder's own, closed before it
    VorbisHandle vorbis_;
    StreamFormat format_;
};

}  // namespace

std::unique_ptr<Decoder> openVorbis(mp3::ByteSource& source) {
    StreamBuffer in(source);
    if (!in.ensure(4) || std::memcmp(in.data(), "OggS", 4) != 0) return nullptr;
    std::size_t wanted = kFirstBytes, memoryBytes = kFirstMemory;
    for (;;) {
        const bool whole = !in.ensure(wanted);
        const CommentCheck comments = checkVorbisComments(in.data(), in.size());
        if (comments == CommentCheck::Implausible) return nullptr;
        if (comments == CommentCheck::NeedMore) {
            if (whole || wanted >= kLargestHeaders) return nullptr;
            wanted *= 2;
            continue;
        }
        std::vector<char> memory(memoryBytes);
        const stb_vorbis_alloc alloc{memory.data(), static_cast<int>(memory.size())};
        int used = 0, error = 0;
        VorbisHandle vorbis(stb_vorbis_open_pushdata(in.data(), asInt(in.size()), &used, &error, &alloc));
        if (vorbis) {
            const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
            if (info.channels < 1 || info.sample_rate < 1000 || info.sample_rate > 384000) return nullptr;
            in.consume(static_cast<std::size_t>(used));
            return std::make_unique<VorbisDecoder>(std::move(in), std::move(memory), std::move(vorbis));
        }
        if (error == VORBIS_outofmem && memoryBytes < kLargestMemory) {
            memoryBytes *= 2;
        } else if (error == VORBIS_need_more_data && !whole && wanted < kLargestHeaders) {
            wanted *= 2;
        } else {
            return nullptr;
        }
    }
}

}  // namespace decode
