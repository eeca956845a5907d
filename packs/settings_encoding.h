#pragma once
// What the system's profile functions make of pz.ini's bytes. They read and
// write code page 936: a file saved as UTF-8 (what Notepad writes by
// default) reads as garbage, and bytes that are no 936 text (a zero byte, a
// lone lead byte, a GB18030 four-byte code, 0x80) come back as '?' in
// whatever lines a save rewrites. 0x80 alone is the euro sign in code page
// 936 as Windows has it, and comes back as it is.
#include <optional>
#include <string>

namespace packs {

// UTF-8 with a byte order mark, or without one: valid UTF-8 that is not
// plain ASCII.
bool isUtf8Text(const std::string& bytes);

// UTF-16 text with its byte order mark (what Notepad saves as "Unicode"),
// little- or big-endian, as UTF-8; nothing for other bytes, or for UTF-16
// that is broken (a lone surrogate, an odd length).
std::optional<std::string> utf16AsUtf8(const std::string& bytes);

// The text after UTF-8's byte order mark, or all of it when it has none.
std::string withoutByteOrderMark(const std::string& bytes);

// Text the profile functions keep byte for byte.
bool keptByProfileFunctions(const std::string& bytes);

}  // namespace packs
