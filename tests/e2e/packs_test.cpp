// Music packs on the real program, and the system's profile functions held
// to the same table of cases as our own profile text.
#include <gtest/gtest.h>

#include "platform/profile_text.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/test_folder.h"
#include "tests/shared/profile_cases.h"

namespace {

using e2e::cp936;
using platform::button;
using platform::comboBox;
using platform::editBox;

// The ProfileApi over the system's private-profile functions on one file. It gives the shared
// cases something to check against our own profile text.
class SystemProfile : public profile_cases::ProfileApi {
public:
    explicit SystemProfile(std::string path) : path_(std::move(path)) {}
    std::string read(const std::string& section, const std::string& key) override {
        // A missing key gives the "" default. A value longer than the buffer comes back cut short
        // by the system function.
        char value[10240] = {};
        GetPrivateProfileStringA(section.c_str(), key.c_str(), "", value, sizeof value, path_.c_str());
        return value;
    }
    bool write(const std::string& section, const std::string& key, const std::string& value) override {
        return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path_.c_str()) != FALSE;
    }
    std::vector<std::string> sections() override {
        std::vector<char> buffer(204800, '\0');
        // The names come back null-separated. The returned length does not count the final null.
        // For "A\0B\0\0" it is 4: "A" is read at 0, "B" at 2, and the loop stops at 4.
        const DWORD length = GetPrivateProfileSectionNamesA(buffer.data(), 204800, path_.c_str());
        std::vector<std::string> names;
        for (DWORD at = 0; at < length && buffer[at];) {
            names.emplace_back(&buffer[at]);
            at += static_cast<DWORD>(names.back().size()) + 1;
        }
        return names;
    }
    std::string fileBytes() override { return e2e::readFile(path_); }

private:
    std::string path_;
};

// Our own profile text over a real file: what the headless platform does.
class OurProfile : public profile_cases::ProfileApi {
public:
    // The same interface over platform's profile text. Every call reads the whole file again, so
    // each one sees the writes made before it.
    explicit OurProfile(std::string path) : path_(std::move(path)) {}
    std::string read(const std::string& section, const std::string& key) override {
        return platform::profileValue(e2e::readFile(path_), section, key);
    }
    bool write(const std::string& section, const std::string& key, const std::string& value) override {
        // The whole file is rewritten with the result of withProfileValue, and the call reports
        // success without checking.
        e2e::writeFile(path_, platform::withProfileValue(e2e::readFile(path_), section, key, value));
        return true;
    }
    std::vector<std::string> sections() override { return platform::profileSections(e2e::readFile(path_)); }
    std::string fileBytes() override { return e2e::readFile(path_); }

private:
    std::string path_;
};

// Every shared case is run against the system's functions. Each failure is prefixed with the
// case's name.
TEST(ProfileFunctions, KeepPacksAsOurProfileTextDoes) {
    const std::string folder = e2e::freshFolder("profile-cases");
    for (const auto& c : profile_cases::cases()) {
        const std::string path = folder + "pz.ini";
        // The file is removed first, so a case that starts with no file finds none. Failure to
        // delete a missing file is ignored.
        DeleteFileA(path.c_str());
        if (c.fileExists) e2e::writeFile(path, c.initialFile);
        SystemProfile system(path);
        for (const auto& failure : profile_cases::run(c, system)) ADD_FAILURE() << c.name << ": " << failure;
    }
}

TEST(ProfileFunctions, ReadWhatTheOtherWrote) {
    const std::string folder = e2e::freshFolder("profile-cross");
    for (const auto& c : profile_cases::cases()) {
        // Cases flagged as not valid text are skipped, since only valid text is expected to read
        // back alike.
        if (!c.validText) continue;
        // Written by ours, read by the system's; then the other way round.
        for (bool oursWrite : {true, false}) {
            const std::string path = folder + "pz.ini";
            DeleteFileA(path.c_str());
            if (c.fileExists) e2e::writeFile(path, c.initialFile);
            OurProfile ours(path);
            SystemProfile system(path);
            // The cast gives both arms of the conditional the same type, ProfileApi&, so either
            // object can bind to the reference.
            profile_cases::ProfileApi& writer = oursWrite ? static_cast<profile_cases::ProfileApi&>(ours) : system;
            profile_cases::ProfileApi& reader = oursWrite ? static_cast<profile_cases::ProfileApi&>(system) : ours;
            for (const auto& step : c.steps) {
                // The writer's result is not checked here. Only the Read steps compare anything,
                // and they compare the reader's value with step.value.
                if (step.kind == profile_cases::Step::Write) writer.write(step.section, step.key, step.value);
                if (step.kind == profile_cases::Step::Read) {
                    EXPECT_EQ(reader.read(step.section, step.key), step.value)
                        << c.name << (oursWrite ? " (ours wrote)" : " (system wrote)");
                }
            }
        }
    }
}

