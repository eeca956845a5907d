#pragma once
// Reads bits most significant first from a span of bytes, through a 64-bit
// cache. Reading past the span's end yields zeros and marks the reader
// overrun, so a caller checks once, after a whole unit, instead of after
// every read.
#include <cstddef>
#include <cstdint>

namespace decode {

class BitReader {
public:
    BitReader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    std::uint32_t bits(int count) {  // 0 to 32
        if (count == 0) return 0;
        if (held_ < count) refill();
        if (held_ < count) {
            overrun_ = true;
            cache_ = 0;
            held_ = 0;
            return 0;
        }
        const auto value = static_cast<std::uint32_t>(cache_ >> (64 - count));
        drop(count);
        return value;
    }

    std::int32_t signedBits(int count) {
        if (count == 0) return 0;
        const std::uint32_t raw = bits(count);
        if (count == 32) return static_cast<std::int32_t>(raw);
        const std::uint32_t sign = 1u << (count - 1);
        return static_cast<std::int32_t>(raw ^ sign) - static_cast<std::int32_t>(sign);
    }

    // Zeros before the next one bit, which is consumed; at most `limit`
    // of them, or the reader is overrun.
    std::uint32_t unary(std::uint32_t limit) {
        std::uint32_t zeros = 0;
        for (;;) {
            if (cache_ != 0) {
                const int leading = __builtin_clzll(cache_);  // below held_: what is not held is zero
                zeros += static_cast<std::uint32_t>(leading);
                drop(leading);
                drop(1);
                if (zeros > limit) overrun_ = true;
                return zeros;
            }
            zeros += static_cast<std::uint32_t>(held_);
            held_ = 0;
            refill();
            if (held_ == 0 || zeros > limit) {
                overrun_ = true;
                return zeros;
            }
        }
    }

    void alignToByte() { drop(held_ % 8); }
    // Bytes consumed so far (on a byte boundary, after alignToByte).
    std::size_t bytePosition() const { return next_ - static_cast<std::size_t>(held_) / 8; }
    bool overrun() const { return overrun_; }

private:
    void refill() {
        while (held_ <= 56 && next_ < size_) {
            cache_ |= std::uint64_t{bytes_[next_++]} << (56 - held_);
            held_ += 8;
        }
    }
    void drop(int count) {  // 0 to 63
        cache_ <<= count;
        held_ -= count;
    }

    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t next_ = 0;     // the next byte to take into the cache
    std::uint64_t cache_ = 0;  // the held bits, first at the top, zeros below them
    int held_ = 0;
    bool overrun_ = false;
};

}  // namespace decode
