// The keyboard, the message loop and the wait that keeps handling window
// messages: every key-down of a control is routed before it is translated.
#include "platform/key_codes.h"
#include "platform/win32/trace.h"
#include "platform/win32/win32_platform.h"

namespace platform {
namespace win32 {
namespace {

// A synthetic key event, with the scan code the key has on this keyboard
// and, for a key of the extended part, the flag that tells it from its twin.
void keyEvent(int virtualKey, bool down) {
    constexpr UINT kVirtualKeyToScanCode = 0;  // MAPVK_VK_TO_VSC
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(virtualKey & 0xFF);
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(input.ki.wVk, kVirtualKeyToScanCode) & 0xFF);
    input.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) | (isExtendedKey(virtualKey) ? KEYEVENTF_EXTENDEDKEY : 0);
    traced(SendInput(1, &input, sizeof input) == 1, "SendInput", std::to_string(virtualKey));
}

bool held(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

int heldModifiers() {
    return (held(VK_CONTROL) ? kModifierCtrl : 0) | (held(VK_SHIFT) ? kModifierShift : 0) |
           (held(VK_MENU) ? kModifierAlt : 0);
}

}  // namespace

void Win32Platform::messageLoop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) dispatch(message);
}

void Win32Platform::dispatch(MSG& message) {
    if (preTranslate(message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

bool Win32Platform::preTranslate(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    ControlId id{};
    if (!events_ || !designOf(message.hwnd, id)) return false;
    return !routeKeyDown(*this, *events_, id, static_cast<int>(message.wParam), heldModifiers());
}

void Win32Platform::moveFocus(bool backwards) {
    if (HWND next = GetNextDlgTabItem(main_, GetFocus(), backwards)) SetFocus(next);
}

bool Win32Platform::isCapsLockOn() {
    BYTE state[256] = {};
    GetKeyboardState(state);
    return (state[VK_CAPITAL] & 1) != 0;
}

void Win32Platform::pressCapsLock() {
    keybd_event(VK_CAPITAL, 0, 0, 0);
    keybd_event(VK_CAPITAL, 0, KEYEVENTF_KEYUP, 0);
}

void Win32Platform::sendKey(int virtualKey, bool down) {
    keyEvent(virtualKey, down);
    heldKeys_.note(virtualKey, down);
}

void Win32Platform::releaseHeldKeys() {
    heldKeys_.releaseAll([](int key) { keyEvent(key, false); });
}

void Win32Platform::delayWithEvents(int milliseconds) {
    if (milliseconds <= 0) return;
    const DWORD start = GetTickCount();
    bool quitPending = false;
    for (;;) {
        MSG message;
        while (!quitPending && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));  // stays for the message loop
                quitPending = true;
                break;
            }
            ++messagesHandled_;
            dispatch(message);
        }
        // Elapsed time by unsigned difference, so the wait also ends across the tick count's wrap.
        if (GetTickCount() - start > static_cast<DWORD>(milliseconds)) return;
    }
}

}  // namespace win32
}  // namespace platform
