/*
 * Decodes MP3 frames into 16-bit PCM through the system's ACM codec, describing each stream by two
 * formats built from a frame header. available only queries the codec and opens nothing. open
 * builds a stream and one prepared header over fixed buffers sized for a 4096-byte source, and
 * decode reuses that header for every frame. The first conversion after open or restart carries
 * the start flag. close unprepares the header before closing the stream, and open calls it first,
 * so a decoder can be reopened for another format.
 */
#include "platform/win32/acm_decoder.h"

#include <cstring>

#include "platform/pcm/device_format.h"
#include "platform/win32/trace.h"

namespace platform {
namespace win32 {
namespace {

constexpr DWORD kSourceBytes = 4096;  // more than the largest layer III frame

// Two bytes per sample per channel: stereo at 44100 Hz gives a block align of 4 and 176400 bytes a
// second.
WAVEFORMATEX pcmFormat(const mp3::FrameHeader& f) {
    WAVEFORMATEX pcm = {};
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    pcm.nChannels = static_cast<WORD>(f.channels);
    pcm.nSamplesPerSec = static_cast<DWORD>(f.sampleRate);
    pcm.wBitsPerSample = 16;
    pcm.nBlockAlign = static_cast<WORD>(f.channels * 2);
    pcm.nAvgBytesPerSec = pcm.nSamplesPerSec * pcm.nBlockAlign;
    return pcm;
}

// The bitrate in bits a second becomes bytes a second, so 128000 gives 16000; each block is one
// frame of frameBytes.
MPEGLAYER3WAVEFORMAT compressedFormat(const mp3::FrameHeader& f) {
    MPEGLAYER3WAVEFORMAT format = {};
    format.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    format.wfx.nChannels = static_cast<WORD>(f.channels);
    format.wfx.nSamplesPerSec = static_cast<DWORD>(f.sampleRate);
    format.wfx.nAvgBytesPerSec = static_cast<DWORD>(f.bitrate / 8);
    format.wfx.nBlockAlign = 1;
    format.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    format.wID = MPEGLAYER3_ID_MPEG;
    format.fdwFlags = MPEGLAYER3_FLAG_PADDING_ISO;
    format.nBlockSize = static_cast<WORD>(f.frameBytes);
    format.nFramesPerBlock = 1;
    return format;
}

}  // namespace

// 417 bytes is an unpadded 128 kbit/s frame at 44.1 kHz: 144 × 128000 / 44100, rounded down.
mp3::FrameHeader commonMp3Format(int channels) {
    mp3::FrameHeader common{};
    common.version = 1;
    common.bitrate = 128000;
    common.sampleRate = pcm::kDeviceRate;
    common.channels = channels;
    common.frameBytes = 417;
    common.samplesPerFrame = 1152;
    return common;
}

bool AcmDecoder::available(const mp3::FrameHeader& f) {
    MPEGLAYER3WAVEFORMAT compressed = compressedFormat(f);
    WAVEFORMATEX pcm = pcmFormat(f);
    const MMRESULT result = acmStreamOpen(nullptr, nullptr, &compressed.wfx, &pcm, nullptr, 0, 0, ACM_STREAMOPENF_QUERY);
    if (result) traceFailure("acmStreamOpen", result, "query");
    return result == 0;
}

bool AcmDecoder::open(const mp3::FrameHeader& f) {
    close();
    pcm_ = pcmFormat(f);
    MPEGLAYER3WAVEFORMAT compressed = compressedFormat(f);
    if (const MMRESULT result = acmStreamOpen(&stream_, nullptr, &compressed.wfx, &pcm_, nullptr, 0, 0, 0)) {
        traceFailure("acmStreamOpen", result);
        stream_ = nullptr;
        return false;
    }
    // The destination is sized for what a full source buffer decodes to; the extra sample covers
    // an odd byte count.
    DWORD decodedBytes = 0;
    acmStreamSize(stream_, kSourceBytes, &decodedBytes, ACM_STREAMSIZEF_SOURCE);
    source_.resize(kSourceBytes);
    decoded_.resize(decodedBytes / sizeof(std::int16_t) + 1);
    header_ = {};
    header_.cbStruct = sizeof header_;
    header_.pbSrc = source_.data();
    header_.cbSrcLength = kSourceBytes;
    header_.pbDst = reinterpret_cast<LPBYTE>(decoded_.data());
    header_.cbDstLength = decodedBytes;
    const MMRESULT prepared = acmStreamPrepareHeader(stream_, &header_, 0);
    if (prepared) traceFailure("acmStreamPrepareHeader", prepared);
    prepared_ = prepared == 0;
    started_ = false;
    // A failed preparation closes the stream again, so the decoder stays closed and takes answers
    // false.
    if (!prepared_) close();
    return prepared_;
}

void AcmDecoder::close() {
    if (prepared_) acmStreamUnprepareHeader(stream_, &header_, 0);
    prepared_ = false;
    if (stream_) acmStreamClose(stream_, 0);
    stream_ = nullptr;
}

bool AcmDecoder::takes(const mp3::FrameHeader& format) const {
    return prepared_ && pcm_.nSamplesPerSec == static_cast<DWORD>(format.sampleRate) &&
           pcm_.nChannels == format.channels;
}

void AcmDecoder::decode(const std::vector<std::uint8_t>& frame, std::vector<std::int16_t>& pcm) {
    // Nothing is appended when the decoder is closed or the frame is larger than the source
    // buffer.
    if (!prepared_ || frame.size() > kSourceBytes) return;
    std::memcpy(source_.data(), frame.data(), frame.size());
    header_.cbSrcLength = static_cast<DWORD>(frame.size());
    header_.cbDstLengthUsed = 0;
    // The start flag goes only with the first frame after open or restart, so a following song of
    // the same format starts a fresh stream.
    const DWORD flags = ACM_STREAMCONVERTF_BLOCKALIGN | (started_ ? 0 : ACM_STREAMCONVERTF_START);
    started_ = true;
    if (const MMRESULT result = acmStreamConvert(stream_, &header_, flags)) {
        traceFailure("acmStreamConvert", result);
        return;
    }
    // Only the bytes the codec reports as used are appended, as whole samples.
    pcm.insert(pcm.end(), decoded_.begin(), decoded_.begin() + header_.cbDstLengthUsed / sizeof(std::int16_t));
}

}  // namespace win32
}  // namespace platform
