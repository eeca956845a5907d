#include "platform/program_entry.h"

#include "app/main_form.h"
#include "app/main_window.h"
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
    // The process this one replaces holds the hot keys until it ends.
    restart::awaitReplacedProcess(platform);
    app::MainWindow window(platform);
    app::ReleaseSongPaths releaseSongPaths(window.slots());
    platform.registerExitRoutine(releaseSongPaths);
    platform.loadWindow(app::mainForm(), window);
    platform.messageLoop();
    platform.runExitRoutines();
}
