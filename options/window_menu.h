#pragma once
// The program's own items in the window's menu, made afresh each time it
// opens, with the output devices as the system lists them then:
//     输出设备 ▸   默认设备, every device
//     语音输出 ▸   无, every device
//     语音音量 ▸   100%, 75%, 50%, 25%
//     音量均衡 ▸   关, 只用于语音输出, 全部
//     麦克风 ▸     无, every input device
//     唱歌时麦克风 ▸ 正常, 降低, 静音
//     测试语音
//     按住说话键 ▸ 无, the key's code when one is set, 设置…
//     悬浮层显示按键
//     仅在悬浮层使用 Esc
//     再按一次停止
//     上一个音乐包 ▸ 无, the key's code when one is set, 设置…
//     下一个音乐包 ▸ 无, the key's code when one is set, 设置…
//     热键修饰键 ▸ 无, Ctrl, Alt, Ctrl+Shift, Alt+Shift, Ctrl+Alt
//     开机时启动 ▸ 关, 开, 以管理员身份 (once showLogonStart has told what is there)
//     以管理员身份重新启动 (only while the program does not run elevated)
// Devices are shown by their whole names. A check mark shows each current
// choice, found by the device's identifier (by its name for older files); a
// saved device that is not there, or failed and has not come back, is shown
// by its name and 未连接, checked, until another is chosen.
#include <optional>
#include <string>
#include <vector>

#include "model/settings.h"
#include "options/logon_start.h"
#include "platform/platform.h"

namespace options {

class WindowMenu {
public:
    std::vector<platform::MenuItem> items(const model::Settings& settings, std::vector<platform::OutputDevice> devices,
                                          std::vector<platform::OutputDevice> inputs, bool elevated);

    // What starts the program at logon, as the system holds it, for the next items().
    void showLogonStart(LogonStart now) { logonStart_ = now; }

    // The settings that hold a key, which 设置… sets from the next key pressed.
    enum class KeySetting { PushToTalk, PreviousPack, NextPack };

    // What a chosen command of the last menu asks for.
    struct Choice {
        enum Kind { Nothing, NewSettings, CaptureKey, RestartElevated, CheckVoice, ChangeLogonStart } kind = Nothing;
        model::Settings settings;
        KeySetting key = KeySetting::PushToTalk;  // of CaptureKey
        const char* notice = nullptr;             // to tell the user about the choice, if anything
        LogonStart logonStart = LogonStart::Off;  // of ChangeLogonStart
    };
    Choice choose(int command, const model::Settings& current) const;

private:
    std::vector<platform::OutputDevice> devices_, inputs_;  // as listed when the menu last opened
    std::optional<LogonStart> logonStart_;
};

}  // namespace options
