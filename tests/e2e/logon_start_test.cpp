// 开机时启动: the Run value the window menu makes, read back from Wine's
// registry, the logon task Wine's Task Scheduler refuses, and the menu's
// check marks as the screen shows them.
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "tests/e2e/driver.h"
#include "tests/e2e/test_folder.h"

namespace {

constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kName[] = "HotkeyJukebox";

std::optional<std::string> runValue() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
    char data[1024] = {};
    DWORD size = sizeof data - 1, type = 0;
    const LONG read = RegQueryValueExA(key, kName, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS) return std::nullopt;
    return std::string(data);
}

void putRunValue(const std::string& command) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, kName, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                   static_cast<DWORD>(command.size() + 1));
    RegCloseKey(key);
}

void deleteRunValue() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueA(key, kName);
    RegCloseKey(key);
}

// Where the scheduler keeps the task: a file in the system's Tasks folder.
std::string taskFile() {
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    return std::string(system) + "\\Tasks\\" + kName;
}

// The task's XML (UTF-16) as plain letters; empty when there is none.
std::string taskXml() {
    const std::string path = taskFile();
    if (!e2e::fileExists(path)) return {};
    const std::string bytes = e2e::readFile(path);
    std::string letters;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        if (bytes[i + 1] == 0 && bytes[i] != 0) letters += bytes[i];
    return letters;
}

// 开机时启动's check marks (关, 开, 以管理员身份) as the screen shows them,
// the highlight, whose mark is light, on `highlight`.
std::vector<bool> logonChecks(int highlight) {
    EXPECT_TRUE(e2e::openWindowMenu());
    e2e::pressKey(VK_UP);  // the last of ours
    e2e::pressKey(VK_RIGHT);
    EXPECT_TRUE(e2e::waitUntil([] { return e2e::openMenus() == 2; }));
    for (int i = 0; i < highlight; ++i) e2e::pressKey(VK_DOWN);
    Sleep(300);  // drawn
    const std::vector<bool> checks = e2e::openSubmenuChecks(3);
    e2e::pressKey(VK_ESCAPE);
    e2e::pressKey(VK_ESCAPE);
    EXPECT_TRUE(e2e::waitUntil([] { return e2e::openMenus() == 0; }));
    return checks;
}

class LogonStart : public ::testing::Test {
protected:
    void SetUp() override { TearDown(); }
    void TearDown() override {
        deleteRunValue();
        DeleteFileA(taskFile().c_str());
    }
};

TEST_F(LogonStart, EachChoiceMakesItsEntryAndRemovesTheOtherAndTheMenuChecksWhatIsThere) {
    const std::string folder = e2e::testFolder();
    e2e::Player player(folder);
    player.bringToFront();
    EXPECT_EQ(logonChecks(1), (std::vector<bool>{true, false, false}));

    e2e::chooseFromWindowMenu(e2e::WindowMenuItem::LogonStart, 1);  // 开
    EXPECT_EQ(runValue(), "\"" + folder + "player.exe\"");
    EXPECT_EQ(taskXml(), "");
    EXPECT_EQ(logonChecks(0), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(e2e::fileExists(folder + "jukebox.ini"));  // what is there is the system's, not a setting

    // Wine's Task Scheduler keeps neither the task's action nor its rights:
    // the task is refused, told, and 开 stays as it was.
    e2e::chooseFromWindowMenu(e2e::WindowMenuItem::LogonStart, 2);  // 以管理员身份
    EXPECT_EQ(e2e::messageBoxText(player.processId()), e2e::cp936("开机时启动没能更改：Windows 拒绝了。原来的设置不变。"));
    e2e::closeMessageBox(player.processId());
    player.bringToFront();
    EXPECT_EQ(taskXml(), "");
    EXPECT_EQ(runValue(), "\"" + folder + "player.exe\"");
    EXPECT_EQ(logonChecks(0), (std::vector<bool>{false, true, false}));

    e2e::chooseFromWindowMenu(e2e::WindowMenuItem::LogonStart, 0);  // 关
    EXPECT_EQ(taskXml(), "");
    EXPECT_EQ(runValue(), std::nullopt);
    EXPECT_EQ(logonChecks(1), (std::vector<bool>{true, false, false}));
}

TEST_F(LogonStart, AnEntryForAnotherFolderIsToldAtStartAndPointedHereOnYes) {
    const std::string folder = e2e::testFolder();
    putRunValue("\"C:\\Old place\\player.exe\"");
    // The box comes before the window (no key waits for the question): it is
    // answered from here while the program starts.
    std::string text;
    std::thread answer([&] {
        // The box whose static text names the old place, among whatever dialogs stand.
        HWND box = nullptr;
        const auto found = [&] {
            for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w;
                 w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
                char shown[1024] = {};
                GetDlgItemTextA(w, 0xFFFF, shown, sizeof shown);
                if (std::string(shown).find("Old place") != std::string::npos) {
                    text = shown;
                    box = w;
                    return true;
                }
            }
            return false;
        };
        if (e2e::waitUntil(found, 20000)) PostMessageA(box, WM_COMMAND, IDYES, 0);
    });
    e2e::Player player(folder);
    answer.join();
    EXPECT_NE(text.find("C:\\Old place\\player.exe"), std::string::npos) << text;
    EXPECT_TRUE(e2e::waitUntil([&] { return runValue() == "\"" + folder + "player.exe\""; }));
}

}  // namespace
