#pragma once
// A thread that holds the state it shares with its owner (a shared_ptr) for
// as long as it runs: it may outlive the owner, which only asks it to end.
#include <windows.h>

#include <memory>

#include "platform/win32/scoped.h"
#include "platform/win32/trace.h"

namespace platform {
namespace win32 {

template <typename Shared>
struct Handoff {
    std::shared_ptr<Shared> shared;
    void (*routine)(Shared& shared);
};

template <typename Shared>
DWORD WINAPI runHolding(void* parameter) {
    const std::unique_ptr<Handoff<Shared>> handoff(static_cast<Handoff<Shared>*>(parameter));
    handoff->routine(*handoff->shared);
    return 0;
}

// Starts `routine(*shared)` on a thread of its own; false, traced, when none could be made.
template <typename Shared>
bool startHolding(const std::shared_ptr<Shared>& shared, void (*routine)(Shared&), const char* what) {
    constexpr SIZE_T kStackReservation = 256 * 1024;
    auto* handoff = new Handoff<Shared>{shared, routine};
    const ScopedHandle thread(CreateThread(nullptr, kStackReservation, &runHolding<Shared>, handoff,
                                           STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (traced(static_cast<bool>(thread), "CreateThread", what)) return true;
    delete handoff;
    return false;
}

}  // namespace win32
}  // namespace platform
