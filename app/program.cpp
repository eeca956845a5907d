#include "platform/program_entry.h"

#include "app/main_form.h"
#include "app/main_window.h"
#include "options/logon_start.h"
#include "restart/self_restart.h"

namespace app {
namespace {

class ReleaseSongPaths : public platform::ExitRoutine {
public:
    explicit ReleaseSongPaths(model::SlotTable& slots) : slots_(slots) {}
    void run() override { slots_.releaseSongPaths(); }

private:
    model::SlotTable& slots_;
};

}  // namespace
}  // namespace app

void platform::runProgram(Platform& platform) {
    // An elevated copy started only to register or delete the logon task.
    if (options::runLogonTaskSwitch(platform)) return;
    // The process this one replaces holds the hot keys until it ends.
    restart::awaitReplacedProcess(platform);
    // Asked once, before the window and its keys are there: a program moved
    // since 开机时启动 was chosen. Reading the logon task can take a second
    // (the scheduler starting), which no key may wait for.
    if (platform.commandLineArguments().empty()) options::offerLogonStartHere(platform);
    app::MainWindow window(platform);
    app::ReleaseSongPaths releaseSongPaths(window.slots());
    platform.registerExitRoutine(releaseSongPaths);
    platform.loadWindow(app::mainForm(), window);
    platform.messageLoop();
    platform.runExitRoutines();
}
