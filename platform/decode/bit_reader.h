#pragma once
// Reads bits most significant first from a span of bytes. Reading past the
// span's end yields zeros and marks the reader overrun, so a caller checks
// once, after a whole unit, instead of after every read.
#include <cstddef>
#include <cstdint>

namespace decode {

class BitReader {
public:
    BitReader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    std::uint32_t bits(int count);  // 0 to 32
    std::int32_t signedBits(int count);
    // Zeros before the next one bit, which is consumed; at most `limit`
    // of them, or the reader is overrun.
    std::uint32_t unary(std::uint32_t limit);
    void alignToByte() { bit_ = (bit_ + 7) & ~std::size_t{7}; }

    std::size_t bytePosition() const { return bit_ / 8; }
    bool overrun() const { return overrun_; }

private:
    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t bit_ = 0;
    bool overrun_ = false;
};

}  // namespace decode
