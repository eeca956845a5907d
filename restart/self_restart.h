#pragma once
#include <optional>
#include <string>

#include "platform/platform.h"

namespace restart {

// The restart batch for an executable's short name and a pause in seconds.
std::string restartBatch(const std::string& shortName, int delaySeconds);

// The short form of a name, or the name itself when the system has none.
std::string shortPathOf(platform::Platform& platform, const std::string& name);

// Ends a process (this one when none is named) with exit code 0.
bool endProcess(platform::Platform& platform, std::optional<unsigned> processId = std::nullopt);

// Writes Restart.bat into the run directory, starts it hidden and ends this
// process; the batch pauses, starts the program again and deletes itself.
// Without the executable in the run directory nothing happens at all.
void restartProgram(platform::Platform& platform, std::optional<int> delaySeconds = std::nullopt);

// Click of the hidden restore button, reached only through the Esc hot key.
void restoreButtonClicked(platform::Platform& platform);

}  // namespace restart
