#pragma once
// 开机时启动: what starts the program when the user logs on, as the system
// holds it (never as a setting file says):
//     关             nothing
//     开             the current user's Run value, the program's quoted path
//     以管理员身份   a Task Scheduler task at the user's logon with the
//                    highest rights: one UAC prompt when it is chosen, none
//                    at each logon
// Registering or deleting the task needs administrator rights: a program
// that runs without them has an elevated copy of itself do it (the switch
// below) and reads the task back afterwards.
#include <string>

#include "platform/platform.h"

namespace options {

enum class LogonStart { Off, Run, Task };

// What starts the program at logon now; the task stands before a Run value.
LogonStart logonStartNow(platform::Platform& platform);

// Makes `wanted` so, removing what the other choices made. Declined: the
// user said no to the prompt for rights; Failed: the system refused. Either
// way what was there stays.
enum class LogonChange { Done, Declined, Failed };
LogonChange changeLogonStart(platform::Platform& platform, LogonStart wanted);

// The elevated copy's job: when the command line holds the switch, registers
// or deletes the task and returns true; the process then ends, windowless.
bool runLogonTaskSwitch(platform::Platform& platform);

// At start: a Run value or task that starts the program from another path
// (the program was moved) is told once, with the offer to start this one.
void offerLogonStartHere(platform::Platform& platform);

}  // namespace options
