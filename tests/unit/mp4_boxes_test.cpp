/*
 * Tests how decode::mp4SongSpan finds a sound track's timescale, the sample it starts at and its
 * length in an MP4 file, and how decode::songFrames turns that span into samples to skip and keep.
 * Some cases read encoded files from TEST_SONGS_DIR. Others build movies box by box with put32,
 * box, words and text, so each field's value is known. The span comes from the edit list, or from
 * an iTunSMPB tag, which wins over the edit list when it can be read.
 */
#include "platform/decode/mp4_boxes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes fileBytes(const std::string& name) {
    std::ifstream in(std::string(TEST_SONGS_DIR) + "/formats/" + name, std::ios::binary);
    // EXPECT rather than ASSERT: a missing file gives empty bytes, so the test goes on and fails
    // on the span.
    EXPECT_TRUE(in.good()) << name;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::optional<decode::Mp4SongSpan> spanOf(const Bytes& bytes) { return decode::mp4SongSpan(bytes.data(), bytes.size()); }

void put32(Bytes& out, std::uint64_t value) {
    // Writes the low 32 bits big-endian, shifting by 24, 16, 8 and then 0; higher bits are
    // dropped.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}
Bytes box(const char* type, const Bytes& body) {
    Bytes out;
    // A box's size counts its own 8-byte header, so an empty body gives a size of 8.
    put32(out, body.size() + 8);
    // Exactly four bytes of type are copied, so type must have at least four characters.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Bytes words(std::initializer_list<std::uint64_t> values) {
    Bytes out;
    for (auto v : values) put32(out, v);
    return out;
}
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A movie of one track (handler `handler`, timescale 44100) in a movie
// timescale of 1000, with `extra` in the track and `tags` in moov.
Bytes movie(const char* handler, const Bytes& edits, const Bytes& tags = {}) {
    // The words are version/flags, creation, modification, timescale 1000 and duration 1500, which
    // is 1.5 s in movie units.
    const Bytes mvhd = box("mvhd", words({0, 0, 0, 1000, 1500}));
    const Bytes mdhd = box("mdhd", words({0, 0, 0, 44100, 67174}));
    // Version/flags and a pre-defined word, then the four-character handler type, then three
    // reserved words.
    const Bytes hdlr = box("hdlr", words({0, 0}) + text(handler) + words({0, 0, 0}));
    const Bytes trak = box("trak", edits + box("mdia", mdhd + hdlr));
    // The ftyp box is 16 bytes, so moov's size field lies at bytes 16 to 19, which the broken-box
    // test relies on.
    return box("ftyp", text("M4A ") + words({0})) + box("moov", mvhd + trak + tags);
}
Bytes editList(std::initializer_list<std::uint64_t> entries) {  // duration, media time pairs, version 0
    // Entries must come in pairs. The count is the number of pairs, and each entry adds media rate
    // 0x10000, which is 1.0 in 16.16 fixed point.
    return box("edts", box("elst", words({0, entries.size() / 2}) + [&] {
                   Bytes out;
                   for (auto it = entries.begin(); it != entries.end(); it += 2) out = out + words({it[0], it[1], 0x10000});
                   return out;
               }()));
}
Bytes itunesTag(const std::string& value) {
    // A freeform "----" item named by its mean and name boxes. Its data box starts with a type
    // word and a locale word before the text.
    const Bytes item = box("----", box("mean", words({0}) + text("com.apple.iTunes")) + box("name", words({0}) + text("iTunSMPB")) +
                                       box("data", words({1, 0}) + text(value)));
    return box("udta", box("meta", words({0}) + box("hdlr", words({0, 0}) + text("mdir") + words({0, 0, 0})) +
                                        box("ilst", item)));
}

// ffmpeg's AAC encoder delays the sound by 1024 samples and its muxer puts
// the tone's exact length (1.5 s) in the edit list.
TEST(Mp4Boxes, EditListOfTheEncodedTonesGivesTheDelayAndTheLength) {
    struct Case {
        const char* file;
        std::uint32_t rate;
    } cases[] = {{"tone-44100-1ch.m4a", 44100}, {"tone-44100-2ch.m4a", 44100},
                 {"tone-48000-1ch.m4a", 48000}, {"tone-48000-2ch.m4a", 48000}};
    for (const Case& c : cases) {
        const auto span = spanOf(fileBytes(c.file));
        ASSERT_TRUE(span) << c.file;
        EXPECT_EQ(span->timescale, c.rate) << c.file;
        EXPECT_EQ(span->start, 1024) << c.file;
        // The edit's 1500 ms at the track's rate: 44100 * 3 / 2 = 66150, and 48000 gives 72000.
        EXPECT_EQ(span->length, c.rate * 3 / 2) << c.file;
    }
}

TEST(Mp4Boxes, FilesWithoutASoundTrackHaveNoSpan) {
    for (const char* file : {"video-only.m4a", "no-tracks.m4a", "truncated.m4a", "empty.m4a"})
        EXPECT_FALSE(spanOf(fileBytes(file))) << file;
    // Cut inside its sound, the index (written first) is whole.
    EXPECT_TRUE(spanOf(fileBytes("truncated-indexed.m4a")));
}

TEST(Mp4Boxes, ReadsWhereTheSongLies) {
    struct Case {
        const char* what;
        Bytes file;
        std::int64_t start, length;
    } cases[] = {
        {"no edits, no tag: all of it", movie("soun", {}), 0, -1},
        {"one edit (movie units rescaled)", movie("soun", editList({1500, 2112})), 2112, 66150},
        {"an empty edit first", movie("soun", editList({100, 0xFFFFFFFF, 1500, 1024})), 1024, 66150},
        {"iTunes' tag", movie("soun", {}, itunesTag(" 00000000 00000840 000001CA 0000000000010266 00000000")), 0x840,
         0x10266},
        {"iTunes' tag over the edit list", movie("soun", editList({1500, 1024}), itunesTag(" 0 840 1CA 10266")), 0x840,
         0x10266},
        {"a tag that says nothing", movie("soun", editList({1500, 1024}), itunesTag(" 00000000 zz")), 1024, 66150},
    };
    for (const Case& c : cases) {
        const auto span = spanOf(c.file);
        ASSERT_TRUE(span) << c.what;
        EXPECT_EQ(span->timescale, 44100u) << c.what;
        EXPECT_EQ(span->start, c.start) << c.what;
        EXPECT_EQ(span->length, c.length) << c.what;
    }
    EXPECT_FALSE(spanOf(movie("vide", editList({1500, 1024})))) << "a video track only";
}

// Boxes that lie about their size: cut to what is there, never read past it.
TEST(Mp4Boxes, BrokenBoxesAreReadNoFurtherThanTheFile) {
    const Bytes whole = movie("soun", editList({1500, 1024}));
    // Every prefix, from zero bytes up to one short of the whole file.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        (void)spanOf(part);  // under the sanitizers: no read past the end
    }
    Bytes huge = whole;
    huge[16] = huge[17] = huge[18] = huge[19] = 0xFF;  // moov claims 4 GB
    EXPECT_TRUE(spanOf(huge));
    Bytes tiny = whole;
    tiny[16] = tiny[17] = tiny[18] = 0;
    tiny[19] = 4;  // moov smaller than its own header
    EXPECT_FALSE(spanOf(tiny));
    // The entry count claims 0xFFFFFFFF entries but one is present, and that one is still read.
    Bytes hugeList = movie("soun", box("edts", box("elst", words({0, 0xFFFFFFFF, 1500, 1024, 0x10000}))));
    ASSERT_TRUE(spanOf(hugeList));
    EXPECT_EQ(spanOf(hugeList)->start, 1024);
}

