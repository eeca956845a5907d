/*
 * Turns a key box's text into a key code: full-width characters are folded to ASCII, the leading
 * decimal number is read, truncated toward zero and clamped to the 32-bit range. Text without a
 * number gives 0.
 */
#include "model/key_code_text.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/ansi_text.h"

namespace model {
namespace {

// Code page 936 keeps the full-width forms of ! to ~ at A3 A1..A3 FE and the
// ideographic space at A1 A1.
std::string foldFullWidth(const std::string& text) {
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t next = ansi::nextCharacter(text, i);
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto trail = next - i == 2 ? static_cast<unsigned char>(text[i + 1]) : 0;
        // Example: full-width 5 is A3 B5, and B5 - A1 + 21 gives 35, the ASCII '5'.
        if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE)
            folded += static_cast<char>(trail - 0xA1 + 0x21);
        else if (lead == 0xA1 && trail == 0xA1)
            folded += ' ';
        else
            folded.append(text, i, next - i);
        i = next;
    }
    return folded;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads [blanks][sign]digits[.digits][(e|E)[sign]digits] as strtod does for
// decimal input, without depending on the C locale. 0 when there is no number.
double leadingNumber(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string digits;
    while (i < s.size() && isDigit(s[i])) digits += s[i++];
    if (i < s.size() && s[i] == '.') {
        digits += s[i++];
        while (i < s.size() && isDigit(s[i])) digits += s[i++];
    }
    // A number needs a digit: ".5" still reads 0.5, but "." and "e3" give 0.
    if (digits.empty() || digits == ".") return 0;
    long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) negativeExponent = s[j++] == '-';
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) {
                // The exponent stops growing at 100000, enough to push any double to infinity or
                // zero without overflowing the long.
                if (exponent < 100000) exponent = exponent * 10 + (s[j] - '0');
                ++j;
            }
            if (negativeExponent) exponent = -exponent;
        }
    }
    double value = 0;
    double scale = 0;  // 0 until the point, then 0.1, 0.01 ...
    for (char c : digits) {
        if (c == '.') {
            scale = 0.1;
        } else if (scale == 0) {
            // Example: "12.5" gives 12 before the point, then adds 5 × 0.1, so 12.5.
            value = value * 10 + (c - '0');
        } else {
            value += (c - '0') * scale;
            scale /= 10;
        }
    }
    // A zero value with a huge exponent gives 0 times infinity, which is NaN, and keyCodeOfText
    // maps that to 0.
    value *= std::pow(10.0, static_cast<double>(exponent));
    return negative ? -value : value;
}

}  // namespace

int keyCodeOfText(const std::string& text) {
    const double value = std::trunc(leadingNumber(foldFullWidth(text)));
    if (std::isnan(value)) return 0;
    // Infinity and values beyond the range clamp to the int32 bounds: "1e10" gives 2147483647.
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<int>(value);
}

}  // namespace model
