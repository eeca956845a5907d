#pragma once
// Whether the keys of another process's window can reach our hot keys, as
// far as rights go. Windows keeps a window's input from a program with fewer
// rights (a lower integrity level): an elevated game's plain keys never
// reach a program that is not. Only a token that was read says how a process
// runs: access is denied as well for other users' processes, services and
// games whose anti-cheat driver strips handle rights, so a refusal says
// nothing, nor does a process that is gone.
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
    return query == RightsQuery::Read && elevated;
}

constexpr unsigned long kHighIntegrity = 0x3000;  // SECURITY_MANDATORY_HIGH_RID

// A token read runs above normal rights when it says it is elevated, or when
// its integrity level is high or above (a process of an administrator
// without UAC's split token, a service).
constexpr bool tokenAboveNormal(bool elevation, unsigned long integrity) {
    return elevation || integrity >= kHighIntegrity;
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
