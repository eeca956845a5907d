/*
 * Tests choosing a song for a row. fileNameOfPath is checked alone. Then, through a loaded window,
 * a row's button opens the file dialog, and a confirmed existing path sets the row's songPath and
 * shows its file name in the row's box. Cancel changes nothing, and each opening starts at the
 * last chosen path. A name outside the code page is stored by its short path but shown by its real
 * name.
 */
#include "packs/song_choice.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/texts.h"
#include "platform/ansi_text.h"
#include "sim_fixture.h"

namespace {

using packs::fileNameOfPath;

const std::string kShallow = "\x9c\x5c";  // 淺
const std::string kSong = "\xb8\xe8";     // 歌

// Paths ending in a backslash give an empty name. A 5C byte that ends a two-byte character does
// not split the path.
TEST(FileNameOfPath, IsThePartAfterTheLastBackslashCharacter) {
    struct Case {
        std::string path, expected;
    } cases[] = {
        {"", ""},
        {"a.mp3", "a.mp3"},
        {"C:\\dir\\", ""},
        {"D:\\Music\\a.mp3", "a.mp3"},
        {"\\\\server\\share\\x.mp3", "x.mp3"},
        {"D:\\" + kSong + "\\a" + kShallow + ".mp3", "a" + kShallow + ".mp3"},  // not ".mp3"
        {"D:\\" + kShallow + "\\a.mp3", "a.mp3"},
        {kShallow, kShallow},
    };
    for (const auto& c : cases) EXPECT_EQ(fileNameOfPath(c.path), c.expected) << c.path;
}

class SongChoice : public LoadedWindow {
protected:
    // Every test starts from the window as loaded at program start.
    void SetUp() override { load(); }
    // A file that exists, so that the dialog accepts it.
    std::string song(const std::string& windowsPath) {
        const std::filesystem::path host = sim.hostPath(windowsPath);
        std::filesystem::create_directories(host.parent_path());
        sim.writeFile(windowsPath, "ID3");
        return windowsPath;
    }
};

TEST_F(SongChoice, AConfirmedChoiceSetsThePathAndTheSongBox) {
    const std::string path = song("D:\\Music\\" + kSong + "\\a" + kShallow + ".mp3");
    sim.answerDialog(path);
    // Row r shows its name in editBox(27 - r): row 1 in 26, row 4 in 23, row 13 in 14.
    sim.click(platform::button(1));
    EXPECT_EQ(slots.row(1).songPath, path);
    EXPECT_EQ(sim.text(platform::editBox(26)), "a" + kShallow + ".mp3");
    EXPECT_EQ(sim.currentDirectory(), "D:\\Music\\" + kSong);  // the dialog moved it
}

TEST_F(SongChoice, CancelChangesNothing) {
    const std::string path = song("D:\\Music\\a.mp3");
    sim.answerDialog(path);
    sim.click(platform::button(4));
    sim.answerDialog(std::nullopt);
    sim.click(platform::button(4));
    EXPECT_EQ(slots.row(4).songPath, path);
    EXPECT_EQ(sim.text(platform::editBox(23)), "a.mp3");
    sim.answerDialog(std::nullopt);
    sim.click(platform::button(5));
    EXPECT_EQ(slots.row(5).songPath, "");
    // The first opening starts empty. Later ones start at the last confirmed path, even after a
    // cancel.
    EXPECT_EQ(sim.dialogOpenings(), (std::vector<std::string>{"", path, path}));
}

TEST_F(SongChoice, EveryOpeningStartsWithTheLastChosenPathOfAnyRow) {
    const std::string a = song("D:\\Music\\a.mp3");
    const std::string b = song("E:\\b.mp3");
    sim.answerDialog(a);
    sim.click(platform::button(1));
    sim.answerDialog(b);
    sim.click(platform::button(13));
    sim.answerDialog(std::nullopt);
    sim.click(platform::button(7));
    EXPECT_EQ(sim.dialogOpenings(), (std::vector<std::string>{"", a, b}));
    EXPECT_EQ(sim.text(platform::editBox(14)), "b.mp3");
}

// Clearing row 2 afterwards leaves row 3's path intact.
TEST_F(SongChoice, TwoRowsChoosingOneFileEachOwnACopy) {
    const std::string a = song("D:\\a.mp3");
    sim.answerDialog(a);
    sim.click(platform::button(2));
    sim.answerDialog(a);
    sim.click(platform::button(3));
    slots.setSongPath(2, "");
    EXPECT_EQ(slots.row(3).songPath, a);
}

// Neither a file that does not exist nor a 278-character path (3 + 240 + 1 + 30 + 4) is accepted.
// Row 1 stays empty, and so does the dialog's file name.
TEST_F(SongChoice, AMissingFileOrAnOverlongPathIsNotAChoice) {
    sim.answerDialog("D:\\nowhere\\a.mp3");
    sim.click(platform::button(1));
    const std::string longPath = song("D:\\" + std::string(240, 'x') + "\\" + std::string(30, 'y') + ".mp3");
    sim.answerDialog(longPath);
    sim.click(platform::button(1));
    EXPECT_EQ(slots.row(1).songPath, "");
    EXPECT_EQ(sim.dialogFileName(platform::fileDialog(1)), "");
}

}  // namespace

namespace {

// 아이유 (IU) as it comes from the system's wide functions, and the short
// (8.3) name the volume gives its folder.
const std::string kKorean = ansi::foreignCharacter(0xC544) + ansi::foreignCharacter(0xC774) +
                            ansi::foreignCharacter(0xC720);

TEST_F(SongChoice, ANameOutside936IsKeptByItsShortPathAndShownByItsRealName) {
    const std::string path = song("D:\\Music\\" + kKorean + "\\" + kKorean + ".mp3");
    // The short path is registered for the long one. The next line creates the file under the
    // short name, so that name exists too.
    sim.setShortName(path, "D:\\Music\\4C4C~1\\4C4C~1.MP3");
    song("D:\\Music\\4C4C~1\\4C4C~1.MP3");  // the same file, by its short name
    sim.answerDialog(path);
    sim.click(platform::button(1));
    EXPECT_EQ(slots.row(1).songPath, "D:\\Music\\4C4C~1\\4C4C~1.MP3");  // plain ASCII in pz.ini
    EXPECT_EQ(sim.text(platform::editBox(26)), kKorean + ".mp3");
    EXPECT_TRUE(sim.messageBoxes().empty());
    // Saved and read again: the short path in pz.ini, the real name in the box.
    sim.setText(model::kPackNameBox, "P");
    sim.click(model::kSaveButton);
    // Clearing the box before loading shows that loading rebuilds the real name from the stored
    // short path.
    sim.setText(platform::editBox(26), "");
    sim.click(model::kLoadButton);
    EXPECT_EQ(slots.row(1).songPath, "D:\\Music\\4C4C~1\\4C4C~1.MP3");
    EXPECT_EQ(sim.text(platform::editBox(26)), kKorean + ".mp3");
}

}  // namespace
