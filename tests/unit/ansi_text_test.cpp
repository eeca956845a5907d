#include "platform/ansi_text.h"

#include <gtest/gtest.h>

namespace {

// 淺 is 9C 5C: its second byte is a backslash when read byte by byte.
const std::string kShallow = "\x9c\x5c";
const std::string kSong = "\xb8\xe8";  // 歌

TEST(AnsiText, LastBackslashSkipsSecondBytes) {
    struct Case {
        std::string path, after, before;
    } cases[] = {
        {"", "", ""},
        {"a.mp3", "a.mp3", ""},
        {"C:\\dir\\", "", "C:\\dir"},
        {"\\\\server\\share\\x.mp3", "x.mp3", "\\\\server\\share"},
        {"D:\\" + kSong + "\\a" + kShallow + ".mp3", "a" + kShallow + ".mp3", "D:\\" + kSong},
        {"D:\\" + kShallow + "\\a.mp3", "a.mp3", "D:\\" + kShallow},
        {"D:\\x" + kShallow, "x" + kShallow, "D:"},
        {"D:\\x\x9c", "x\x9c", "D:"},  // a lead byte cut off at the end stands alone
        // 80 (the euro sign) and FF are single bytes in code page 936: the backslash after them counts.
        {"D:\\\x80\\a.mp3", "a.mp3", "D:\\\x80"},
        {"D:\\\xff\\a.mp3", "a.mp3", "D:\\\xff"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ansi::afterLastBackslash(c.path), c.after) << c.path;
        EXPECT_EQ(ansi::beforeLastBackslash(c.path), c.before) << c.path;
    }
}

TEST(AnsiText, ReplaceFirstMatchesOnCharacterBoundariesOnly) {
    // "\x5c" + "ab" must not match inside 淺ab, whose 5C is a second byte.
    EXPECT_EQ(ansi::replaceFirst(kShallow + "ab\\ab", "\\ab", "X"), kShallow + "abX");
    EXPECT_EQ(ansi::replaceFirst("one two two", "two", "2"), "one 2 two");
    EXPECT_EQ(ansi::replaceFirst("abc", "x", "y"), "abc");
    EXPECT_EQ(ansi::replaceFirst("abc", "", "y"), "abc");
    EXPECT_EQ(ansi::replaceFirst("ABC", "abc", "y"), "ABC");  // letter case counts
}

TEST(AnsiText, StartsWithIgnoringCaseFoldsSingleByteLettersOnly) {
    EXPECT_TRUE(ansi::startsWithIgnoringCase("Abc", "aB"));
    EXPECT_TRUE(ansi::startsWithIgnoringCase(kSong + "X", kSong + "x"));
    EXPECT_FALSE(ansi::startsWithIgnoringCase("\xb0\x41", "\xb0\x61"));  // second bytes 'A' and 'a' differ
    EXPECT_FALSE(ansi::startsWithIgnoringCase("ab", "abc"));
    EXPECT_TRUE(ansi::startsWithIgnoringCase("x\xc7", "X\xc7"));  // a lone lead byte at the end
}

}  // namespace

// A character 936 cannot hold travels as four bytes 936 never uses.
TEST(AnsiText, AForeignCharacterComesBackWholeAndIsNeverTakenForText) {
    for (const unsigned unit : {0x0000u, 0x00FFu, 0xC544u /* 아 */, 0xD83Cu, 0xFFFFu}) {
        const std::string four = ansi::foreignCharacter(unit);
        ASSERT_EQ(four.size(), 4u);
        const std::string text = "D:\\\xb8\xe8" + four + "\\a.mp3";  // 歌, then the character
        EXPECT_EQ(ansi::foreignCharacterAt(text, 5), static_cast<long>(unit)) << unit;
        EXPECT_TRUE(ansi::holdsForeign(text)) << unit;
        EXPECT_EQ(ansi::afterLastBackslash(text), "a.mp3") << unit;
        EXPECT_EQ(ansi::find(four, "?"), std::string::npos) << unit;
    }
    // 936 text, and 936 text that only looks like it: a digit after a single byte.
    for (const std::string& text : {std::string("\xbf\xec\xbd\xdd\xbc\xfc" "10"), std::string("a1b2"),
                                   std::string("\xb8\xe8" "1\xb8\xe8" "2"), std::string("\x81\x30\x81")})
        EXPECT_FALSE(ansi::holdsForeign(text)) << text;
}
