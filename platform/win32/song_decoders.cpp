#include "platform/win32/song_decoders.h"

#include "platform/pcm/song_window.h"

namespace platform {
namespace win32 {
namespace {

// An MP3 stream a frame at a time, its encoder's delay and padding dropped.
class Mp3Decoder : public decode::Decoder {
public:
    Mp3Decoder(std::unique_ptr<mp3::FrameReader> reader, AcmDecoder& codec)
        : reader_(std::move(reader)),
          codec_(codec),
          window_(reader_->gapless().skip, reader_->gapless().length, reader_->format().channels) {}

    decode::StreamFormat format() const override {
        return {reader_->format().sampleRate, reader_->format().channels};
    }
    bool decode(std::vector<std::int16_t>& pcm) override {
        if (window_.over() || !reader_->next(frame_)) return false;
        decoded_.clear();
        codec_.decode(frame_, decoded_);
        window_.pass(decoded_.data(), decoded_.size(), pcm);
        return true;
    }

private:
    std::unique_ptr<mp3::FrameReader> reader_;
    AcmDecoder& codec_;
    pcm::SongWindow window_;
    std::vector<std::uint8_t> frame_;
    std::vector<std::int16_t> decoded_;
};

// How long Media Foundation may give nothing before its song ends there:
// for the player, as a song that will not play, so the keys go on at once;
// for the measurer, which waits behind every other thread, far longer.
constexpr DWORD kPlayerPatience = 2000;
constexpr DWORD kMeasurerPatience = 30000;

}  // namespace

SongDecoders::SongDecoders(bool holdCommon, HANDLE interrupt)
    : mediaFoundation_(interrupt, holdCommon ? kPlayerPatience : kMeasurerPatience) {
    if (!holdCommon) return;
    for (int channels = 1; channels <= 2; ++channels) common_[channels - 1].open(commonMp3Format(channels));
}

AcmDecoder* SongDecoders::ready(const mp3::FrameHeader& format) {
    AcmDecoder* decoder = &other_;
    for (AcmDecoder& common : common_)
        if (common.takes(format)) decoder = &common;
    if (!decoder->takes(format) && !decoder->open(format)) return nullptr;
    decoder->restart();
    return decoder;
}

std::unique_ptr<decode::Decoder> SongDecoders::open(decode::Container container, mp3::ByteSource& source) {
    if (container == decode::Container::Mp4) return mediaFoundation_.openMp4(source);
    if (container != decode::Container::Mp3) return nullptr;
    auto reader = std::make_unique<mp3::FrameReader>(source);
    if (!reader->open()) return nullptr;
    AcmDecoder* codec = ready(reader->format());
    if (!codec) return nullptr;
    return std::make_unique<Mp3Decoder>(std::move(reader), *codec);
}

}  // namespace win32
}  // namespace platform
