#pragma once
#include <windows.h>

#include <vector>

#include "platform/image.h"
#include "platform/win32/scoped.h"

namespace platform {
namespace win32 {

// One region of the runs, joined a row at a time; empty when the system
// could not make it.
ScopedGdiObject<HRGN> regionOfRuns(const std::vector<Run>& runs);

}  // namespace win32
}  // namespace platform
