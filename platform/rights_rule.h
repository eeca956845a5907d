#pragma once
// Whether the keys of another process's window can reach our hot keys, as
// far as rights go. Windows keeps a window's input from a program with fewer
// rights (a lower integrity level): an elevated game's keys never reach a
// program that is not. What the system lets us read of that process says
// how it runs: a process whose token we may not open (or which we may not
// open at all) has rights above ours; one that is gone says nothing.
#include "platform/hotkey_flags.h"

namespace platform {

enum class RightsQuery {
    Read,            // its token was read: `elevated` says how it runs
    ProcessDenied,   // OpenProcess refused us
    TokenDenied,     // OpenProcessToken refused us
    Failed,          // anything else: the process is gone, or the system could not say
};

constexpr bool keysKeptFromUs(bool weAreElevated, RightsQuery query, bool elevated) {
    if (weAreElevated) return false;  // nothing stands above an elevated program's rights here
    switch (query) {
        case RightsQuery::Read: return elevated;
        case RightsQuery::ProcessDenied:
        case RightsQuery::TokenDenied: return true;
        case RightsQuery::Failed: break;
    }
    return false;
}

// A hot key pressed while a window whose keys are kept from us has the focus
// still reaches us when it holds Ctrl or Alt; without them (Shift alone does
// not help) it goes to that window only.
constexpr bool hotkeyReachesUs(bool keysKept, int hotkeyModifiers) {
    return !keysKept || (hotkeyModifiers & (kHotkeyCtrl | kHotkeyAlt)) != 0;
}

// A synthetic key (SendInput) for a window whose keys are kept from us is
// dropped, silently: neither the call's result nor its error says so.
constexpr bool sentKeyArrives(bool keysKept) { return !keysKept; }

}  // namespace platform
