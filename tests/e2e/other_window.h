#pragma once
// A window of the test program on a thread of its own, as another program's
// would be (a game, a voice app): made with the given procedure, which sees
// every message first; closed when its owner goes.
#include <windows.h>

namespace e2e {

class OtherWindow {
public:
    // `procedure` answers a message (true) or leaves it to the default; it
    // gets `owner` back.
    using Procedure = bool (*)(void* owner, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    OtherWindow(const char* className, const char* title, Procedure procedure, void* owner, const RECT& area);
    ~OtherWindow();
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;

    HWND window() const { return window_; }
    // Takes the focus, as the user's click would; true once it has it.
    bool takeFocus() const;

private:
    static LRESULT CALLBACK dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static DWORD WINAPI run(void* self);

    const char* className_;
    const char* title_;
    Procedure procedure_;
    void* owner_;
    RECT area_;
    HANDLE ready_ = nullptr, thread_ = nullptr;
    HWND window_ = nullptr;
};

}  // namespace e2e
