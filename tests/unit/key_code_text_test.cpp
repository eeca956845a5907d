/*
 * Checks that keyCodeOfText reads the leading decimal number of a text the way strtod does. It
 * also takes full-width digits and signs, and clamps the result to the int range.
 */
#include "model/key_code_text.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyCodeOfText, ReadsTheLeadingNumberLikeStrtod) {
    // Fractions truncate toward zero (-3.9 gives -3), an exponent counts (1e2 gives 100), and a
    // hex prefix or inf reads as 0.
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"112", 112},
        {"", 0},
        {"A1", 0},
        {" 112abc", 112},
        {"\t\n 65", 65},
        {"\xa3\xb1\xa3\xb1\xa3\xb2", 112},      // full-width digits １１２
        {"\xa1\xa1\xa3\xb6\xa3\xb5", 65},       // ideographic space, then ６５
        {"\xa3\xad\xa3\xb5", -5},               // full-width minus
        {"1e2", 100},
        {"1E+2", 100},
        {"1e", 1},
        {"-5", -5},
        {"+7", 7},
        {"3.9", 3},
        {"-3.9", -3},
        {".5", 0},
        {"9.", 9},
        {".", 0},
        {"-", 0},
        {"0x10", 0},   // decimal only
        {"inf", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
        {"1e999999999", 2147483647},
        {"\xb0\xa1" "12", 0},  // a Chinese character first
    };
    for (const auto& c : cases) EXPECT_EQ(model::keyCodeOfText(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
