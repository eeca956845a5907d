// The keyboard state, synthetic Caps Lock presses and the wait that keeps
// handling window messages.
#include "platform/win32/win32_platform.h"

namespace platform {
namespace win32 {

bool Win32Platform::isCapsLockOn() {
    BYTE state[256] = {};
    GetKeyboardState(state);
    return (state[VK_CAPITAL] & 1) != 0;
}

void Win32Platform::pressCapsLock() {
    keybd_event(VK_CAPITAL, 0, 0, 0);
    keybd_event(VK_CAPITAL, 0, KEYEVENTF_KEYUP, 0);
}

void Win32Platform::delayWithEvents(int milliseconds) {
    if (milliseconds <= 0) return;
    const DWORD start = GetTickCount();
    bool quitPending = false;
    for (;;) {
        MSG message;
        while (!quitPending && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));  // stays for the message loop
                quitPending = true;
                break;
            }
            ++messagesProcessed_;
            dispatch(message);
        }
        // Elapsed time by unsigned difference, so the wait also ends across the tick count's wrap.
        if (GetTickCount() - start > static_cast<DWORD>(milliseconds)) return;
    }
}

}  // namespace win32
}  // namespace platform
