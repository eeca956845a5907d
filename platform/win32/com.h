#pragma once
// COM for the sound system's interfaces: the library held for a scope, and
// an owner of one interface pointer, released once.
#include <windows.h>
#include <objbase.h>

namespace platform {
namespace win32 {

// COM on this thread for the scope (multithreaded by default: callbacks come
// on the system's threads; the shell asks for a single-threaded apartment);
// a thread where it is already on keeps its choice.
class ScopedCom {
public:
    explicit ScopedCom(DWORD model = COINIT_MULTITHREADED)
        : initialized_(SUCCEEDED(CoInitializeEx(nullptr, model))) {}
    ~ScopedCom() {
        if (initialized_) CoUninitialize();
    }
    ScopedCom(const ScopedCom&) = delete;
    ScopedCom& operator=(const ScopedCom&) = delete;

private:
    bool initialized_;
};

template <typename Interface>
class ComRef {
public:
    ComRef() = default;
    ~ComRef() { reset(); }
    ComRef(ComRef&& other) noexcept : pointer_(other.pointer_) { other.pointer_ = nullptr; }
    ComRef& operator=(ComRef&& other) noexcept {
        if (this != &other) {
            reset();
            pointer_ = other.pointer_;
            other.pointer_ = nullptr;
        }
        return *this;
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // For calls that hand out a new reference.
    Interface** put() {
        reset();
        return &pointer_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }
    void reset() {
        if (pointer_) pointer_->Release();
        pointer_ = nullptr;
    }

private:
    Interface* pointer_ = nullptr;
};

}  // namespace win32
}  // namespace platform
