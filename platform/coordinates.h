#pragma once
#include <algorithm>

namespace platform {

// Places of the window and its controls stay within ±32627: the system's
// window messages carry a position as a signed 16-bit value, and the form
// keeps a margin inside that range so that a place never wraps round.
constexpr int kCoordinateLimit = 32627;

constexpr int clampCoordinate(int value) { return std::clamp(value, -kCoordinateLimit, kCoordinateLimit); }

}  // namespace platform
