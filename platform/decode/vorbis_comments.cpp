/*
 * Walks Ogg pages through their segment tables, joining the laces of the second packet (the
 * comment header) and keeping its first 64 KiB along with its full length. When that packet ends,
 * its comment count is weighed against its length at 4 bytes a comment, the size of each comment's
 * length field.
 */
#include "platform/decode/vorbis_comments.h"

#include <cstring>
#include <vector>

#include "platform/decode/little_endian.h"

namespace decode {

CommentCheck checkVorbisComments(const std::uint8_t* bytes, std::size_t size) {
    // Walks the pages, gathering the second packet's first bytes and its length.
    constexpr std::size_t kPageHeader = 27;
    constexpr std::size_t kKept = 64 * 1024;  // the packet's start: no encoder's name is longer
    std::vector<std::uint8_t> head;
    std::size_t packet = 0, length = 0, at = 0;
    while (at + kPageHeader <= size) {
        const std::uint8_t* page = bytes + at;
        if (std::memcmp(page, "OggS", 4) != 0) return CommentCheck::Implausible;
        const std::size_t segments = page[26];
        if (at + kPageHeader + segments > size) return CommentCheck::NeedMore;
        std::size_t body = at + kPageHeader + segments;
        for (std::size_t s = 0; s < segments; ++s) {
            const std::size_t lace = page[kPageHeader + s];
            if (packet == 1) {
                if (body + lace > size) return CommentCheck::NeedMore;
                for (std::size_t i = 0; i < lace && head.size() < kKept; ++i) head.push_back(bytes[body + i]);
                length += lace;
            }
            body += lace;
            // A lace under 255 ends a packet, and since `packet` counts across pages, a packet may
            // span several pages.
            if (lace < 255 && ++packet == 2) {
                if (head.size() < 11 || head[0] != 3 || std::memcmp(&head[1], "vorbis", 6) != 0)
                    return CommentCheck::Implausible;
                // After the encoder's name: the count, then each comment's length and text.
                const std::uint64_t vendor = le32(&head[7]);
                // The encoder's name must fit in the kept bytes: a name length of 10 needs 25
                // bytes, made of 7 of header, 4 of length, 10 of name and 4 of count.
                if (11 + vendor + 4 > head.size()) return CommentCheck::Implausible;
                const std::uint64_t count = le32(&head[static_cast<std::size_t>(11 + vendor)]);
                return count * 4 <= length ? CommentCheck::Plausible : CommentCheck::Implausible;
            }
        }
        at = body;
    }
    return CommentCheck::NeedMore;
}

}  // namespace decode
