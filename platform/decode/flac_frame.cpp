/*
 * Parses FLAC's STREAMINFO block and frame headers, and decodes frame bodies into per-channel
 * samples. A header is checked by its CRC-8 before it is used. `decodeFrame` reads the header's
 * bytes again from the same pointer. It reads each channel's subframe (constant, verbatim, fixed
 * or LPC predicted, with Rice-coded residuals) and checks the CRC-16 over the whole frame. Only
 * then does it undo stereo decorrelation. Any read running past the given bytes becomes NeedMore,
 * so a caller can supply more bytes and decode the same frame again.
 */
#include "platform/decode/flac_frame.h"

#include <array>

#include "platform/decode/bit_reader.h"

namespace decode {
namespace flac {
namespace {

// Bitwise CRC-8 with polynomial 0x07 and initial value zero, most significant bit first.
std::uint8_t crc8(const std::uint8_t* bytes, std::size_t size) {
    std::uint8_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc = static_cast<std::uint8_t>(crc ^ bytes[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint8_t>(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

// Built once, on first use; entry i is the CRC-16 (polynomial 0x8005) of the byte i alone.
const std::array<std::uint16_t, 256>& crc16Table() {
    static const std::array<std::uint16_t, 256> table = [] {
        std::array<std::uint16_t, 256> t{};
        for (unsigned i = 0; i < 256; ++i) {
            unsigned crc = i << 8;
            for (int bit = 0; bit < 8; ++bit) crc = crc & 0x8000 ? (crc << 1) ^ 0x8005 : crc << 1;
            t[i] = static_cast<std::uint16_t>(crc);
        }
        return t;
    }();
    return table;
}

std::uint16_t crc16(const std::uint8_t* bytes, std::size_t size) {
    const auto& table = crc16Table();
    unsigned crc = 0;
    // The high byte of the running CRC, XORed with the incoming byte, picks the table entry; the
    // mask keeps the unsigned int at 16 bits.
    for (std::size_t i = 0; i < size; ++i) crc = ((crc << 8) ^ table[((crc >> 8) ^ bytes[i]) & 0xFF]) & 0xFFFF;
    return static_cast<std::uint16_t>(crc);
}

constexpr int kLargestBits = 24;
constexpr int kLargestChannels = 8;

// The residual of a predicted subframe, added to its prediction later.
bool readResidual(BitReader& in, int blockSize, int order, std::int32_t* out) {
    // Method 0 has 4-bit Rice parameters with escape 15, method 1 has 5-bit ones with escape 31; 2
    // and 3 are rejected.
    const std::uint32_t method = in.bits(2);
    if (method > 1) return false;
    const int paramBits = method == 0 ? 4 : 5;
    const std::uint32_t escape = method == 0 ? 15 : 31;
    const int partitionOrder = static_cast<int>(in.bits(4));
    const int partitions = 1 << partitionOrder;
    // The block must split evenly into 2^order partitions: 4096 at order 4 gives 16 of 256, while
    // 4095 at order 1 is rejected.
    if ((blockSize >> partitionOrder) << partitionOrder != blockSize) return false;
    const int perPartition = blockSize >> partitionOrder;
    // The first partition holds perPartition − order residuals, because the warm-up samples come
    // first; this keeps that count from going negative.
    if (perPartition < order) return false;
    int at = 0;
    for (int p = 0; p < partitions && !in.overrun(); ++p) {
        const int count = p == 0 ? perPartition - order : perPartition;
        const std::uint32_t param = in.bits(paramBits);
        if (param == escape) {
            const int bits = static_cast<int>(in.bits(5));
            // An escaped partition stores residuals verbatim at the 5-bit width; a width of 0
            // makes them all zero through signedBits(0).
            for (int i = 0; i < count; ++i) out[at++] = in.signedBits(bits);
            continue;
        }
        for (int i = 0; i < count; ++i) {
            // A quotient past what 32 bits hold is no FLAC stream's.
            const std::uint32_t quotient = in.unary(std::uint32_t{1} << (31 - param));
            if (in.overrun()) return false;
            const std::uint32_t folded = quotient << param | in.bits(static_cast<int>(param));
            // Undoes the zigzag fold: folded 5 gives 2 ^ −1 = −3, and folded 4 gives 2.
            out[at++] = static_cast<std::int32_t>(folded >> 1) ^ -static_cast<std::int32_t>(folded & 1);
        }
    }
    return !in.overrun();
}

bool readSubframe(BitReader& in, int blockSize, int bits, std::int32_t* out) {
    // The first bit must be zero.
    if (in.bits(1) != 0) return false;
    const std::uint32_t type = in.bits(6);
    int wasted = 0;
    if (in.bits(1)) {
        // A unary count k means k + 1 low zero bits per sample. These are taken off the width now
        // and shifted back at the end: a 16-bit channel with k = 1 reads 14-bit samples.
        wasted = static_cast<int>(in.unary(32)) + 1;
        if (wasted >= bits) return false;
        bits -= wasted;
    }
    if (type == 0) {
        const std::int32_t value = in.signedBits(bits);
        for (int i = 0; i < blockSize; ++i) out[i] = value;
    } else if (type == 1) {
        for (int i = 0; i < blockSize; ++i) out[i] = in.signedBits(bits);
    } else if (type >= 8 && type <= 12) {
        const int order = static_cast<int>(type - 8);
        if (order > blockSize) return false;
        for (int i = 0; i < order; ++i) out[i] = in.signedBits(bits);
        if (!readResidual(in, blockSize, order, out + order)) return false;
        for (int i = order; i < blockSize; ++i) {
            std::int64_t prediction = 0;
            switch (order) {
                case 1: prediction = out[i - 1]; break;
                // With previous samples 10 and 7, the order-2 prediction is 2·10 − 7 = 13, to
                // which the residual is added.
                case 2: prediction = 2LL * out[i - 1] - out[i - 2]; break;
                case 3: prediction = 3LL * out[i - 1] - 3LL * out[i - 2] + out[i - 3]; break;
                case 4: prediction = 4LL * out[i - 1] - 6LL * out[i - 2] + 4LL * out[i - 3] - out[i - 4]; break;
                default: break;
            }
            out[i] = static_cast<std::int32_t>(prediction + out[i]);
        }
    } else if (type >= 32) {
        // Types 32 to 63 are LPC of order 1 to 32, the size of the coefficient array.
        const int order = static_cast<int>(type - 31);
        if (order > blockSize) return false;
        for (int i = 0; i < order; ++i) out[i] = in.signedBits(bits);
        // Four bits plus one; the field's all-ones value, precision 16, is rejected.
        const int precision = static_cast<int>(in.bits(4)) + 1;
        if (precision == 16) return false;
        const int shift = in.signedBits(5);
        if (shift < 0) return false;
        std::array<std::int32_t, 32> coefficients{};
        for (int j = 0; j < order; ++j) coefficients[static_cast<std::size_t>(j)] = in.signedBits(precision);
        if (!readResidual(in, blockSize, order, out + order)) return false;
        for (int i = order; i < blockSize; ++i) {
            std::int64_t sum = 0;
            // Coefficient j multiplies the sample j + 1 back, summed in 64 bits before the shift.
            for (int j = 0; j < order; ++j) sum += std::int64_t{coefficients[static_cast<std::size_t>(j)]} * out[i - 1 - j];
            out[i] = static_cast<std::int32_t>((sum >> shift) + out[i]);
        }
    } else {
        return false;
    }
    // Overrun here reaches decodeFrame, which reports it as NeedMore rather than Broken.
    if (in.overrun()) return false;
    if (wasted)
        for (int i = 0; i < blockSize; ++i) out[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(out[i]) << wasted);
    return true;
}

}  // namespace

// Reads the first 18 of the 34 bytes (16+16+24+24+20+3+5+36 bits); the remaining 16 bytes are not
// read.
std::optional<StreamInfo> parseStreamInfo(const std::uint8_t* bytes) {
    BitReader in(bytes, 34);
    const std::uint32_t smallestBlock = in.bits(16);
    const std::uint32_t largestBlock = in.bits(16);
    in.bits(24);  // smallest frame
    in.bits(24);  // largest frame
    StreamInfo info;
    info.sampleRate = static_cast<int>(in.bits(20));
    info.channels = static_cast<int>(in.bits(3)) + 1;
    info.bitsPerSample = static_cast<int>(in.bits(5)) + 1;
    // The 36-bit sample count is read as 4 then 32 bits, since a single read gives at most 32.
    info.totalSamples = std::uint64_t{in.bits(4)} << 32 | in.bits(32);
    // Equal smallest and largest block sizes (4096 and 4096) mark a fixed size; anything else
    // leaves 0.
    info.fixedBlockSize = smallestBlock == largestBlock ? static_cast<int>(largestBlock) : 0;
    if (largestBlock < 16 || info.sampleRate < 1000 || info.sampleRate > 655350) return std::nullopt;
    if (info.bitsPerSample < 4 || info.bitsPerSample > kLargestBits) return std::nullopt;
    return info;
}

std::optional<FrameHeader> parseFrameHeader(const std::uint8_t* bytes, std::size_t size, const StreamInfo& info) {
    BitReader in(bytes, size);
    if (in.bits(15) != 0x7FFC) return std::nullopt;  // the sync code and a reserved zero
    // Decides whether the coded number below counts samples or frames.
    const bool variable = in.bits(1) != 0;
    const std::uint32_t blockCode = in.bits(4);
    const std::uint32_t rateCode = in.bits(4);
    const std::uint32_t assignment = in.bits(4);
    const std::uint32_t sizeCode = in.bits(3);
    if (in.bits(1) != 0) return std::nullopt;
    // The frame's or first sample's number, coded as UTF-8 is (up to 7 bytes).
    const std::uint32_t lead = in.bits(8);
    int more = 0;
    std::uint64_t number = lead;
    // The lead byte's leading ones give the count of continuation bytes: 0xC5 0x80 gives more = 1,
    // number 0xC5 & 0x1F = 5, then 5 << 6 | 0 = 320.
    if (lead >= 0x80) {
        if ((lead & 0xE0) == 0xC0) more = 1;
        else if ((lead & 0xF0) == 0xE0) more = 2;
        else if ((lead & 0xF8) == 0xF0) more = 3;
        else if ((lead & 0xFC) == 0xF8) more = 4;
        else if ((lead & 0xFE) == 0xFC) more = 5;
        else if (lead == 0xFE) more = 6;
        else return std::nullopt;
        // The mask keeps the lead's payload bits: more = 1 keeps 0x1F, and 0xFE keeps none,
        // leaving six bytes of 6 bits each.
        number = lead & (0x7Fu >> (more + 1));
    }
    for (int i = 0; i < more; ++i) {
        const std::uint32_t next = in.bits(8);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        number = number << 6 | (next & 0x3F);
    }

    FrameHeader header;
    static const int kRates[] = {0, 88200, 176400, 192000, 8000, 16000, 22050, 24000, 32000, 44100, 48000, 96000};
    if (blockCode == 0) return std::nullopt;
    // Code 1 is 192, 2 to 5 are 576·2^(n−2) (3 is 1152), 8 to 15 are 256·2^(n−8) (12 is 4096).
    // Codes 6 and 7 read size − 1 after the coded number, before any rate bits, so this must
    // precede the rate.
    if (blockCode == 1) header.blockSize = 192;
    else if (blockCode <= 5) header.blockSize = 576 << (blockCode - 2);
    else if (blockCode == 6) header.blockSize = static_cast<int>(in.bits(8)) + 1;
    else if (blockCode == 7) header.blockSize = static_cast<int>(in.bits(16)) + 1;
    else header.blockSize = 256 << (blockCode - 8);
    // Code 12 is kHz in 8 bits, 13 is Hz in 16 bits, 14 is tens of Hz in 16 bits; 15 is rejected.
    if (rateCode == 0) header.sampleRate = info.sampleRate;
    else if (rateCode < 12) header.sampleRate = kRates[rateCode];
    else if (rateCode == 12) header.sampleRate = static_cast<int>(in.bits(8)) * 1000;
    else if (rateCode == 13) header.sampleRate = static_cast<int>(in.bits(16));
    else if (rateCode == 14) header.sampleRate = static_cast<int>(in.bits(16)) * 10;
    else return std::nullopt;
    // Codes 0 to 7 are 1 to 8 independent channels; 8 to 10 are decorrelated stereo; 11 to 15 are
    // rejected.
    if (assignment <= 7) header.channels = static_cast<int>(assignment) + 1;
    else if (assignment <= 10) header.channels = 2;
    else return std::nullopt;
    header.assignment = static_cast<int>(assignment);
    // Size code 3 maps to 0 and is rejected below, as is 32, which exceeds kLargestBits.
    static const int kSizes[] = {0, 8, 12, 0, 16, 20, 24, 32};
    header.bitsPerSample = sizeCode == 0 ? info.bitsPerSample : kSizes[sizeCode];
    if (header.bitsPerSample == 0 || header.bitsPerSample > kLargestBits) return std::nullopt;
    // The fixed fields total 32 bits and the rest are whole bytes, so the reader is byte aligned
    // and this counts the bytes before the CRC.
    const std::size_t crcAt = in.bytePosition();
    const std::uint8_t crc = static_cast<std::uint8_t>(in.bits(8));
    if (in.overrun() || crc8(bytes, crcAt) != crc) return std::nullopt;
    header.headerBytes = crcAt + 1;
    // Where the frame starts in the stream, when the stream says: a frame's
    // number counts blocks of the stream's one size.
    if (variable) header.firstSample = static_cast<std::int64_t>(number);
    else if (info.fixedBlockSize > 0) header.firstSample = static_cast<std::int64_t>(number) * info.fixedBlockSize;
    return header;
}

FrameResult decodeFrame(const std::uint8_t* bytes, std::size_t size, const FrameHeader& header,
                        std::vector<std::vector<std::int32_t>>& channels, std::size_t& frameBytes) {
    if (header.channels > kLargestChannels) return FrameResult::Broken;
    // Starts after the header; the caller passes the same bytes the header was parsed from.
    BitReader in(bytes + header.headerBytes, size - header.headerBytes);
    channels.resize(static_cast<std::size_t>(header.channels));
    for (int c = 0; c < header.channels; ++c) {
        auto& samples = channels[static_cast<std::size_t>(c)];
        // Every channel is resized and zero-filled to the block size before its subframe is read.
        samples.assign(static_cast<std::size_t>(header.blockSize), 0);
        // The side channel carries one bit more than the others.
        const bool side = (header.assignment == 8 && c == 1) || (header.assignment == 9 && c == 0) ||
                          (header.assignment == 10 && c == 1);
        if (!readSubframe(in, header.blockSize, header.bitsPerSample + (side ? 1 : 0), samples.data()))
            return in.overrun() ? FrameResult::NeedMore : FrameResult::Broken;
    }
    // Subframes end on any bit; the padding before the CRC-16 is skipped.
    in.alignToByte();
    // Counted from the frame's first byte, so the CRC-16 covers the header too.
    const std::size_t crcAt = header.headerBytes + in.bytePosition();
    const std::uint32_t crc = in.bits(16);
    if (in.overrun()) return FrameResult::NeedMore;
    // Set before the check, so a frame failing its CRC still tells the caller how far to skip.
    frameBytes = crcAt + 2;
    if (crc16(bytes, crcAt) != crc) return FrameResult::Broken;

    if (header.assignment >= 8) {
        auto& a = channels[0];
        auto& b = channels[1];
        for (std::size_t i = 0; i < a.size(); ++i) {
            const std::int64_t x = a[i], y = b[i];
            if (header.assignment == 8) {  // left, side
                // Right is left − side: left 100 and side 30 give right 70.
                b[i] = static_cast<std::int32_t>(x - y);
            } else if (header.assignment == 9) {  // side, right
                a[i] = static_cast<std::int32_t>(x + y);
            } else {  // mid, side
                // Mid was stored as (left + right) >> 1; side's low bit restores the dropped bit.
                // For example, left 5 and right 2 store mid 3 and side 3; 3·2 + 1 = 7, then (7 +
                // 3) >> 1 = 5 and (7 − 3) >> 1 = 2.
                const std::int64_t mid = x * 2 + (y & 1);
                a[i] = static_cast<std::int32_t>((mid + y) >> 1);
                b[i] = static_cast<std::int32_t>((mid - y) >> 1);
            }
        }
    }
    return FrameResult::Decoded;
}

}  // namespace flac
}  // namespace decode
