// Global hot keys, the hook of the main window's procedure that sees their
// messages, and the feedback message that carries one to its target label.
#include "platform/hotkey_flags.h"
#include "platform/win32/trace.h"
#include "platform/win32/win32_platform.h"

namespace platform {
namespace win32 {
namespace {

// While a hot key is held, whether it is still down is looked at this often.
constexpr UINT_PTR kHeldHotkeyTimer = 2;
constexpr UINT kHeldHotkeyMilliseconds = 25;

}  // namespace

bool Win32Platform::registerHotKey(WindowHandle window, int identifier, int modifiers, int keyCode) {
    // Refused keys are part of the program's normal life (a key another
    // program holds, the empty key box): not traced.
    const bool held = RegisterHotKey(reinterpret_cast<HWND>(window), identifier, static_cast<UINT>(modifiers),
                                     static_cast<UINT>(keyCode)) != FALSE;
    if (held && keyCode == VK_ESCAPE && (modifiers & ~kHotkeyNoRepeat) == 0) {
        esc_ = {reinterpret_cast<HWND>(window), identifier, static_cast<UINT>(modifiers)};
        if (escAside_ > 0) UnregisterHotKey(esc_.window, esc_.identifier);
    }
    return held;
}

bool Win32Platform::unregisterHotKey(WindowHandle window, int identifier) {
    if (identifier != 0 && identifier == esc_.identifier) {
        const bool aside = escAside_ > 0;
        esc_ = {};
        if (aside) return true;  // set aside already
    }
    return UnregisterHotKey(reinterpret_cast<HWND>(window), identifier) != FALSE;
}

void Win32Platform::setAsideEsc(bool aside) {
    escAside_ += aside ? 1 : -1;
    if (!esc_.identifier) return;
    if (aside && escAside_ == 1) UnregisterHotKey(esc_.window, esc_.identifier);
    if (!aside && escAside_ == 0)
        traced(RegisterHotKey(esc_.window, esc_.identifier, esc_.modifiers, VK_ESCAPE) != FALSE, "RegisterHotKey",
               "Esc again");
}

void Win32Platform::hookWindowProcedure(WindowHandle window, HotkeyHook& hook) {
    hotkeyHook_ = &hook;
    previousMainProcedure_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        reinterpret_cast<HWND>(window), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Platform::hookProcedure)));
    traced(previousMainProcedure_ != nullptr, "SetWindowLongPtrW", "hot-key hook");
}

void Win32Platform::sendFeedback(ControlId target, int first, int second) {
    SendMessageA(hwnd(target), kFeedbackMessage, static_cast<WPARAM>(first), static_cast<LPARAM>(second));
}

LRESULT CALLBACK Win32Platform::hookProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32Platform& self = *single;
    if (message == WM_HOTKEY && self.hotkeyHook_) {
        // The keys are registered without repeats, but a system that repeats
        // a held hot key all the same (Vista, older Wine) is met here too:
        // only its first press counts until it is let up.
        if (!self.hotkeyRepeats_.isRepeat(HIWORD(lParam))) self.hotkeyHook_->hotkeyMessage(static_cast<int>(wParam));
        SetTimer(self.main_, kHeldHotkeyTimer, kHeldHotkeyMilliseconds, nullptr);
    }
    if (message == WM_TIMER && wParam == kHeldHotkeyTimer) self.watchHeldHotkey();
    return CallWindowProcW(self.previousMainProcedure_, window, message, wParam, lParam);
}

void Win32Platform::watchHeldHotkey() {
    if (GetAsyncKeyState(hotkeyRepeats_.held()) & 0x8000) return;
    hotkeyRepeats_.released();
    KillTimer(main_, kHeldHotkeyTimer);
}

LRESULT CALLBACK Win32Platform::labelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32Platform& self = *single;
    ControlId id{};
    if (message == static_cast<UINT>(kFeedbackMessage) && self.designOf(window, id)) {
        self.events_->feedback(id, static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    }
    return CallWindowProcW(self.labelClassProcedure_, window, message, wParam, lParam);
}

}  // namespace win32
}  // namespace platform
