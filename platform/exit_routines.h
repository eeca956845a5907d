#pragma once
// The exit routine list: each routine once, run in the order of registration.
#include <algorithm>
#include <vector>

#include "platform/platform.h"

namespace platform {

class ExitRoutines {
public:
    void add(ExitRoutine& routine) {
        if (std::find(routines_.begin(), routines_.end(), &routine) == routines_.end()) routines_.push_back(&routine);
    }
    void runAll() {
        for (ExitRoutine* routine : routines_) routine->run();
    }

private:
    std::vector<ExitRoutine*> routines_;
};

}  // namespace platform
