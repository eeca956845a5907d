#pragma once
#include <string>

namespace model {

// The key code a key box's text stands for: full-width characters folded to
// their single-byte forms, then the leading decimal number (blanks skipped,
// optional sign, fraction and exponent) truncated toward zero; 0 when the text
// does not start with a number. Values beyond 32 bits saturate.
int keyCodeOfText(const std::string& text);

}  // namespace model
