#pragma once
// The form's places and sizes are for 96 DPI. The window takes each of them
// scaled to its own DPI, which changes when it moves to a monitor of another
// one: at 120 to 200 % the form is as large as the system's text and frames,
// and at 96 DPI every pixel stays where it is.

namespace platform {

constexpr int kFormDpi = 96;

// A DPI the window can take: 96 (100 %) to 480 (500 %); anything else is
// a misreading, and the form's own is taken instead.
constexpr int usableDpi(int dpi) { return dpi >= kFormDpi && dpi <= 5 * kFormDpi ? dpi : kFormDpi; }

// `value` at `dpi`, rounded half away from zero, as the system's MulDiv.
constexpr int scaledToDpi(int value, int dpi) {
    const long long product = static_cast<long long>(value) * dpi;
    return static_cast<int>(product >= 0 ? (product + kFormDpi / 2) / kFormDpi
                                         : -((-product + kFormDpi / 2) / kFormDpi));
}

}  // namespace platform