// The delay is dropped once: by the system when it stamps its first sample
// at the song's start (as Wine's does), here when it hands out the delay.
TEST(Mp4Boxes, SongFramesDropOnlyWhatIsLeftOfTheDelay) {
    const decode::Mp4SongSpan ffmpeg{44100, 1024, 66150}, itunes{44100, 2112, 66150}, open{44100, 1024, -1};
    // 1024 / 44100 s is 232199.5 in 100 ns units, cut to 232199.
    constexpr long long kPacket = 232199;  // 1024 samples at 44.1 kHz in 100 ns units
    struct Case {
        const char* what;
        decode::Mp4SongSpan span;
        int rate;
        long long firstTime;
        long skip;
        long long length;
    } cases[] = {
        {"all of the delay handed out", ffmpeg, 44100, 0, 1024, 66150},
        {"the delay dropped by the system", ffmpeg, 44100, kPacket, 0, 66150},
        {"one packet of two dropped", itunes, 44100, kPacket, 1088, 66150},
        {"later than the song's start", ffmpeg, 44100, 2 * kPacket, 0, 66150},
        {"no length given", open, 44100, 0, 1024, -1},
        {"output at twice the track's rate (HE-AAC)", {22050, 1024, 33075}, 44100, 0, 2048, 66150},
        {"a 48 kHz track", {48000, 1024, 72000}, 48000, 213333, 0, 72000},
    };
    for (const Case& c : cases) {
        const decode::SongFrames song = decode::songFrames(c.span, c.rate, c.firstTime);
        EXPECT_EQ(song.skip, c.skip) << c.what;
        EXPECT_EQ(song.length, c.length) << c.what;
    }
}

}  // namespace