// Kept as source text and passed through cp936 before they go into a file's bytes.
const std::string kHotkey = "快捷键";
const std::string kPath = "路径";

// A pack whose row k has the key code keys[k-1] and the song <name><k>.mp3.
std::string pack(const std::string& name, const std::vector<int>& keys) {
    std::string s = "[" + name + "]\r\n";
    for (std::size_t k = 1; k <= keys.size(); ++k) s += cp936(kHotkey) + std::to_string(k) + "=" + std::to_string(keys[k - 1]) + "\r\n";
    for (std::size_t k = 1; k <= keys.size(); ++k)
        s += cp936(kPath) + std::to_string(k) + "=D:\\" + name + "\\" + name + std::to_string(k) + ".mp3\r\n";
    return s;
}

class Packs : public ::testing::Test {
protected:
    // A new test object, and so a fresh folder, for each test.
    std::string folder = e2e::testFolder();
};

// Two packs are listed and the first is shown. Row 1's key is in editBox(1), its song in
// editBox(26), and row 2's song in editBox(25). 118 and 119 are VK_F7 and VK_F8, and start-up
// registers both.
TEST_F(Packs, StartUpLoadsAndArmsTheFirstPack) {
    e2e::writeFile(folder + "pz.ini", pack("A", {118, 119}) + pack("B", {120}));
    e2e::Player player(folder);
    HWND list = player.control(comboBox(1));
    EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(player.text(comboBox(1)), "A");
    EXPECT_EQ(player.text(editBox(1)), "118");
    EXPECT_EQ(player.text(editBox(26)), "A1.mp3");
    EXPECT_EQ(player.text(editBox(25)), "A2.mp3");
    EXPECT_EQ(player.text(editBox(24)), "");
    EXPECT_EQ(player.text(button(14)), cp936("修改快捷键"));
    EXPECT_FALSE(e2e::hotkeyFree(VK_F7));
    EXPECT_FALSE(e2e::hotkeyFree(VK_F8));
}

TEST_F(Packs, PickingAPackWhileArmedChangesTheRowsButNotTheKeys) {
    e2e::writeFile(folder + "pz.ini", pack("A", {118, 119}) + pack("B", {120}));
    e2e::Player player(folder);
    player.click(comboBox(1));
    Sleep(300);
    // With the list open, Down moves to B and Return picks it. The wait ends when row 1's key box
    // shows B's 120.
    e2e::pressKey(VK_DOWN);
    e2e::pressKey(VK_RETURN);
    ASSERT_TRUE(e2e::waitUntil([&] { return player.text(editBox(1)) == "120"; }));
    EXPECT_EQ(player.text(comboBox(1)), "B");
    EXPECT_EQ(player.text(editBox(2)), "");
    EXPECT_EQ(player.text(editBox(26)), "B1.mp3");
    // F7, armed at start, is still held. B's F9 (120) was not registered by the pick.
    EXPECT_FALSE(e2e::hotkeyFree(VK_F7));  // the keys armed at start stay
    EXPECT_TRUE(e2e::hotkeyFree(VK_F9));
}

