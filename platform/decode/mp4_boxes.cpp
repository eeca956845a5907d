#include "platform/decode/mp4_boxes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace decode {
namespace {

std::uint32_t be32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
           static_cast<std::uint32_t>(at[2]) << 8 | static_cast<std::uint32_t>(at[3]);
}
std::uint64_t be64(const std::uint8_t* at) { return std::uint64_t{be32(at)} << 32 | be32(at + 4); }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of one box's body.
struct Bytes {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    bool has(std::size_t at, std::size_t count) const { return at <= size && count <= size - at; }
};

// The boxes side by side in `parent`, one at a time; a box that claims more
// than its parent holds is cut to what is there, and one too small to be a
// box ends the walk.
class Boxes {
public:
    explicit Boxes(Bytes parent) : parent_(parent) {}
    bool next(char (&type)[5], Bytes& body) {
        if (!parent_.has(at_, 8)) return false;
        const std::uint8_t* head = parent_.data + at_;
        std::uint64_t size = be32(head);
        std::size_t header = 8;
        if (size == 1) {
            if (!parent_.has(at_, 16)) return false;
            size = be64(head + 8);
            header = 16;
        } else if (size == 0) {
            size = parent_.size - at_;  // to the end
        }
        if (size < header) return false;
        const std::size_t room = parent_.size - at_;
        const std::size_t whole = size < room ? static_cast<std::size_t>(size) : room;
        std::memcpy(type, head + 4, 4);
        type[4] = '\0';
        body = {head + header, whole - header};
        at_ += whole;
        return true;
    }

private:
    Bytes parent_;
    std::size_t at_ = 0;
};

// The first box of `type` in `parent`.
std::optional<Bytes> child(Bytes parent, const char* type) {
    Boxes boxes(parent);
    char found[5];
    Bytes body;
    while (boxes.next(found, body))
        if (std::strcmp(found, type) == 0) return body;
    return std::nullopt;
}

// What a full box's version and flags are followed by; its version in `version`.
std::optional<Bytes> fullBody(Bytes body, int& version) {
    if (!body.has(0, 4)) return std::nullopt;
    version = body.data[0];
    return Bytes{body.data + 4, body.size - 4};
}

// A movie's or a media's timescale (mvhd and mdhd keep it at the same place).
std::uint32_t timescaleOf(Bytes header) {
    int version = 0;
    const auto body = fullBody(header, version);
    const std::size_t at = version == 1 ? 16 : 8;  // after the creation and modification times
    return body && body->has(at, 4) ? be32(body->data + at) : 0;
}

struct Track {
    bool sound = false;
    std::uint32_t timescale = 0;
    std::optional<Bytes> edits;  // elst
};

Track trackOf(Bytes trak) {
    Track track;
    if (const auto mdia = child(trak, "mdia")) {
        if (const auto hdlr = child(*mdia, "hdlr"))
            track.sound = hdlr->has(8, 4) && std::memcmp(hdlr->data + 8, "soun", 4) == 0;
        if (const auto mdhd = child(*mdia, "mdhd")) track.timescale = timescaleOf(*mdhd);
    }
    if (const auto edts = child(trak, "edts")) track.edits = child(*edts, "elst");
    return track;
}

// The first edit that shows media: its start in the media, its length in the movie.
struct Edit {
    std::int64_t mediaTime = 0;
    std::uint64_t duration = 0;
};
std::optional<Edit> firstEdit(Bytes elst) {
    int version = 0;
    const auto body = fullBody(elst, version);
    if (!body || !body->has(0, 4)) return std::nullopt;
    const std::uint32_t count = be32(body->data);
    const std::size_t entry = version == 1 ? 20 : 12;
    for (std::uint32_t i = 0; i < count && body->has(4 + i * std::size_t{entry}, entry); ++i) {
        const std::uint8_t* at = body->data + 4 + i * std::size_t{entry};
        const std::int64_t mediaTime = version == 1 ? static_cast<std::int64_t>(be64(at + 8))
                                                    : static_cast<std::int32_t>(be32(at + 4));
        if (mediaTime < 0) continue;  // an empty edit: a pause before the media, not part of the song
        return Edit{mediaTime, version == 1 ? be64(at) : be32(at)};
    }
    return std::nullopt;
}

