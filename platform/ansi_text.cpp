/*
 * Byte-string helpers for code page 936 text. nextCharacter is the step that every search, replace
 * and compare takes, so each match starts on a character boundary. The second group writes a
 * character 936 cannot hold as four bytes that number its UTF-16 unit, and finds such sequences
 * again.
 */
#include "platform/ansi_text.h"

namespace ansi {
namespace {

// Code page 936's lead bytes, as the system's IsDBCSLeadByte has them: 80
// (the euro sign) and FF stand alone.
bool startsDoubleByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

}  // namespace

std::string::size_type nextCharacter(const std::string& text, std::string::size_type i) {
    // The lead 9C of 淺 steps to i + 2, past its 5C, so that byte is never taken for a backslash. A
    // lead byte at the last offset steps by one, so loops end at the size.
    if (startsDoubleByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) return i + 2;
    return i + 1;
}

std::string::size_type lastCharacter(const std::string& text, char c) {
    std::string::size_type found = std::string::npos;
    for (std::string::size_type i = 0; i < text.size(); i = nextCharacter(text, i)) {
        // Each later match overwrites the earlier one: in C:\a\b the backslash at offset 4 wins.
        if (text[i] == c) found = i;
    }
    return found;
}

std::string::size_type find(const std::string& text, const std::string& needle) {
    if (needle.empty()) return 0;
    for (std::string::size_type i = 0; i < text.size(); i = nextCharacter(text, i)) {
        // Near the end, compare meets a shorter tail and fails, so no read goes past the text.
        if (text.compare(i, needle.size(), needle) == 0) return i;
    }
    return std::string::npos;
}

std::string replaceFirst(const std::string& text, const std::string& needle, const std::string& replacement) {
    const auto at = find(text, needle);
    // find gives 0 for an empty needle, so without this test the replacement would be put in front
    // of the text.
    if (needle.empty() || at == std::string::npos) return text;
    std::string result = text.substr(0, at);
    result += replacement;
    result += text.substr(at + needle.size());
    return result;
}

std::string replaceAll(const std::string& text, char c, const std::string& replacement) {
    std::string result;
    for (std::string::size_type i = 0; i < text.size();) {
        const std::string::size_type next = nextCharacter(text, i);
        // Only a one-byte character is replaced, so a trail byte equal to c is kept.
        if (next - i == 1 && text[i] == c)
            result += replacement;
        else
            result.append(text, i, next - i);
        i = next;
    }
    return result;
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && startsWithIgnoringCase(a, b);
}

std::string trimBlanks(const std::string& text) {
    constexpr char kBlanks[] = " \t\r\n\v\f\x1a";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    // "  Rock \r\n" gives "Rock"; a text of blanks only gives the empty text.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size()) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (std::string::size_type i = 0; i < prefix.size(); i = nextCharacter(prefix, i)) {
        const std::string::size_type next = nextCharacter(prefix, i);
        if (next - i == 2) {
            if (text.compare(i, 2, prefix, i, 2) != 0) return false;
        } else if (lower(text[i]) != lower(prefix[i])) {
            return false;
        }
    }
    return true;
}

std::string afterLastBackslash(const std::string& path) {
    // C:\Music\a.mp3 gives a.mp3 here and C:\Music in beforeLastBackslash.
    const auto at = lastCharacter(path, '\\');
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string beforeLastBackslash(const std::string& path) {
    const auto at = lastCharacter(path, '\\');
    return at == std::string::npos ? std::string() : path.substr(0, at);
}

std::string decimal(long long value) { return std::to_string(value); }

}  // namespace ansi

namespace ansi {
namespace {

// The 126 lead bytes, 81 to FE.
constexpr unsigned kLeads = 0xFE - 0x81 + 1;

bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string foreignCharacter(unsigned codeUnit) {
    // Masked to 16 bits, so the first byte stays within 81 to 86: 65535 / 12600 = 5.
    codeUnit &= 0xFFFF;
    // 0xE9 = 233 gives 81, '0', 81 + 233 / 10 % 126 = 98, and '3': the bytes 81 30 98 33.
    return {static_cast<char>(0x81 + codeUnit / (10 * kLeads * 10)), static_cast<char>('0' + codeUnit / (kLeads * 10) % 10),
            static_cast<char>(0x81 + codeUnit / 10 % kLeads), static_cast<char>('0' + codeUnit % 10)};
}

long foreignCharacterAt(const std::string& text, std::string::size_type i) {
    // Fewer than four bytes from i on give -1.
    if (i + 3 >= text.size() || !startsDoubleByte(static_cast<unsigned char>(text[i])) || !digit(text[i + 1]) ||
        !startsDoubleByte(static_cast<unsigned char>(text[i + 2])) || !digit(text[i + 3]))
        return -1;
    const auto at = [&](std::string::size_type k) { return static_cast<unsigned char>(text[k]); };
    // The inverse of foreignCharacter: 81 30 98 33 gives (0 * 10 + 0) * 1260 + 23 * 10 + 3 = 233.
    return static_cast<long>(((at(i) - 0x81) * 10 + (at(i + 1) - '0')) * kLeads * 10 + (at(i + 2) - 0x81) * 10 +
                             (at(i + 3) - '0'));
}

bool holdsForeign(const std::string& text) {
    // Stepping by characters keeps a trail byte from being read as a lead.
    for (std::string::size_type i = 0; i < text.size(); i = nextCharacter(text, i))
        if (foreignCharacterAt(text, i) >= 0) return true;
    return false;
}

}  // namespace ansi
