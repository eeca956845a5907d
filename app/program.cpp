#include "app/program.h"

#include "app/main_form.h"
#include "app/main_window.h"

namespace app {
namespace {

class ReleaseSongPaths : public platform::ExitRoutine {
public:
    explicit ReleaseSongPaths(SlotTable& slots) : slots_(slots) {}
    void run() override { slots_.releaseSongPaths(); }

private:
    SlotTable& slots_;
};

}  // namespace

void runProgram(platform::Platform& platform) {
    MainWindow window(platform);
    ReleaseSongPaths releaseSongPaths(window.slots());
    platform.registerExitRoutine(releaseSongPaths);
    platform.loadWindow(mainForm(), window);
    platform.messageLoop();
    platform.runExitRoutines();
}

}  // namespace app
