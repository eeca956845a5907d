// What keeps the packs of pz.ini safe from the profile functions: the bytes
// they would change, a file saved as UTF-8, a backup that cannot be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/texts.h"
#include "packs/settings_encoding.h"
#include "packs/settings_file.h"
#include "platform/ansi_text.h"
#include "sim_fixture.h"

namespace {

const std::string kHotkey = "\xbf\xec\xbd\xdd\xbc\xfc";  // 快捷键, in code page 936

TEST(SettingsEncoding, TellsUtf8AndTextTheProfileFunctionsKeep) {
    struct Case {
        std::string bytes;
        bool utf8, kept;
    } cases[] = {
        {"[A]\r\nk=1\r\n", false, true},                      // ASCII is both, and needs nothing
        {"[\xbc\xd7\xb0\xfc]\r\n" + kHotkey + "1=112", false, true},  // 甲包 in 936
        {"[\xe7\x94\xb2\xe5\x8c\x85]\r\n", true, true},       // 甲包 in UTF-8: e7 94 b2 e5 8c 85, pairs in 936
        {"k\xe9\x94\xae" "1\r\n", true, false},                  // 键1 in UTF-8: ae 31 is no pair
        {"\xef\xbb\xbf[A]\r\n", true, true},                   // a byte order mark
        {"caf\xe9\r\n", false, false},                         // Latin-1
        {"\x80uro", false, true},                             // 0x80 alone: the euro sign, kept as it is
        {"a\xffz", false, false},                              // 0xFF is no 936
        {std::string("a\0b", 3), false, false},                // a zero byte
        {"\x81\x30\x81\x30", false, false},                    // a GB18030 four-byte code
        {"ab\xbc", false, false},                              // a lead byte at the end
        {"\xc0\xaf", false, true},                             // an overlong '/' is no UTF-8, but 936
        {"\xed\xa0\x80", false, true},                         // a UTF-8 surrogate is no UTF-8; in 936 a pair and the euro
    };
    for (const auto& c : cases) {
        EXPECT_EQ(packs::isUtf8Text(c.bytes), c.utf8) << c.bytes;
        EXPECT_EQ(packs::keptByProfileFunctions(c.bytes), c.kept) << c.bytes;
    }
}

class Keeping : public LoadedWindow {
protected:
    std::string path(const std::string& name) { return sim.hostPath("C:\\Games\\Tool\\" + name); }
    void place(const std::string& name, const std::string& bytes) {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string bytes(const std::string& name) {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    void save(const std::string& name) {
        sim.setText(model::kPackNameBox, name);
        sim.click(model::kSaveButton);
    }
};

TEST_F(Keeping, BytesASaveWouldChangeAreKeptOnceInACopyNoLaterSaveOverwrites) {
    const std::string unreadable = "[A]\r\n" + kHotkey + "1=112\r\nnote=caf\xe9\r\n";
    place("pz.ini", unreadable);
    load();
    save("B");
    EXPECT_EQ(bytes("pz.ini.kept"), unreadable);
    ASSERT_EQ(sim.messageBoxes().size(), 1u);
    EXPECT_EQ(sim.messageBoxes()[0].text, std::string(texts::kUnreadableKept) + "pz.ini.kept");
    save("C");  // the same bytes are kept already: no second copy, no second word
    save("D");
    EXPECT_EQ(sim.messageBoxes().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(path("pz.ini.kept2")));
    EXPECT_EQ(bytes("pz.ini.kept"), unreadable);
    // Other unreadable bytes later: a second copy beside the first.
    place("pz.ini", bytes("pz.ini") + "more=\xff\r\n");
    save("E");
    EXPECT_TRUE(std::filesystem::exists(path("pz.ini.kept2")));
    EXPECT_EQ(bytes("pz.ini.kept"), unreadable);
    EXPECT_EQ(sim.messageBoxes().size(), 2u);
}

// A pack named €uro is saved in every session without a copy; bytes that
// would be rewritten when no copy can be kept any more are not rewritten:
// the save is refused, and the user told why.
TEST_F(Keeping, TheEuroSignNeedsNoCopyAndNoByteIsRewrittenWithoutOne) {
    place("pz.ini", "[A]\r\nk=1\r\n");
    load();
    save("\x80uro");
    sim.click(model::kLoadButton);  // as the next session reads it
    save("\x80uro");
    EXPECT_TRUE(sim.messageBoxes().empty());
    EXPECT_FALSE(std::filesystem::exists(path("pz.ini.kept")));

    const std::string unreadable = "[A]\r\nnote=caf\xe9 \xff\r\n";
    place("pz.ini", unreadable);
    place("pz.ini.kept", "one");
    for (int n = 2; n <= 99; ++n) place("pz.ini.kept" + std::to_string(n), std::to_string(n));
    save("B");
    ASSERT_EQ(sim.messageBoxes().size(), 1u);
    EXPECT_EQ(sim.messageBoxes()[0].text, texts::kUnreadableNotKept);
    EXPECT_EQ(bytes("pz.ini"), unreadable);  // untouched
    EXPECT_EQ(sim.listCount(model::kPackList), 2);  // A and €uro: B was not saved
}

TEST_F(Keeping, AUtf8FileIsReadConvertedAndItsOriginalKept) {
    // 甲包 with row 1 on F1 playing D:\歌\a.mp3, written by Notepad as UTF-8.
    const std::string utf8 = "[\xe7\x94\xb2\xe5\x8c\x85]\r\n\xe5\xbf\xab\xe6\x8d\xb7\xe9\x94\xae" "1=112\r\n"
                             "\xe8\xb7\xaf\xe5\xbe\x84" "1=D:\\\xe6\xad\x8c\\a.mp3\r\n";
    place("pz.ini", utf8);
    load();
    EXPECT_EQ(sim.listItem(model::kPackList, 0), "\xbc\xd7\xb0\xfc");  // 甲包, listed as it should be
    EXPECT_EQ(sim.text(platform::editBox(1)), "112");
    EXPECT_EQ(slots.row(1).songPath, "D:\\\xb8\xe8\\a.mp3");  // 歌
    EXPECT_EQ(bytes("pz.ini.utf8"), utf8);
    ASSERT_EQ(sim.messageBoxes().size(), 1u);
    EXPECT_EQ(sim.messageBoxes()[0].text, std::string(texts::kUtf8Converted) + "pz.ini.utf8");
    save("\xbc\xd7\xb0\xfc");  // the keys stay apart: nothing of the file is lost
    for (int k = 1; k <= 13; ++k)
        EXPECT_EQ(packs::readSetting(sim, "\xbc\xd7\xb0\xfc", kHotkey + std::to_string(k)), k == 1 ? "112" : "");
    sim.click(model::kLoadButton);  // read again: nothing more to convert
    EXPECT_EQ(sim.messageBoxes().size(), 1u);
    // The original put back by the user: converted again, its copy kept once.
    place("pz.ini", utf8);
    sim.click(model::kLoadButton);
    EXPECT_EQ(sim.listItem(model::kPackList, 0), "\xbc\xd7\xb0\xfc");
    EXPECT_EQ(bytes("pz.ini").substr(0, 6), "[\xbc\xd7\xb0\xfc]");
    ASSERT_EQ(sim.messageBoxes().size(), 2u);
    EXPECT_EQ(sim.messageBoxes()[1].text, std::string(texts::kUtf8Converted) + "pz.ini.utf8");
    EXPECT_FALSE(std::filesystem::exists(path("pz.ini.utf82")));
}

TEST_F(Keeping, AUtf16FileIsReadConvertedAndItsOriginalKept) {
    // 甲包 with row 1 on F1 playing D:\歌\a.mp3, as Notepad saves "Unicode" and
    // "Unicode big endian"; the profile functions read both.
    load();
    const std::u16string text = u"[\u7532\u5305]\r\n\u5feb\u6377\u952e" u"1=112\r\n\u8def\u5f84" u"1=D:\\\u6b4c\\a.mp3\r\n";
    for (const bool little : {true, false}) {
        std::string utf16 = little ? "\xff\xfe" : "\xfe\xff";
        for (const char16_t unit : text) {
            const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
            utf16 += little ? std::string{low, high} : std::string{high, low};
        }
        SCOPED_TRACE(little ? "little-endian" : "big-endian");
        std::filesystem::remove(path("pz.ini.utf16"));
        place("pz.ini", utf16);
        const std::size_t told = sim.messageBoxes().size();
        sim.click(model::kLoadButton);
        EXPECT_EQ(sim.listItem(model::kPackList, 0), "\xbc\xd7\xb0\xfc");  // 甲包
        EXPECT_EQ(sim.text(platform::editBox(1)), "112");
        EXPECT_EQ(slots.row(1).songPath, "D:\\\xb8\xe8\\a.mp3");  // 歌
        EXPECT_EQ(bytes("pz.ini.utf16"), utf16);
        ASSERT_EQ(sim.messageBoxes().size(), told + 1);
        EXPECT_EQ(sim.messageBoxes().back().text, std::string(texts::kUtf16Converted) + "pz.ini.utf16");
    }
    // Broken UTF-16 (a lone surrogate) is no text to convert: left as it is.
    const std::string broken = std::string("\xff\xfe[\0A\0]\0", 8) + std::string("\x00\xd8", 2);
    place("pz.ini", broken);
    sim.click(model::kLoadButton);
    EXPECT_EQ(bytes("pz.ini"), broken);
}

TEST_F(Keeping, AReadOnlyBackupIsMadeWritableAndABackupThatCannotBeMadeIsTold) {
    place("pz.ini", "[A]\r\nk=1\r\n");
    sim.makeReadOnly("C:\\Games\\Tool\\pz.ini.bak");
    place("pz.ini.bak", "old");
    load();
    save("B");
    EXPECT_EQ(bytes("pz.ini.bak"), "[A]\r\nk=1\r\n");
    EXPECT_TRUE(sim.messageBoxes().empty());
    // A read-only pz.ini gives its copy that attribute: the next backup still works.
    sim.makeReadOnly("C:\\Games\\Tool\\pz.ini");
    sim.makeWritable("C:\\Games\\Tool\\pz.ini");
    save("C");
    EXPECT_NE(bytes("pz.ini.bak").find("[B]"), std::string::npos);
    // A folder named pz.ini.bak: the pack is saved all the same, and the user is told.
    std::filesystem::remove(path("pz.ini.bak"));
    std::filesystem::create_directory(path("pz.ini.bak"));
    save("D");
    ASSERT_EQ(sim.messageBoxes().size(), 1u);
    EXPECT_EQ(sim.messageBoxes()[0].text, texts::kNoBackup);
    EXPECT_EQ(packs::listSections(sim).back(), "D");
}

}  // namespace

namespace {

// 아이유 as the conversion from UTF-8 carries it, and in UTF-8.
const std::string kIuCarried = ansi::foreignCharacter(0xC544) + ansi::foreignCharacter(0xC774) +
                               ansi::foreignCharacter(0xC720);
const std::string kIuUtf8 = "\xec\x95\x84\xec\x9d\xb4\xec\x9c\xa0";

TEST_F(Keeping, AUtf8PathOutside936BecomesItsShortPathAndOneWithoutIsNamed) {
    // 甲包: row 1 in a folder with a short name, row 2 on a volume without.
    const std::string utf8 = "[\xe7\x94\xb2\xe5\x8c\x85]\r\n\xe8\xb7\xaf\xe5\xbe\x84" "1=D:\\" + kIuUtf8 +
                             "\\a.mp3\r\n\xe8\xb7\xaf\xe5\xbe\x84" "2=E:\\" + kIuUtf8 + ".mp3\r\n";
    for (const char* song : {"D:\\IU\\a.mp3", "E:\\x.mp3"}) {
        std::filesystem::create_directories(std::filesystem::path(sim.hostPath(song)).parent_path());
        sim.writeFile(song, "ID3");
    }
    std::filesystem::create_directories(sim.hostPath("D:\\" + kIuCarried));
    sim.writeFile("D:\\" + kIuCarried + "\\a.mp3", "ID3");
    sim.writeFile("E:\\" + kIuCarried + ".mp3", "ID3");
    sim.setShortName("D:\\" + kIuCarried + "\\a.mp3", "D:\\IU\\a.mp3");
    sim.setShortName("D:\\IU\\a.mp3", "D:\\IU\\a.mp3");
    place("pz.ini", utf8);
    load();
    EXPECT_EQ(slots.row(1).songPath, "D:\\IU\\a.mp3");
    EXPECT_EQ(slots.row(2).songPath, "E:\\???.mp3");  // as before: no short name to keep
    EXPECT_EQ(bytes("pz.ini.utf8"), utf8);
    ASSERT_EQ(sim.messageBoxes().size(), 1u);
    EXPECT_EQ(sim.messageBoxes()[0].text, std::string(texts::kUtf8Converted) + "pz.ini.utf8\r\n" +
                                              texts::kRowsNotKept + "\r\n[\xbc\xd7\xb0\xfc] \xc2\xb7\xbe\xb6" "2=E:\\???.mp3");
    EXPECT_FALSE(ansi::holdsForeign(bytes("pz.ini")));
}

TEST_F(Keeping, APackNameOutside936IsRefusedNotStoredAsQuestionMarks) {
    place("pz.ini", "[A]\r\nk=1\r\n");
    load();
    save(kIuCarried);  // typed in Korean
    ASSERT_EQ(sim.messageBoxes().size(), 1u);
    EXPECT_EQ(sim.messageBoxes()[0].text, texts::kPackNameNotInCodePage);
    EXPECT_EQ(bytes("pz.ini"), "[A]\r\nk=1\r\n");
    EXPECT_EQ(sim.listCount(model::kPackList), 1);
}

}  // namespace
