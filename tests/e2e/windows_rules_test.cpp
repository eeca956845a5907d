// What a real Windows machine does that a forgiving Wine lets pass, shown on
// the real player.exe where Wine can be made to show it.
#include <gtest/gtest.h>

#include "tests/e2e/driver.h"
#include "tests/e2e/songs.h"
#include "tests/e2e/test_folder.h"

namespace {

// The system's list of codec drivers without the MP3 codec for the test, as
// on a Windows N edition; Wine reads it from system.ini as Windows reads its
// Drivers32 key. Back as it was at the end.
class WithoutMp3Codec {
public:
    WithoutMp3Codec() {
        char folder[MAX_PATH] = {};
        GetWindowsDirectoryA(folder, MAX_PATH);
        path_ = std::string(folder) + "\\system.ini";
        original_ = e2e::readFile(path_);
        std::string changed = original_;
        const auto at = changed.find("msacm.l3acm=");
        if (at != std::string::npos) changed.insert(at, ";");
        e2e::writeFile(path_, changed);
    }
    ~WithoutMp3Codec() { e2e::writeFile(path_, original_); }
    bool removed() const { return e2e::readFile(path_) != original_; }

private:
    std::string path_, original_;
};

TEST(WindowsAsItIs, WithoutAnMp3CodecTheUserIsToldWhatToInstall) {
    const std::string folder = e2e::testFolder();
    e2e::writeFile(folder + "pz.ini", e2e::packOfSongs("P", {e2e::songsFolder() + "row1.mp3"}));
    {
        WithoutMp3Codec noCodec;
        ASSERT_TRUE(noCodec.removed());
        e2e::Player player(folder);
        EXPECT_EQ(e2e::messageBoxText(player.processId()),
                  e2e::cp936("这台电脑上没有 MP3 解码器，歌曲都放不出声音。Windows 的 N 版不带它：请从微软网站下载安装"
                             "“媒体功能包”（Media Feature Pack），然后重新打开点歌机。"));
        e2e::closeMessageBox(player.processId());
    }
    e2e::Player player(folder);  // with the codec: nothing to say
    EXPECT_EQ(e2e::messageBoxText(player.processId(), 1500), "");
}

}  // namespace
