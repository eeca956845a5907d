#pragma once
#include <optional>
#include <string>

#include "platform/platform.h"

namespace restart {

// The restart batch for an executable's short name and a pause in seconds.
// A % in the name is doubled, so that the command interpreter, which expands
// %...% in a batch's lines, leaves the name as it is.
std::string restartBatch(const std::string& shortName, int delaySeconds);

// The short form of a name, or the name itself when the system has none.
std::string shortPathOf(platform::Platform& platform, const std::string& name);

// Ends a process (this one when none is named) with exit code 0.
bool endProcess(platform::Platform& platform, std::optional<unsigned> processId = std::nullopt);

// What became of a restart: the process ended (on the stand-in it goes on),
// or it stays as it was because the executable is not in the run directory,
// Restart.bat could not be written, or it could not be started.
// An elevated restart can also be declined by the user at the system's
// prompt, or fail to start the program.
enum class Restart { Ended, NoExecutable, NotWritten, NotStarted, Declined, ElevatedNotStarted };

// Writes Restart.bat into the run directory, starts it hidden through the
// command interpreter (the batch named relatively, in the run directory, so
// that no folder name reaches a command line) and ends this process; the
// batch pauses, starts the program again and deletes itself. Only when the
// batch was written and started does the process end.
Restart restartProgram(platform::Platform& platform, std::optional<int> delaySeconds = std::nullopt);

// The restart with administrator rights: the system asks the user first
// (UAC), then starts the program itself, by its full path, told to wait for
// this process's end; this process ends once it runs. Nothing depends on a
// working directory, which Windows does not give an elevated program (it
// starts in the system folder). A declined prompt leaves everything as it was.
Restart restartElevated(platform::Platform& platform);

// At start: when the command line names a process this one replaces (the
// elevated restart), waits for its end, for a while at most, before anything
// takes the hot keys it still holds.
void awaitReplacedProcess(platform::Platform& platform);

// Click of the hidden restore button, reached only through the Esc hot key.
Restart restoreButtonClicked(platform::Platform& platform);

}  // namespace restart
