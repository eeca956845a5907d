#pragma once
// The bytes of a stream from the reading point on, read ahead as they are
// asked for, for decoders that look at a whole unit (a frame, a page) before
// they take it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/mp3/mp3_frames.h"

namespace decode {

class StreamBuffer {
public:
    explicit StreamBuffer(mp3::ByteSource& source) : source_(&source) {}

    // At least `count` bytes from the reading point on, if the stream has them.
    bool ensure(std::size_t count);
    const std::uint8_t* data() const { return bytes_.data() + start_; }
    std::size_t size() const { return bytes_.size() - start_; }
    // Moves the reading point on by `count` bytes (at most size()).
    void consume(std::size_t count) { start_ += count < size() ? count : size(); }
    // Moves it on by `count` bytes, past what is read ahead too; false when
    // the stream ends first.
    bool skip(std::uint64_t count);
    // Moves it to `offset` (at most size()); false when nothing is left.
    bool skipTo(std::size_t offset) {
        consume(offset);
        return ensure(1);
    }

private:
    mp3::ByteSource* source_;
    std::vector<std::uint8_t> bytes_;
    std::size_t start_ = 0;
    bool ended_ = false;
};

}  // namespace decode
