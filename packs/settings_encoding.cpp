/*
 * Tells the encodings a pz.ini may come in: UTF-8 with or without its mark, UTF-16 with its mark
 * (converted here to UTF-8), and bytes that code page 936's profile functions write back
 * unchanged. These are stateless byte scans. The keeping code tries the UTF-16 conversion first,
 * then the UTF-8 test, and strips the mark before converting.
 */
#include "packs/settings_encoding.h"

namespace packs {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool between(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

// A text shorter than three bytes compares unequal, so it reads as unmarked.
bool marked(const std::string& bytes) { return bytes.compare(0, 3, kByteOrderMark) == 0; }

}  // namespace

bool isUtf8Text(const std::string& bytes) {
    if (marked(bytes)) return true;
    // Stays false for pure ASCII, which needs no conversion, so such a file is left alone.
    bool beyondAscii = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        beyondAscii = true;
        // The length of the sequence and the range of its second byte, which
        // rules out overlong forms, surrogates and code points past U+10FFFF.
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        // E0 80 80 fails because its second byte is below A0. C0, C1, F5 to FF and stray
        // continuation bytes all reach the final else.
        if (between(c, 0xC2, 0xDF)) length = 2;
        else if (c == 0xE0) length = 3, low = 0xA0;
        else if (between(c, 0xE1, 0xEC) || between(c, 0xEE, 0xEF)) length = 3;
        else if (c == 0xED) length = 3, high = 0x9F;
        else if (c == 0xF0) length = 4, low = 0x90;
        else if (between(c, 0xF1, 0xF3)) length = 4;
        else if (c == 0xF4) length = 4, high = 0x8F;
        else return false;
        // The length test comes first, so no byte past the end is read; a text ending in a lone C3
        // is refused.
        if (i + length > bytes.size() || !between(static_cast<unsigned char>(bytes[i + 1]), low, high)) return false;
        for (std::size_t k = 2; k < length; ++k)
            if (!between(static_cast<unsigned char>(bytes[i + k]), 0x80, 0xBF)) return false;
        i += length;
    }
    return beyondAscii;
}

std::optional<std::string> utf16AsUtf8(const std::string& bytes) {
    if (bytes.size() < 2 || bytes.size() % 2 != 0) return std::nullopt;
    const auto first = static_cast<unsigned char>(bytes[0]), second = static_cast<unsigned char>(bytes[1]);
    const bool little = first == 0xFF && second == 0xFE;
    if (!little && !(first == 0xFE && second == 0xFF)) return std::nullopt;
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return little ? static_cast<unsigned>(a | b << 8) : static_cast<unsigned>(a << 8 | b);
    };
    std::string utf8;
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
        unsigned code = unit(i);
        // A low surrogate with no high one before it is refused.
        if (code >= 0xDC00 && code <= 0xDFFF) return std::nullopt;
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 2 >= bytes.size()) return std::nullopt;
            const unsigned low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        // U+00E9 takes two bytes: 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | code >> 6);
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            utf8 += static_cast<char>(0xE0 | code >> 12);
            utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | code >> 18);
            utf8 += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

std::string withoutByteOrderMark(const std::string& bytes) { return marked(bytes) ? bytes.substr(3) : bytes; }

bool keptByProfileFunctions(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 0) return false;
        if (c <= 0x80) continue;  // ASCII, and the euro sign
        // A lead byte 81 to FE and a trail byte 40 to 7E or 80 to FE.
        if (!between(c, 0x81, 0xFE) || i + 1 == bytes.size()) return false;
        const auto trail = static_cast<unsigned char>(bytes[++i]);
        // A digit as second byte, as in a GB18030 four-byte code, fails this range.
        if (!between(trail, 0x40, 0xFE) || trail == 0x7F) return false;
    }
    return true;
}

}  // namespace packs
