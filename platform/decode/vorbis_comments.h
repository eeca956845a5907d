#pragma once
// A first look at an Ogg Vorbis stream's comment header, before stb_vorbis
// reads it: a header that claims more comments than its bytes can hold is
// refused here (stb_vorbis would run out of memory on it and then walk a
// list it never made).
#include <cstddef>
#include <cstdint>

namespace decode {

enum class CommentCheck { Plausible, Implausible, NeedMore };

// `bytes`: the stream from its first page on, as much of it as is read.
CommentCheck checkVorbisComments(const std::uint8_t* bytes, std::size_t size);

}  // namespace decode
