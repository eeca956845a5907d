// Loading and saving music packs on the headless platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/texts.h"
#include "packs/pack_loading.h"
#include "packs/pack_saving.h"
#include "packs/settings_file.h"
#include "platform/ansi_text.h"
#include "sim_fixture.h"

namespace {

using model::kPackList;
using model::kPackNameBox;

// Each setting name is this prefix followed by a row number, as pack() and the save test build
// them; the tests compare these names with the file byte for byte.
const std::string kHotkey = "\xbf\xec\xbd\xdd\xbc\xfc";  // 快捷键
const std::string kPath = "\xc2\xb7\xbe\xb6";            // 路径

// Each test writes the settings file with place() before load(), then reads the file back with
// bytes() to compare its exact contents, CR LF endings included.
class Packs : public LoadedWindow {
protected:
    std::string file() { return sim.hostPath("C:\\Games\\Tool\\pz.ini"); }
    // Creates the folder first, because the host tree may not hold it yet; writing in binary keeps
    // each "\r\n" as two bytes.
    void place(const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(file()).parent_path());
        std::ofstream(file(), std::ios::binary) << bytes;
    }
    // Binary read of the whole file, so CR LF pairs and NUL bytes stay in the result; a missing
    // file gives an empty string.
    std::string bytes() {
        std::ifstream in(file(), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // A pack in the settings file's own words: row k gets key 100+k and song
    // <folder>\<name><k>.mp3 for the rows listed.
    static std::string pack(const std::string& name, std::initializer_list<int> rows) {
        std::string s = "[" + name + "]\r\n";
        for (int k : rows) s += kHotkey + std::to_string(k) + "=" + std::to_string(100 + k) + "\r\n";
        for (int k : rows) s += kPath + std::to_string(k) + "=D:\\" + name + "\\" + name + std::to_string(k) + ".mp3\r\n";
        return s;
    }
    // Items in list order, so the tests check both which packs are listed and in what order.
    std::vector<std::string> listed() {
        std::vector<std::string> items;
        for (int i = 0; i < sim.listCount(kPackList); ++i) items.push_back(sim.listItem(kPackList, i));
        return items;
    }
};

// With no settings file, nothing is listed or selected, the key boxes 1..13 and the song boxes
// 26..14 are empty, and loading does not create the file.
TEST_F(Packs, FirstStartWithoutSettingsFileLeavesEverythingEmptyButArmed) {
    load();
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(sim.text(kPackList), "");
    for (int k = 1; k <= 13; ++k) {
        EXPECT_EQ(sim.text(platform::editBox(k)), "");
        EXPECT_EQ(sim.text(platform::editBox(27 - k)), "");
        EXPECT_EQ(slots.row(k).songPath, "");
    }
    EXPECT_EQ(sim.profileReads(packs::settingsPath(sim)), 0);  // the empty pack name reads nothing
    EXPECT_EQ(sim.text(model::kStartButton), texts::kChangeHotkeys);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

// The first section is selected, fills the boxes and registers its keys; the song box shows only
// the file name of the path, A2.mp3 from D:\A\A2.mp3.
TEST_F(Packs, StartUpLoadsAndArmsTheFirstPack) {
    place(pack("A", {1, 2, 13}) + pack("B", {1}));
    load();
    EXPECT_EQ(listed(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(sim.text(kPackList), "A");
    EXPECT_EQ(sim.text(platform::editBox(1)), "101");
    EXPECT_EQ(sim.text(platform::editBox(13)), "113");
    EXPECT_EQ(sim.text(platform::editBox(5)), "");
    EXPECT_EQ(slots.row(2).songPath, "D:\\A\\A2.mp3");
    EXPECT_EQ(sim.text(platform::editBox(25)), "A2.mp3");
    // Esc takes id 33001 and row k takes 33001 + k, so row 13 gets 33014.
    EXPECT_EQ(slots.escHotkeyId, 33001);
    EXPECT_EQ(slots.row(1).hotkeyId, 33002);
    EXPECT_EQ(slots.row(13).hotkeyId, 33014);
    EXPECT_TRUE(sim.heldByUs(101) && sim.heldByUs(113));
}

// Picking B rewrites the rows and empties the rows that B lacks, but the registered keys stay A's:
// 102 is still held and B's 103 is not.
TEST_F(Packs, PickingAPackWhileArmedChangesTheRowsButNotTheRegistrations) {
    place(pack("A", {1, 2}) + pack("B", {1, 3}));
    load();
    sim.pickListItem(kPackList, 1);
    EXPECT_EQ(sim.text(platform::editBox(1)), "101");
    EXPECT_EQ(sim.text(platform::editBox(2)), "");   // B lacks row 2: emptied
    EXPECT_EQ(slots.row(2).songPath, "");
    EXPECT_EQ(slots.row(1).songPath, "D:\\B\\B1.mp3");
    EXPECT_TRUE(sim.heldByUs(102));                  // still armed with A's keys
    EXPECT_FALSE(sim.heldByUs(103));
}

// Each click rebuilds the list from the file instead of adding to it, so two clicks still leave
// two items, and the selection goes back to the first pack.
TEST_F(Packs, TheLoadButtonNeverListsAPackTwice) {
    place(pack("A", {1}) + pack("B", {2}));
    load();
    sim.pickListItem(kPackList, 1);
    sim.click(model::kLoadButton);
    sim.click(model::kLoadButton);
    EXPECT_EQ(listed(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(sim.text(kPackList), "A");
    EXPECT_EQ(sim.text(platform::editBox(1)), "101");
}

// A save writes all 13 key lines and then all 13 path lines, empty values included; the new name
// is listed without being selected.
TEST_F(Packs, SavingANewNameWritesTwentySixKeysAndListsItUnselected) {
    load();
    sim.click(model::kStartButton);  // release, so the key boxes take text
    sim.setText(platform::editBox(1), "112");
    // The path holds bytes above 0x7F, and the expected file carries them unchanged.
    slots.setSongPath(1, "D:\\\xb8\xe8\\a\x9c\x5c.mp3");
    sim.setText(kPackNameBox, "Mine");
    sim.click(model::kSaveButton);
    EXPECT_EQ(listed(), std::vector<std::string>{"Mine"});
    EXPECT_EQ(sim.text(kPackList), "");  // not selected
    std::string expected = "[Mine]\r\n" + kHotkey + "1=112\r\n";
    for (int k = 2; k <= 13; ++k) expected += kHotkey + std::to_string(k) + "=\r\n";
    expected += kPath + "1=D:\\\xb8\xe8\\a\x9c\x5c.mp3\r\n";
    for (int k = 2; k <= 13; ++k) expected += kPath + std::to_string(k) + "=\r\n";
    EXPECT_EQ(bytes(), expected);
    EXPECT_TRUE(sim.messageBoxes().empty());
}

// Every case starts from a fresh file; a name equal to "Rock" apart from case and outer blanks
// saves into that section and keeps the list's spelling, while "Rocks" is added at the end.
TEST_F(Packs, ANameThatSavesIntoAListedPackReplacesItAndIsListedOnce) {
    // The profile functions find Rock for ROCK and for " Rock ": so does the list.
    const std::string jia = "\xbc\xd7\xb0\xfc";  // 甲包
    struct Case {
        std::string typed;
        std::vector<std::string> listed;
    } cases[] = {
        {"Rock", {"Rock", jia}},
        {"ROCK", {"Rock", jia}},
        {" rock\t", {"Rock", jia}},
        {" " + jia + " ", {"Rock", jia}},
        {"Rocks", {"Rock", jia, "Rocks"}},
    };
    for (const auto& c : cases) {
        place(pack("Rock", {1, 2}) + pack(jia, {3}));
        load();
        sim.setText(platform::editBox(1), "120");
        sim.setText(kPackNameBox, c.typed);
        sim.click(model::kSaveButton);
        EXPECT_EQ(listed(), c.listed) << c.typed;
        // The value is read back under the trimmed name, which proves the save went into the
        // existing section.
        EXPECT_EQ(packs::readSetting(sim, ansi::trimBlanks(c.typed), kHotkey + "1"), "120") << c.typed;
        EXPECT_EQ(packs::listSections(sim).size(), c.listed.size()) << c.typed;  // no section was added for it
        EXPECT_TRUE(sim.messageBoxes().empty());
    }
}

// Key 13 (Enter) in the name box moves the focus to the save button and saves; an empty name
// raises a single information box and leaves the file and the list untouched.
TEST_F(Packs, AnEmptyNameIsRefusedWithAMessageAndEnterSavesFromTheNameBox) {
    place(pack("A", {1}));
    load();
    const std::string before = bytes();
    sim.typeKeyIn(kPackNameBox, 13);
    EXPECT_EQ(sim.focus(), model::kSaveButton);
    ASSERT_EQ(sim.messageBoxes().size(), 1u);
    EXPECT_EQ(sim.messageBoxes()[0].text, texts::kNameMustNotBeEmpty);
    EXPECT_EQ(sim.messageBoxes()[0].caption, texts::kInfoCaption);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(listed(), std::vector<std::string>{"A"});

    // A name of blanks only would be written under no section: refused the same way.
    for (const char* blanks : {"  ", " \t "}) {
        sim.setText(kPackNameBox, blanks);
        sim.typeKeyIn(kPackNameBox, 13);
        EXPECT_EQ(sim.messageBoxes().back().text, texts::kNameMustNotBeEmpty);
        EXPECT_EQ(bytes(), before);
        EXPECT_EQ(listed(), std::vector<std::string>{"A"});
    }
    // One box for the empty name plus one for each of the two blank-only names.
    EXPECT_EQ(sim.messageBoxes().size(), 3u);
    sim.setText(kPackNameBox, "B");
    sim.typeKeyIn(kPackNameBox, 65);  // other keys do nothing here
    EXPECT_EQ(listed().size(), 1u);
}

// With writes refused, B is reported as not saved and is not listed, and the file keeps its
// earlier bytes.
TEST_F(Packs, ARefusedSaveIsReportedAndNotListed) {
    place(pack("A", {1}));
    load();
    const std::string before = bytes();
    sim.refuseWrites(true);
    sim.setText(kPackNameBox, "B");
    sim.click(model::kSaveButton);
    ASSERT_EQ(sim.messageBoxes().size(), 1u);
    EXPECT_EQ(sim.messageBoxes()[0].text, texts::kPackNotSaved);
    EXPECT_EQ(listed(), std::vector<std::string>{"A"});
    EXPECT_EQ(bytes(), before);
}

// Junk before the first header and an unclosed "[broken" line do not stop the save: A and B still
// read back, "broken" is listed as a section, and C goes at the end.
TEST_F(Packs, SavingIntoACorruptFileKeepsTheOtherPacks) {
    place("\x01\x02garbage\r\n" + pack("A", {1}) + "[broken\r\n=\r\n" + pack("B", {2}));
    load();
    sim.setText(kPackNameBox, "C");
    sim.click(model::kSaveButton);
    EXPECT_EQ(packs::readSetting(sim, "A", kPath + "1"), "D:\\A\\A1.mp3");
    EXPECT_EQ(packs::readSetting(sim, "B", kHotkey + "2"), "102");
    EXPECT_EQ(packs::listSections(sim), (std::vector<std::string>{"A", "broken", "B", "C"}));
}

TEST_F(Packs, TheFileAsItWasBeforeASaveIsKeptBesideIt) {
    // The count 22 covers the 21 written characters plus the literal's closing NUL, so both NULs
    // reach the file; a plain literal would stop at the first one.
    const std::string before = std::string("[A]\r\nk=1\r\n\0[B]\r\nk=2\r\n", 22);
    place(before);
    load();
    sim.setText(kPackNameBox, "C");
    sim.click(model::kSaveButton);
    std::ifstream in(file() + ".bak", std::ios::binary);
    std::ostringstream backup;
    backup << in.rdbuf();
    EXPECT_EQ(backup.str(), before);
    sim.setText(kPackNameBox, "D");
    sim.click(model::kSaveButton);  // each save keeps the file of just before
    std::ifstream again(file() + ".bak", std::ios::binary);
    std::ostringstream second;
    second << again.rdbuf();
    // The second backup holds [C], so it is the file from after the first save, not the original.
    EXPECT_NE(second.str().find("[C]"), std::string::npos);
}

TEST_F(Packs, PrefixSelectionTakesTheFirstEntryThatBeginsWithTheFirstName) {
    place(pack("ab", {1}) + pack("abc", {2}));
    load();
    // The list already holds "abc" ahead of "ab" once the user saved it first.
    sim.listClear(kPackList);
    sim.listAdd(kPackList, "ABC");
    packs::loadPackList(sim, slots);  // empties first: "ab" is found at the top
    EXPECT_EQ(sim.text(kPackList), "ab");
}

}  // namespace
