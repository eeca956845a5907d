#pragma once
// Owners of system handles, each released once when its owner goes.
#include <windows.h>

namespace platform {
namespace win32 {

template <typename Handle, auto release>
class Scoped {
public:
    Scoped() = default;
    explicit Scoped(Handle handle) : handle_(handle) {}
    ~Scoped() { reset(); }
    Scoped(Scoped&& other) noexcept : handle_(other.take()) {}
    Scoped& operator=(Scoped&& other) noexcept {
        if (this != &other) reset(other.take());
        return *this;
    }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // Hands the handle over to someone else, who releases it.
    Handle take() {
        Handle handle = handle_;
        handle_ = nullptr;
        return handle;
    }
    void reset(Handle handle = nullptr) {
        if (handle_) release(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

// Functions that fail with INVALID_HANDLE_VALUE give null instead.
inline HANDLE nullIfInvalid(HANDLE handle) { return handle == INVALID_HANDLE_VALUE ? nullptr : handle; }

using ScopedHandle = Scoped<HANDLE, &CloseHandle>;
using ScopedFind = Scoped<HANDLE, &FindClose>;
using ScopedMemoryDC = Scoped<HDC, &DeleteDC>;
template <typename Object>
using ScopedGdiObject = Scoped<Object, &DeleteObject>;

// A window's device context, given back to the window.
class ScopedWindowDC {
public:
    explicit ScopedWindowDC(HWND window) : window_(window), dc_(GetWindowDC(window)) {}
    ~ScopedWindowDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    ScopedWindowDC(const ScopedWindowDC&) = delete;
    ScopedWindowDC& operator=(const ScopedWindowDC&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// An object selected into a device context until the selection goes.
class ScopedSelection {
public:
    ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~ScopedSelection() {
        if (previous_) SelectObject(dc_, previous_);
    }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace win32
}  // namespace platform
