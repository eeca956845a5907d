// The program started to replace another (as the restart with administrator
// rights starts it, by its full path): it waits for that process's end,
// which frees the hot keys, and needs no working directory of its own.
#include <gtest/gtest.h>

#include "platform/win32/control_ids.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/songs.h"
#include "tests/e2e/test_folder.h"

namespace {

// The visible main window of the process; null while it has none.
HWND mainWindowOf(DWORD processId) {
    for (HWND window = nullptr;
         (window = FindWindowExA(nullptr, window, platform::win32::kMainWindowClass, nullptr)) != nullptr;) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == processId && IsWindowVisible(window)) return window;
    }
    return nullptr;
}

TEST(Replacing, TheNewProgramWaitsForTheOldOnesEndAndStartsFromTheSystemFolder) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + "row1.mp3"}));
    e2e::Player old(folder);
    ASSERT_FALSE(e2e::hotkeyFree(VK_F5));

    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    std::string line = "\"" + folder + "player.exe\" /replace " + std::to_string(old.processId());
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, system, &startup, &started));
    Sleep(2000);
    EXPECT_EQ(mainWindowOf(started.dwProcessId), nullptr);  // waits while the old one runs
    EXPECT_EQ(WaitForSingleObject(started.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    old.close();
    ASSERT_TRUE(old.waitForExit());
    EXPECT_TRUE(e2e::waitUntil([&] { return mainWindowOf(started.dwProcessId) != nullptr; }, 10000));
    // It read the pz.ini beside it and holds the row's key again.
    EXPECT_TRUE(e2e::waitUntil([] { return !e2e::hotkeyFree(VK_F5); }, 3000));
    TerminateProcess(started.hProcess, 0);
    WaitForSingleObject(started.hProcess, 5000);
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
}

}  // namespace
