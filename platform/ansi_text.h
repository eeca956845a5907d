#pragma once
// Byte-string helpers for texts in the ANSI code page (936). They walk the text
// one character at a time: a lead byte (81 to FE) starts a two-byte character,
// so a match never begins on a second byte (淺 is 9C 5C and holds no backslash).
#include <string>

namespace ansi {

// Offset of the character that follows the one starting at `i`; a lead byte
// at the very end stands alone.
std::string::size_type nextCharacter(const std::string& text, std::string::size_type i);

// 0-based byte offset of the last character equal to `c` (an ASCII byte), or npos.
std::string::size_type lastCharacter(const std::string& text, char c);

// 0-based byte offset of the first occurrence of `needle` starting on a character boundary, or npos.
std::string::size_type find(const std::string& text, const std::string& needle);

// `text` with its first occurrence of `needle` (on a character boundary) replaced.
std::string replaceFirst(const std::string& text, const std::string& needle, const std::string& replacement);

// `text` with every occurrence of the ASCII character `c` (on a character
// boundary) replaced.
std::string replaceAll(const std::string& text, char c, const std::string& replacement);

// Whether `text` begins with `prefix`, letter case ignored for single-byte
// letters only (a second byte is compared as it is).
bool startsWithIgnoringCase(const std::string& text, const std::string& prefix);

// Equal, letter case ignored for single-byte letters only.
bool equalIgnoringCase(const std::string& a, const std::string& b);

// Without the blanks the profile functions trim around names and values
// (space, tab, line ends, vertical tab, form feed, end-of-file mark).
std::string trimBlanks(const std::string& text);

// The part after the last backslash; the whole text when there is none.
std::string afterLastBackslash(const std::string& path);

// The part before the last backslash; the empty text when there is none.
std::string beforeLastBackslash(const std::string& path);

// Decimal text as "%d" writes it.
std::string decimal(long long value);

// A character the code page cannot hold (in a file name from the system, or
// typed by the user) travels inside as four bytes shaped as GB18030 shapes
// its own: 81-FE, 30-39, 81-FE, 30-39, numbering its UTF-16 unit. Code page
// 936 never has a digit as a second byte, so such a sequence never stands
// for one of its characters, holds no backslash and no '?', and the Windows
// boundary turns it back into the character.
std::string foreignCharacter(unsigned codeUnit);
// The UTF-16 unit of the foreign character at `i`; -1 when none starts there.
long foreignCharacterAt(const std::string& text, std::string::size_type i);
// Whether `text` holds a foreign character: one that code page 936 cannot store.
bool holdsForeign(const std::string& text);

}  // namespace ansi