// iTunes' tag " 00000000 DELAY PADDING LENGTH ...", in hexadecimal: the delay
// and the song's length in samples.
std::optional<Edit> itunesGapless(Bytes moov) {
    const auto udta = child(moov, "udta");
    const auto meta = udta ? child(*udta, "meta") : std::nullopt;
    if (!meta) return std::nullopt;
    // A full box in MP4 files, a plain one in QuickTime's.
    Bytes inMeta = *meta;
    if (meta->has(4, 4) && std::memcmp(meta->data + 4, "hdlr", 4) != 0) inMeta = {meta->data + 4, meta->size - 4};
    const auto ilst = child(inMeta, "ilst");
    if (!ilst) return std::nullopt;
    Boxes items(*ilst);
    char type[5];
    Bytes item;
    while (items.next(type, item)) {
        if (std::strcmp(type, "----") != 0) continue;
        const auto name = child(item, "name");
        const auto data = child(item, "data");
        if (!name || !data || !name->has(0, 4) || !data->has(0, 8)) continue;
        if (std::string(reinterpret_cast<const char*>(name->data + 4), name->size - 4) != "iTunSMPB") continue;
        const std::string text(reinterpret_cast<const char*>(data->data + 8), data->size - 8);
        std::uint64_t fields[4] = {};
        std::size_t at = 0;
        for (std::uint64_t& field : fields) {
            while (at < text.size() && text[at] == ' ') ++at;
            int digits = 0;
            for (int digit; at < text.size() && (digit = hexDigit(text[at])) >= 0 && digits < 16; ++at, ++digits)
                field = field << 4 | static_cast<std::uint64_t>(digit);
            if (digits == 0) return std::nullopt;
        }
        if (fields[1] > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        return Edit{static_cast<std::int64_t>(fields[1]), fields[3]};
    }
    return std::nullopt;
}

}  // namespace

std::optional<Mp4SongSpan> mp4SongSpan(const std::uint8_t* file, std::size_t size) {
    const auto moov = child(Bytes{file, size}, "moov");
    if (!moov) return std::nullopt;
    std::optional<Track> sound;
    Boxes boxes(*moov);
    char type[5];
    Bytes body;
    while (!sound && boxes.next(type, body))
        if (std::strcmp(type, "trak") == 0)
            if (const Track track = trackOf(body); track.sound) sound = track;
    if (!sound || sound->timescale == 0) return std::nullopt;

    Mp4SongSpan span;
    span.timescale = sound->timescale;
    constexpr auto kLongest = std::uint64_t{std::numeric_limits<std::int64_t>::max()};
    if (const auto tagged = itunesGapless(*moov)) {
        span.start = tagged->mediaTime;
        if (tagged->duration > 0 && tagged->duration < kLongest) span.length = static_cast<std::int64_t>(tagged->duration);
        return span;
    }
    const auto mvhd = child(*moov, "mvhd");
    const std::uint32_t movieScale = mvhd ? timescaleOf(*mvhd) : 0;
    if (const auto edit = sound->edits ? firstEdit(*sound->edits) : std::nullopt) {
        span.start = edit->mediaTime;
        // The edit's length counts the movie's units; the span counts the track's.
        if (movieScale > 0 && edit->duration > 0 && edit->duration < kLongest / span.timescale)
            span.length = static_cast<std::int64_t>(edit->duration * span.timescale / movieScale);
    }
    return span;
}

SongFrames songFrames(const Mp4SongSpan& span, int rate, long long firstTime) {
    // In long double: the file's numbers may be anything up to 2^63.
    const long double scale = span.timescale;
    const long double skip = std::round((span.start / scale - firstTime / 1e7L) * rate);
    const long double longest = static_cast<long double>(std::numeric_limits<long>::max());
    SongFrames song;
    song.skip = skip <= 0 ? 0 : static_cast<long>(std::min(skip, longest));
    if (span.length >= 0) song.length = static_cast<long long>(std::min(std::round(span.length / scale * rate), longest));
    return song;
}

}  // namespace decode
