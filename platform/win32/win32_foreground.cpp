// The window that has the focus, followed for the program while it asks:
// whose rights its process has, and whether it owns the screen.
#include <windows.h>

#include "platform/rights_rule.h"
#include "platform/win32/scoped.h"
#include "platform/win32/system_library.h"
#include "platform/win32/trace.h"
#include "platform/win32/win32_platform.h"

namespace platform {
namespace win32 {
namespace {

// Declared here: the headers' Windows version is older than these.
constexpr DWORD kQueryLimitedInformation = 0x1000;  // PROCESS_QUERY_LIMITED_INFORMATION
constexpr int kTokenElevation = 20;                 // TokenElevation
constexpr int kTokenIntegrityLevel = 25;            // TokenIntegrityLevel
constexpr int kRunningD3dFullScreen = 3;            // QUNS_RUNNING_D3D_FULL_SCREEN

struct Elevation {
    RightsQuery query;
    bool elevated;
};

// The token's integrity level (its mandatory label's last subauthority); 0
// when it has none to read.
unsigned long integrityOf(HANDLE token) {
    struct MandatoryLabel {  // TOKEN_MANDATORY_LABEL
        SID_AND_ATTRIBUTES label;
    };
    alignas(MandatoryLabel) unsigned char buffer[sizeof(MandatoryLabel) + SECURITY_MAX_SID_SIZE] = {};
    DWORD size = 0;
    if (!GetTokenInformation(token, static_cast<TOKEN_INFORMATION_CLASS>(kTokenIntegrityLevel), buffer, sizeof buffer,
                             &size))
        return 0;
    const PSID sid = reinterpret_cast<MandatoryLabel*>(buffer)->label.Sid;
    const UCHAR count = *GetSidSubAuthorityCount(sid);
    return count ? *GetSidSubAuthority(sid, count - 1u) : 0;
}

Elevation elevationOf(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return {GetLastError() == ERROR_ACCESS_DENIED ? RightsQuery::TokenDenied : RightsQuery::Failed, false};
    const ScopedHandle owned(token);
    DWORD elevated = 0, size = 0;
    if (!GetTokenInformation(token, static_cast<TOKEN_INFORMATION_CLASS>(kTokenElevation), &elevated, sizeof elevated,
                             &size))
        return {RightsQuery::Failed, false};
    return {RightsQuery::Read, tokenAboveNormal(elevated != 0, integrityOf(token))};
}

Elevation elevationOf(DWORD processId) {
    const ScopedHandle process(OpenProcess(kQueryLimitedInformation, FALSE, processId));
    if (!process) return {GetLastError() == ERROR_ACCESS_DENIED ? RightsQuery::ProcessDenied : RightsQuery::Failed, false};
    return elevationOf(process.get());
}

// A Direct3D game in exclusive full screen has the screen, as the shell
// sees it; the function is Vista's, looked up where it is.
bool exclusiveFullScreen() {
    using Query = HRESULT(WINAPI*)(int*);
    static const auto query = systemFunction<Query>("shell32.dll", "SHQueryUserNotificationState");
    int state = 0;
    return query && SUCCEEDED(query(&state)) && state == kRunningD3dFullScreen;
}

}  // namespace

bool Win32Platform::runsElevated() {
    static const bool elevated = [] {
        const Elevation self = elevationOf(GetCurrentProcess());
        return self.query == RightsQuery::Read && self.elevated;
    }();
    return elevated;
}

void Win32Platform::followForeground(bool on) { followingForeground_ = on; }

Foreground Win32Platform::foregroundOf(HWND window) {
    Foreground foreground;
    DWORD processId = 0;
    if (window) GetWindowThreadProcessId(window, &processId);
    if (processId == 0 || processId == GetCurrentProcessId()) return foreground;
    foreground.window = reinterpret_cast<WindowHandle>(window);
    const Elevation rights = elevationOf(processId);
    foreground.elevated = keysKeptFromUs(runsElevated(), rights.query, rights.elevated);
    foreground.exclusiveFullScreen = exclusiveFullScreen();
    return foreground;
}

Foreground Win32Platform::foreground() { return foregroundOf(GetForegroundWindow()); }

void Win32Platform::reportForeground(HWND window) {
    if (!followingForeground_ || !events_) return;
    const Foreground foreground = foregroundOf(window);
    if (foreground.window) events_->foregroundChanged(foreground);
}

}  // namespace win32
}  // namespace platform
