/*
 * Reads up to 64 bytes to tell the container, then wraps the file in a source that hands those
 * bytes out again before the rest, so each decoder reads the file from its first byte. WAV and
 * FLAC open here, Ogg is refused, and MP3 and MP4 go to the system's decoders. A decoder is kept
 * only when it reports a positive rate and one or two channels.
 */
#include "platform/decode/open_song.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/decode/flac_decoder.h"
#include "platform/decode/wav_decoder.h"

namespace decode {
namespace {

constexpr std::size_t kHeadBytes = 64;

// The head that was read to tell the format, then the rest of the file.
class Replayed : public mp3::ByteSource {
public:
    Replayed(std::unique_ptr<mp3::ByteSource> file, std::vector<std::uint8_t> head)
        : file_(std::move(file)), head_(std::move(head)) {}

    std::size_t read(std::uint8_t* into, std::size_t size) override {
        // The head is served first, then the file supplies the remainder. For example, with a
        // 64-byte head of which 10 bytes are already read, a 100-byte request takes 54 bytes from
        // the head and asks the file for 46.
        const std::size_t fromHead = std::min(size, head_.size() - at_);
        std::memcpy(into, head_.data() + at_, fromHead);
        at_ += fromHead;
        return fromHead + (size > fromHead ? file_->read(into + fromHead, size - fromHead) : 0);
    }
    void skip(std::uint64_t size) override {
        const std::size_t fromHead = static_cast<std::size_t>(std::min<std::uint64_t>(size, head_.size() - at_));
        at_ += fromHead;
        if (size > fromHead) file_->skip(size - fromHead);
    }

private:
    std::unique_ptr<mp3::ByteSource> file_;
    std::vector<std::uint8_t> head_;
    std::size_t at_ = 0;
};

class SongDecoder : public Decoder {
public:
    explicit SongDecoder(std::unique_ptr<Replayed> source) : source_(std::move(source)) {}
    bool open(Container container, SystemDecoders& system) {
        switch (container) {
            case Container::Wav: inner_ = openWav(*source_); break;
            case Container::Flac: inner_ = openFlac(*source_); break;
            case Container::Ogg: return false;  // never read as MP3 frames
            default: inner_ = system.open(container, *source_); break;
        }
        if (!inner_) return false;
        const StreamFormat f = inner_->format();
        return f.sampleRate > 0 && (f.channels == 1 || f.channels == 2);
    }
    StreamFormat format() const override { return inner_->format(); }
    bool decode(std::vector<std::int16_t>& pcm) override { return inner_->decode(pcm); }

private:
    std::unique_ptr<Replayed> source_;  // outlives inner_, which reads it
    std::unique_ptr<Decoder> inner_;
};

}  // namespace

Container containerOf(const std::uint8_t* head, std::size_t size) {
    // This is true only when the head holds all of `text` at `at`, so a file shorter than 12 bytes
    // never matches WAVE.
    const auto is = [&](std::size_t at, const char* text) {
        const std::size_t length = std::strlen(text);
        return size >= at + length && std::memcmp(head + at, text, length) == 0;
    };
    if (is(0, "RIFF") && is(8, "WAVE")) return Container::Wav;
    if (is(0, "fLaC")) return Container::Flac;
    if (is(0, "OggS")) return Container::Ogg;
    // An MP4 opens with an ftyp box, whose type follows its 4-byte size.
    if (is(4, "ftyp")) return Container::Mp4;
    return Container::Mp3;
}

std::unique_ptr<Decoder> openSong(std::unique_ptr<mp3::ByteSource> file, SystemDecoders& system) {
    std::vector<std::uint8_t> head(kHeadBytes);
    // A short file shrinks the head to what it has, and an empty head falls through to MP3.
    head.resize(file->read(head.data(), head.size()));
    const Container container = containerOf(head.data(), head.size());
    auto decoder = std::make_unique<SongDecoder>(std::make_unique<Replayed>(std::move(file), std::move(head)));
    if (!decoder->open(container, system)) return nullptr;
    return decoder;
}

}  // namespace decode
