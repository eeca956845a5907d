#pragma once
#include <windows.h>

#include <vector>

#include "platform/image.h"

namespace platform {
namespace win32 {

// One region of the runs, joined a few thousand rectangles at a time; null
// when the system could not make it.
HRGN regionOfRuns(const std::vector<Run>& runs);

}  // namespace win32
}  // namespace platform
