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
