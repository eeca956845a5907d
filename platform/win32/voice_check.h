#pragma once
// 测试语音 on a thread of its own: a short tone into the voice output alone
// while every input device listens; the one that hears it best (clearly) is
// where the voice output arrives, a virtual cable's other end. The result is
// posted to the window as `message` (lParam: a VoiceCheck to take and delete).
#include <windows.h>

#include "platform/output_devices.h"

namespace platform {
namespace win32 {

void startVoiceCheck(const DeviceChoice& voice, const DeviceChoice& microphone, HWND window, UINT message);

}  // namespace win32
}  // namespace platform
