#include "packs/settings_encoding.h"

namespace packs {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool between(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

bool marked(const std::string& bytes) { return bytes.compare(0, 3, kByteOrderMark) == 0; }

}  // namespace

bool isUtf8Text(const std::string& bytes) {
    if (marked(bytes)) return true;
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
        if (between(c, 0xC2, 0xDF)) length = 2;
        else if (c == 0xE0) length = 3, low = 0xA0;
        else if (between(c, 0xE1, 0xEC) || between(c, 0xEE, 0xEF)) length = 3;
        else if (c == 0xED) length = 3, high = 0x9F;
        else if (c == 0xF0) length = 4, low = 0x90;
        else if (between(c, 0xF1, 0xF3)) length = 4;
        else if (c == 0xF4) length = 4, high = 0x8F;
        else return false;
        if (i + length > bytes.size() || !between(static_cast<unsigned char>(bytes[i + 1]), low, high)) return false;
        for (std::size_t k = 2; k < length; ++k)
            if (!between(static_cast<unsigned char>(bytes[i + k]), 0x80, 0xBF)) return false;
        i += length;
    }
    return beyondAscii;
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
        if (!between(trail, 0x40, 0xFE) || trail == 0x7F) return false;
    }
    return true;
}

}  // namespace packs
