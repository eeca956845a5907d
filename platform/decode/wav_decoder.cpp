/*
 * Walks a RIFF WAVE file chunk by chunk up to its data chunk, parsing the fmt chunk on the way,
 * then streams samples in blocks of 4096 frames, keeping the first two channels as 16 bits. The
 * data chunk's size bounds reading unless it is 0 or all ones, in which case only the file's end
 * stops it.
 */
#include "platform/decode/wav_decoder.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/decode/little_endian.h"
#include "platform/decode/sample_convert.h"

namespace decode {
namespace {

enum class Kind { Integer, Float };

struct WaveFormat {
    Kind kind = Kind::Integer;
    int channels = 0;
    int sampleRate = 0;
    int bytesPerSample = 0;
};

constexpr std::uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
constexpr std::size_t kFramesPerBlock = 4096;

bool read(mp3::ByteSource& source, std::uint8_t* into, std::size_t size) {
    return source.read(into, size) == size;
}

std::optional<WaveFormat> parseFormat(const std::vector<std::uint8_t>& chunk) {
    if (chunk.size() < 16) return std::nullopt;
    std::uint16_t tag = le16(&chunk[0]);
    if (tag == kExtensible) {
        if (chunk.size() < 40) return std::nullopt;
        // WAVE_FORMAT_EXTENSIBLE holds the plain tag in its sub-format GUID at offset 24, hence
        // the 40-byte minimum.
        tag = le16(&chunk[24]);  // the sub-format GUID begins with the plain tag
    }
    WaveFormat format;
    format.channels = le16(&chunk[2]);
    format.sampleRate = static_cast<int>(le32(&chunk[4]));
    const int blockAlign = le16(&chunk[12]);
    const int bits = le16(&chunk[14]);
    if (format.channels < 1 || format.channels > 32) return std::nullopt;
    if (format.sampleRate < 1000 || format.sampleRate > 384000) return std::nullopt;
    if (tag == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
        format.kind = Kind::Integer;
    } else if (tag == kFloat && (bits == 32 || bits == 64)) {
        format.kind = Kind::Float;
    } else {
        return std::nullopt;
    }
    format.bytesPerSample = bits / 8;
    // The block alignment must be exactly one frame, so 24-bit stereo needs 3 * 2 = 6 bytes, and
    // frameBytes_ then matches the file.
    if (blockAlign != format.bytesPerSample * format.channels) return std::nullopt;
    return format;
}

class WavDecoder : public Decoder {
public:
    WavDecoder(mp3::ByteSource& source, const WaveFormat& wave, std::uint32_t dataBytes)
        : source_(source), wave_(wave), frameBytes_(static_cast<std::size_t>(wave.bytesPerSample * wave.channels)) {
        // 0 or the largest size: a stream that never wrote its size. Either way,
        // the file's end ends the song as well.
        left_ = (dataBytes == 0 || dataBytes == 0xFFFFFFFFu) ? ~std::uint64_t{0} : dataBytes;
        block_.resize(kFramesPerBlock * frameBytes_);
    }

    StreamFormat format() const override { return {wave_.sampleRate, wave_.channels >= 2 ? 2 : 1}; }

    bool decode(std::vector<std::int16_t>& pcm) override {
        // Only whole frames are read. With 16-bit stereo (4-byte frames) and 10 bytes left, 8
        // bytes are read. An unbounded left_ lets the block size decide.
        const std::uint64_t wanted = std::min<std::uint64_t>(block_.size(), left_ - left_ % frameBytes_);
        if (wanted == 0) return false;
        const std::size_t got = source_.read(block_.data(), static_cast<std::size_t>(wanted));
        const std::size_t frames = got / frameBytes_;
        // A short read means the file has ended, so left_ becomes 0 and the next call returns
        // false. A partial frame at the end is dropped.
        left_ = got < wanted ? 0 : left_ - got;
        if (frames == 0) return false;
        const int kept = wave_.channels >= 2 ? 2 : 1;
        for (std::size_t f = 0; f < frames; ++f) {
            const std::uint8_t* frame = &block_[f * frameBytes_];
            for (int c = 0; c < kept; ++c) pcm.push_back(sample(frame + c * wave_.bytesPerSample));
        }
        return true;
    }

private:
    std::int16_t sample(const std::uint8_t* at) const {
        if (wave_.kind == Kind::Float) {
            if (wave_.bytesPerSample == 4) {
                float value;
                std::memcpy(&value, at, 4);  // little-endian, as the processors that run it
                return fromFloat(value);
            }
            double value;
            std::memcpy(&value, at, 8);
            return fromFloat(value);
        }
        switch (wave_.bytesPerSample) {
            // 8-bit samples are unsigned around 128: 128 is silence and 255 becomes 127 * 256 =
            // 32512.
            case 1: return static_cast<std::int16_t>((at[0] - 128) * 256);
            case 2: return static_cast<std::int16_t>(le16(at));
            // Wider integer samples keep their top two bytes, which are the last two of each
            // little-endian sample.
            case 3: return static_cast<std::int16_t>(le16(at + 1));
            default: return static_cast<std::int16_t>(le16(at + 2));
        }
    }

    mp3::ByteSource& source_;
    WaveFormat wave_;
    std::size_t frameBytes_;
    std::uint64_t left_;
    std::vector<std::uint8_t> block_;
};

}  // namespace

std::unique_ptr<Decoder> openWav(mp3::ByteSource& source) {
    std::uint8_t header[12];
    if (!read(source, header, 12) || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return nullptr;
    std::optional<WaveFormat> wave;
    for (;;) {
        std::uint8_t chunk[8];
        if (!read(source, chunk, 8)) return nullptr;
        const std::uint32_t size = le32(chunk + 4);
        // Chunks are padded to an even size, so a 7-byte chunk takes 8 bytes of the file.
        const std::uint64_t padded = std::uint64_t{size} + (size & 1u);
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (!wave) return nullptr;
            return std::make_unique<WavDecoder>(source, *wave, size);
        }
        // An fmt chunk over 1024 bytes is passed over like any other chunk.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size <= 1024) {
            std::vector<std::uint8_t> body(static_cast<std::size_t>(padded));
            if (!read(source, body.data(), body.size())) return nullptr;
            body.resize(size);
            wave = parseFormat(body);
            if (!wave) return nullptr;
        } else {
            source.skip(padded);
        }
    }
}

}  // namespace decode
