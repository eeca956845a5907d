/*
 * Holds read-ahead bytes in one vector, with start_ marking the reading point. ensure reads blocks
 * of at least 64 KiB until enough is held or a short read marks the end.
 */
#include "platform/decode/stream_buffer.h"

#include <algorithm>

namespace decode {

namespace {
constexpr std::size_t kReadBytes = 64 * 1024;
}

bool StreamBuffer::ensure(std::size_t count) {
    if (size() >= count) return true;
    // The taken bytes are erased only once they fill at least half the vector, so each erase is
    // paid for by as many bytes consumed.
    if (start_ > 0 && start_ >= bytes_.size() / 2) {  // drop what has been taken
        bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    while (size() < count && !ended_) {
        const std::size_t had = bytes_.size();
        const std::size_t wanted = std::max(kReadBytes, count - size());
        bytes_.resize(had + wanted);
        const std::size_t got = source_->read(bytes_.data() + had, wanted);
        bytes_.resize(had + got);
        if (got < wanted) ended_ = true;
    }
    return size() >= count;
}

bool StreamBuffer::skip(std::uint64_t count) {
    if (count <= size()) {
        consume(static_cast<std::size_t>(count));
        return true;
    }
    count -= size();
    bytes_.clear();
    start_ = 0;
    source_->skip(count);
    return !ended_;
}

}  // namespace decode
