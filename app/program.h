#pragma once
#include "platform/platform.h"

namespace app {

// The life of the process on an initialised platform: the exit routine, the
// main window, the message loop, then the exit routines.
void runProgram(platform::Platform& platform);

}  // namespace app
