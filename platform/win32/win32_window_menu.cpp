// The window's menu (the title bar's icon, Alt+Space): the system's own
// items, then a separator and the program's, made afresh each time it opens.
#include "platform/win32/text_936.h"
#include "platform/win32/trace.h"
#include "platform/win32/win32_platform.h"

namespace platform {
namespace win32 {
namespace {

// Identifiers of the system menu keep their lowest four bits for the system
// and stay below its own commands (0xF000 and up).
constexpr UINT kCommandShift = 4;
constexpr UINT kSystemCommands = 0xF000;

void append(HMENU menu, const MenuItem& item) {
    if (item.text.empty()) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    } else if (!item.items.empty() || item.command == 0) {
        HMENU submenu = CreatePopupMenu();
        for (const MenuItem& inner : item.items) append(submenu, inner);
        traced(AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu), toWide(item.text).c_str()) !=
                   FALSE,
               "AppendMenuW", item.text);
    } else {
        const UINT flags = MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED);
        traced(AppendMenuW(menu, flags, static_cast<UINT_PTR>(item.command) << kCommandShift,
                           toWide(item.text).c_str()) != FALSE,
               "AppendMenuW", item.text);
    }
}

}  // namespace

void Win32Platform::buildWindowMenu(HMENU menu) {
    if (!events_) return;
    if (systemMenuItems_ < 0) systemMenuItems_ = GetMenuItemCount(menu);
    // The items added the last time go, and their submenus with them.
    while (GetMenuItemCount(menu) > systemMenuItems_) DeleteMenu(menu, static_cast<UINT>(systemMenuItems_), MF_BYPOSITION);
    const std::vector<MenuItem> items = events_->windowMenu();
    if (items.empty()) return;
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    for (const MenuItem& item : items) append(menu, item);
}

bool Win32Platform::windowMenuChosen(WPARAM command) {
    const UINT id = static_cast<UINT>(command) & 0xFFF0;
    if (id == 0 || id >= kSystemCommands || !events_) return false;
    events_->menuChosen(static_cast<int>(id >> kCommandShift));
    return true;
}

}  // namespace win32
}  // namespace platform
