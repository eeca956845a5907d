#pragma once
// The colours the program writes text in, as the screen takes them.
#include <windows.h>

#include "platform/form.h"

namespace platform {
namespace win32 {

// Red, green or yellow; nothing for any other (the control's own stays).
inline bool inkOf(Colour colour, COLORREF& ink) {
    switch (colour) {
        case Colour::Red: ink = RGB(255, 0, 0); return true;
        case Colour::Green: ink = RGB(0, 255, 0); return true;
        case Colour::Yellow: ink = RGB(255, 255, 0); return true;
        default: return false;
    }
}

}  // namespace win32
}  // namespace platform
