/*
 * Serves the fuzzer's bytes as an mp3::ByteSource by copying from a buffer it points into but does
 * not own, moving forward with each read.
 */
#pragma once
// The fuzzer's input as a stream of bytes.
#include <cstdint>
#include <cstring>

#include "platform/mp3/mp3_frames.h"

class FuzzBytes : public mp3::ByteSource {
public:
    FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t read(std::uint8_t* into, std::size_t size) override {
        // Near the end only what is left is copied; after that every read returns 0.
        const std::size_t count = size < size_ - at_ ? size : size_ - at_;
        if (count) std::memcpy(into, data_ + at_, count);
        at_ += count;
        return count;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_, at_ = 0;
};