// No pz.ini is written, so the program starts with an empty list.
TEST_F(Packs, SavingWritesWhatTheProfileFunctionsWriteAndListsTheName) {
    e2e::Player player(folder);
    player.click(button(14));  // release the keys so the key boxes take text
    ASSERT_TRUE(e2e::waitUntil([&] { return player.enabled(editBox(1)); }));
    player.setText(editBox(1), "112");
    player.setText(editBox(13), "65");
    player.setText(editBox(27), cp936("我的包"));
    // Saves row 1 with key 112, row 13 with key 65, and every other box empty.
    player.click(button(15));
    HWND list = player.control(comboBox(1));
    ASSERT_TRUE(e2e::waitUntil([&] { return SendMessageA(list, CB_GETCOUNT, 0, 0) == 1; }));
    EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), CB_ERR);  // listed, not selected

    // The same 26 writes made here by the system's own functions.
    const std::string reference = folder + "reference.ini";
    // All 13 key lines, then all 13 path lines, in that order. The files are compared byte for
    // byte, so the order of these writes matters.
    for (int k = 1; k <= 13; ++k)
        WritePrivateProfileStringA(cp936("我的包").c_str(), (cp936(kHotkey) + std::to_string(k)).c_str(),
                                   k == 1 ? "112" : k == 13 ? "65" : "", reference.c_str());
    for (int k = 1; k <= 13; ++k)
        WritePrivateProfileStringA(cp936("我的包").c_str(), (cp936(kPath) + std::to_string(k)).c_str(), "",
                                   reference.c_str());
    EXPECT_EQ(e2e::readFile(folder + "pz.ini"), e2e::readFile(reference));

    // Button 15 again, with the same name.
    player.click(button(15));  // the same name again: overwritten, not listed twice
    Sleep(300);
    EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 1);
}

// Nothing is typed into the name box, so the save is refused.
TEST_F(Packs, AnEmptyNameIsRefusedWithAMessage) {
    e2e::writeFile(folder + "pz.ini", pack("A", {118}));
    e2e::Player player(folder);
    player.click(button(15));
    HWND box = nullptr;
    ASSERT_TRUE(e2e::waitUntil([&] {
        // "#32770" is the system's dialog class. The box is found by its title 信息：.
        box = FindWindowA("#32770", cp936("信息：").c_str());
        return box != nullptr;
    }));
    std::string shown;
    // The texts of all the dialog's child windows, joined with "|", so the failure message shows
    // what was on screen.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        shown += player.text(child) + "|";
    EXPECT_NE(shown.find(cp936("名称不能为空")), std::string::npos) << shown;
    EXPECT_FALSE(IsWindowEnabled(player.window()));  // task-modal
    EXPECT_TRUE(GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST);  // not hidden behind the top-most window
    RECT ok{};
    GetWindowRect(GetDlgItem(box, IDOK), &ok);
    // A real click at the centre of the OK button.
    player.clickAt((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
    ASSERT_TRUE(e2e::waitUntil([&] { return !IsWindow(box); }));
    // After the refusal, pz.ini is the same byte for byte and the list still has its one pack.
    EXPECT_EQ(e2e::readFile(folder + "pz.ini"), pack("A", {118}));
    EXPECT_EQ(SendMessageA(player.control(comboBox(1)), CB_GETCOUNT, 0, 0), 1);
}

TEST_F(Packs, ASaveTheSystemRefusesIsReportedAndNotListed) {
    // A folder named pz.ini stands where the file would go, so the write is refused.
    CreateDirectoryA((folder + "pz.ini").c_str(), nullptr);  // no file can be written there
    e2e::Player player(folder);
    player.setText(editBox(27), "B");
    player.click(button(15));
    HWND box = nullptr;
    ASSERT_TRUE(e2e::waitUntil([&] { return (box = FindWindowA("#32770", cp936("信息：").c_str())) != nullptr; }));
    std::string shown;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        shown += player.text(child) + "|";
    EXPECT_NE(shown.find(cp936("音乐包没有保存")), std::string::npos) << shown;
    RECT ok{};
    GetWindowRect(GetDlgItem(box, IDOK), &ok);
    player.clickAt((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
    ASSERT_TRUE(e2e::waitUntil([&] { return !IsWindow(box); }));
    // The refused pack is not added to the list.
    EXPECT_EQ(SendMessageA(player.control(comboBox(1)), CB_GETCOUNT, 0, 0), 0);
}

}  // namespace
