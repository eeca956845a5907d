/*
 * Runs a top-level window on a thread of its own, with its own message loop. The constructor
 * starts that thread and waits up to five seconds for a signal that the window is made and shown.
 * The thread stores this object as a property of the window, so the static window procedure can
 * find it and offer every message to the caller's procedure before the default handling. The
 * destructor posts WM_CLOSE, which ends the loop, and then waits for the thread.
 */
#include "tests/e2e/other_window.h"

#include "tests/e2e/driver.h"

namespace e2e {

OtherWindow::OtherWindow(const char* className, const char* title, Procedure procedure, void* owner,
                         const RECT& area)
    : className_(className), title_(title), procedure_(procedure), owner_(owner), area_(area) {
    // A manual-reset event, set once by run after the window is shown, so the constructor's wait
    // returns.
    ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, &OtherWindow::run, this, 0, nullptr);
    // If five seconds pass first, the constructor returns anyway and window_ may still be null.
    WaitForSingleObject(ready_, 5000);
}

OtherWindow::~OtherWindow() {
    // Posted, not sent, so the window thread handles it and dispatch destroys the window, which
    // ends the loop.
    PostMessageA(window_, WM_CLOSE, 0, 0);
    WaitForSingleObject(thread_, 5000);
    CloseHandle(thread_);
    CloseHandle(ready_);
}

bool OtherWindow::takeFocus() const {
    return waitUntil([this] {
        SetForegroundWindow(window_);
        return GetForegroundWindow() == window_;
    });
}

LRESULT CALLBACK OtherWindow::dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages sent during CreateWindowExA arrive before SetPropA, find no property, and skip the
    // caller's procedure.
    auto* self = reinterpret_cast<OtherWindow*>(GetPropA(window, "OtherWindow"));
    LRESULT result = 0;
    if (self && self->procedure_(self->owner_, window, message, wParam, lParam, result)) return result;
    if (message == WM_CLOSE) {
        DestroyWindow(window);
        return 0;
    }
    // WM_QUIT makes GetMessageA return 0, which ends run and lets the destructor's wait finish.
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

DWORD WINAPI OtherWindow::run(void* parameter) {
    OtherWindow& self = *static_cast<OtherWindow*>(parameter);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &OtherWindow::dispatch;
    windowClass.lpszClassName = self.className_;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    RegisterClassA(&windowClass);
    const RECT& a = self.area_;
    self.window_ = CreateWindowExA(0, self.className_, self.title_, WS_OVERLAPPEDWINDOW, a.left, a.top,
                                   a.right - a.left, a.bottom - a.top, nullptr, nullptr, nullptr, nullptr);
    // Must follow creation and precede the ready signal, so dispatch can reach this object from
    // then on.
    SetPropA(self.window_, "OtherWindow", &self);
    ShowWindow(self.window_, SW_SHOW);
    SetEvent(self.ready_);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    return 0;
}

}  // namespace e2e
