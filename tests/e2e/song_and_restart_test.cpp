// Choosing a song through the system's open-file dialog, and the restart
// through the Esc hot key, on the real program.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/e2e/driver.h"

namespace {

using e2e::cp936;
using platform::button;
using platform::editBox;

struct Search {
    DWORD processId;
    const char* className;
    HWND found;
};

BOOL CALLBACK findWindowOf(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    const bool wantedProcess = search->processId == 0 || processId == search->processId;
    if (wantedProcess && std::string(className) == search->className && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND findWindow(DWORD processId, const char* className) {
    Search search{processId, className, nullptr};
    EnumWindows(&findWindowOf, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The main window of a player.exe other than `oldProcess`.
HWND otherPlayerWindow(DWORD oldProcess) {
    HWND window = findWindow(0, "HotkeyJukeboxMain");
    DWORD processId = 0;
    if (window) GetWindowThreadProcessId(window, &processId);
    return processId != oldProcess ? window : nullptr;
}

void endProcessOf(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId);
    TerminateProcess(process, 1);
    WaitForSingleObject(process, 5000);
    CloseHandle(process);
}

std::string controlText(HWND control) {
    char text[512] = {};
    SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

class SongAndRestart : public ::testing::Test {
protected:
    std::string folder = e2e::freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    e2e::Player player{folder};

    // Chooses `path` in the open-file dialog of a row's browse button.
    void chooseInDialog(platform::ControlId browse, const std::string& path) {
        player.click(browse);
        HWND dialog = nullptr;
        ASSERT_TRUE(e2e::waitUntil([&] { return (dialog = findWindow(player.processId(), "#32770")) != nullptr; }));
        HWND types = GetDlgItem(dialog, 0x470);  // the file type list
        EXPECT_EQ(controlText(types), cp936("支持的格式"));
        HWND name = GetDlgItem(dialog, 0x47C);  // the file name box
        if (HWND inner = FindWindowExA(name, nullptr, "Edit", nullptr)) name = inner;
        if (!name) name = GetDlgItem(dialog, 0x480);
        SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        RECT open{};
        GetWindowRect(GetDlgItem(dialog, IDOK), &open);
        player.clickAt((open.left + open.right) / 2, (open.top + open.bottom) / 2);
        ASSERT_TRUE(e2e::waitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }));
    }
};

TEST_F(SongAndRestart, TheDialogShowsTheChosenFileNameInTheRowsSongBox) {
    const std::string songFolder = folder + cp936("歌") + "\\";
    CreateDirectoryA(songFolder.c_str(), nullptr);
    const std::string song = songFolder + cp936("a淺.mp3");
    e2e::writeFile(song, "ID3");
    chooseInDialog(button(3), song);
    EXPECT_TRUE(e2e::waitUntil([&] { return player.text(editBox(24)) == cp936("a淺.mp3"); }));
    EXPECT_EQ(player.text(editBox(26)), "");
}

TEST_F(SongAndRestart, EscRestartsTheProgramThroughTheBatch) {
    const std::string batch = folder + "Restart.bat";
    e2e::writeFile(batch, std::string(500, 'x'));  // an old one is replaced, not appended to
    // A song from another folder moves the current directory; the restart still finds the program.
    const std::string elsewhere = e2e::freshFolder("songs-elsewhere") + "b.mp3";
    e2e::writeFile(elsewhere, "ID3");
    chooseInDialog(button(1), elsewhere);

    e2e::pressKey(VK_ESCAPE);
    ASSERT_TRUE(player.waitForExit(5000));
    const DWORD gone = GetTickCount();
    ASSERT_TRUE(e2e::fileExists(batch));
    EXPECT_EQ(e2e::readFile(batch),
              "@echo off \r\n@ping 127.0.0.1 -n 2 >nul\r\nstart \"\" \"player.exe\"\r\ndel Restart.bat");
    HWND restarted = nullptr;
    ASSERT_TRUE(e2e::waitUntil([&] { return (restarted = otherPlayerWindow(player.processId())) != nullptr; },
                               20000));
    std::printf("restart: old window gone to new window shown in %lu ms\n", GetTickCount() - gone);
    EXPECT_TRUE(e2e::waitUntil([&] { return !e2e::fileExists(batch); }, 10000));
    endProcessOf(restarted);
}

TEST_F(SongAndRestart, EscRestartsAlsoWhileTheKeysAreReleased) {
    player.click(button(14));
    ASSERT_TRUE(e2e::waitUntil([&] { return player.text(button(14)) == cp936("启动"); }));
    e2e::pressKey(VK_ESCAPE);
    ASSERT_TRUE(player.waitForExit(5000));
    HWND restarted = nullptr;
    ASSERT_TRUE(e2e::waitUntil([&] { return (restarted = otherPlayerWindow(player.processId())) != nullptr; },
                               20000));
    endProcessOf(restarted);
}

}  // namespace
