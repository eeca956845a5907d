#pragma once
// Every fixed Chinese text of the program, as its code page 936 bytes.
// Adjacent literals keep a hex escape from swallowing the text after it.

namespace texts {

constexpr const char kStart[] = "\xc6\xf4\xb6\xaf";                              // 启动
constexpr const char kChangeHotkeys[] = "\xd0\xde\xb8\xc4\xbf\xec\xbd\xdd\xbc\xfc";  // 修改快捷键
constexpr const char kRestore[] = "\xbb\xb9\xd4\xad";                            // 还原
constexpr const char kGame[] = "\xd3\xce\xcf\xb7";                               // 游戏
constexpr const char kLoadPresets[] = "\xb6\xc1\xc8\xa1\xd4\xa4\xc9\xe8";        // 读取预设
constexpr const char kPackName[] = "\xd2\xf4\xc0\xd6\xb0\xfc\xc3\xfb";           // 音乐包名
constexpr const char kSave[] = "\xb1\xa3\xb4\xe6";                               // 保存
constexpr const char kCredit[] = "BY   Quillmere";
constexpr const char kBrowse[] = ">";
constexpr const char kBlank[] = " ";

// Row label prefix and settings key prefix for key codes, both 快捷键.
constexpr const char kHotkey[] = "\xbf\xec\xbd\xdd\xbc\xfc";
// Settings key prefix for song paths: 路径.
constexpr const char kPath[] = "\xc2\xb7\xbe\xb6";

// Open-file dialog filter: 支持的格式|*.mp3
constexpr const char kMp3Filter[] = "\xd6\xa7\xb3\xd6\xb5\xc4\xb8\xf1\xca\xbd" "|*.mp3";

// Message boxes: 名称不能为空, 音乐包没有保存：无法写入设置文件, caption 信息：
constexpr const char kNameMustNotBeEmpty[] = "\xc3\xfb\xb3\xc6\xb2\xbb\xc4\xdc\xce\xaa\xbf\xd5";
constexpr const char kPackNotSaved[] =
    "\xd2\xf4\xc0\xd6\xb0\xfc\xc3\xbb\xd3\xd0\xb1\xa3\xb4\xe6\xa3\xba\xce\xde\xb7\xa8\xd0\xb4\xc8\xeb\xc9\xe8\xd6\xc3"
    "\xce\xc4\xbc\xfe";
constexpr const char kInfoCaption[] = "\xd0\xc5\xcf\xa2\xa3\xba";

// The window menu: 输出设备, 默认设备, 语音输出, 无, 语音音量, 按住说话键, 设置…;
// a saved device that is not there: its name, then 未连接; the title while
// the push-to-talk key is awaited: 按下一个键作为按住说话键.
constexpr const char kOutputDevice[] = "\xca\xe4\xb3\xf6\xc9\xe8\xb1\xb8";
constexpr const char kDefaultDevice[] = "\xc4\xac\xc8\xcf\xc9\xe8\xb1\xb8";
constexpr const char kVoiceOutput[] = "\xd3\xef\xd2\xf4\xca\xe4\xb3\xf6";
constexpr const char kNone[] = "\xce\xde";
constexpr const char kVoiceVolume[] = "\xd3\xef\xd2\xf4\xd2\xf4\xc1\xbf";
constexpr const char kPushToTalk[] = "\xb0\xb4\xd7\xa1\xcb\xb5\xbb\xb0\xbc\xfc";
constexpr const char kSetKey[] = "\xc9\xe8\xd6\xc3\xa1\xad";
constexpr const char kNotConnected[] = " \xce\xb4\xc1\xac\xbd\xd3";
constexpr const char kPressPushToTalkKey[] =
    "\xb0\xb4\xcf\xc2\xd2\xbb\xb8\xf6\xbc\xfc\xd7\xf7\xce\xaa\xb0\xb4\xd7\xa1\xcb\xb5\xbb\xb0\xbc\xfc";

// The window menu's overlay choice: 悬浮层显示按键.
constexpr const char kOverlayKeys[] = "\xd0\xfc\xb8\xa1\xb2\xe3\xcf\xd4\xca\xbe\xb0\xb4\xbc\xfc";

// Key names as a user calls the keys: 小键盘 (numeric keypad), 空格, 回车,
// 退格, 大写锁定, 键 (a key known only by its code), and the arrows ← ↑ → ↓.
constexpr const char kKeypad[] = "\xd0\xa1\xbc\xfc\xc5\xcc";
constexpr const char kSpaceKey[] = "\xbf\xd5\xb8\xf1";
constexpr const char kEnterKey[] = "\xbb\xd8\xb3\xb5";
constexpr const char kBackspaceKey[] = "\xcd\xcb\xb8\xf1";
constexpr const char kCapsLockKey[] = "\xb4\xf3\xd0\xb4\xcb\xf8\xb6\xa8";
constexpr const char kKey[] = "\xbc\xfc";
constexpr const char kLeftKey[] = "\xa1\xfb";
constexpr const char kUpKey[] = "\xa1\xfc";
constexpr const char kRightKey[] = "\xa1\xfa";
constexpr const char kDownKey[] = "\xa1\xfd";

// Restart batch template; its placeholders are 秒数 and <文件名>.
constexpr const char kSecondsPlaceholder[] = "\xc3\xeb\xca\xfd";
constexpr const char kFileNamePlaceholder[] = "<\xce\xc4\xbc\xfe\xc3\xfb>";
constexpr const char kRestartTemplate[] =
    "@echo off \r\n"
    "@ping 127.0.0.1 -n \xc3\xeb\xca\xfd >nul\r\n"
    "start \"\" \"<\xce\xc4\xbc\xfe\xc3\xfb>\"\r\n"
    "del Restart.bat";

}  // namespace texts
