/*
 * Starts the program on Windows: runs it on a Win32 platform built from the instance handle, then
 * always exits with 0.
 */
#include <windows.h>

#include "platform/program_entry.h"
#include "platform/win32/win32_platform.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    platform::win32::Win32Platform platform(instance);
    platform::runProgram(platform);
    return 0;
}
