/*
 * Reads bits most significant first straight from the byte span, tracking a bit position rather
 * than a cache. A read that would run past the end returns zero, marks the reader overrun and
 * moves the position to the end. `unary` counts zeros a byte at a time, stepping over whole zero
 * bytes at once.
 */
#include "platform/decode/bit_reader.h"

#include <algorithm>

namespace decode {

std::uint32_t BitReader::bits(int count) {
    if (count == 0) return 0;
    // The whole read is checked before anything is consumed, so a short span never yields a
    // partial value: with 2 bytes, position 12 and count 5, 17 > 16 overruns.
    if (bit_ + static_cast<std::size_t>(count) > size_ * 8) {
        overrun_ = true;
        bit_ = size_ * 8;
        return 0;
    }
    std::uint64_t value = 0;
    int got = 0;
    while (got < count) {
        const std::size_t byte = bit_ / 8;
        const int offset = static_cast<int>(bit_ % 8);
        const int take = std::min(8 - offset, count - got);
        // Takes up to the rest of the current byte. For example, offset 3 and take 5 shift by 0
        // and mask with 0x1F, giving the byte's low five bits.
        const unsigned chunk = (bytes_[byte] >> (8 - offset - take)) & ((1u << take) - 1);
        value = value << take | chunk;
        got += take;
        bit_ += static_cast<std::size_t>(take);
    }
    return static_cast<std::uint32_t>(value);
}

std::int32_t BitReader::signedBits(int count) {
    if (count == 0) return 0;
    const std::uint32_t raw = bits(count);
    if (count == 32) return static_cast<std::int32_t>(raw);
    const std::uint32_t sign = 1u << (count - 1);
    // Sign extends by flipping and subtracting the top bit: count 4, raw 14, sign 8 gives 6 − 8 =
    // −2.
    return static_cast<std::int32_t>(raw ^ sign) - static_cast<std::int32_t>(sign);
}

std::uint32_t BitReader::unary(std::uint32_t limit) {
    std::uint32_t zeros = 0;
    for (;;) {
        if (bit_ >= size_ * 8) {
            overrun_ = true;
            return zeros;
        }
        const std::size_t byte = bit_ / 8;
        const int offset = static_cast<int>(bit_ % 8);
        // Shifts already-read bits out and masks to eight, so only the unread bits of this byte
        // remain, at the top.
        const unsigned rest = static_cast<unsigned>(bytes_[byte] << offset) & 0xFFu;
        if (rest == 0) {  // the rest of this byte is zeros
            zeros += static_cast<std::uint32_t>(8 - offset);
            bit_ += static_cast<std::size_t>(8 - offset);
        } else {
            int leading = 0;
            while (!(rest & (0x80u >> leading))) ++leading;
            zeros += static_cast<std::uint32_t>(leading);
            bit_ += static_cast<std::size_t>(leading + 1);
            // The one bit is consumed even past the limit; the count is still returned, with the
            // overrun flag set.
            if (zeros > limit) overrun_ = true;
            return zeros;
        }
        if (zeros > limit) {
            overrun_ = true;
            return zeros;
        }
    }
}

}  // namespace decode
