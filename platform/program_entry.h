#pragma once
// The program that runs on the platform. It stands above the platform and
// defines this routine (app/program.cpp); each backend's process entry makes
// its platform, initialised, and hands it over here.
namespace platform {

class Platform;

// The life of the process: the exit routine, the main window, the message
// loop, then the exit routines.
void runProgram(Platform& platform);

}  // namespace platform
