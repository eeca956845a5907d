#include "hotkeys/foreground_notices.h"

#include <algorithm>

namespace hotkeys {

bool ForegroundNotices::seen(const platform::Foreground& foreground) {
    const Notice notice = foreground.elevated              ? Notice::Elevated
                          : foreground.exclusiveFullScreen ? Notice::FullScreen
                                                           : Notice::None;
    if (notice == Notice::None) {
        standing_ = Notice::None;
        return false;
    }
    const std::pair<platform::WindowHandle, Notice> entry{foreground.window, notice};
    if (std::find(told_.begin(), told_.end(), entry) != told_.end()) return false;
    told_.push_back(entry);
    if (told_.size() > kRemembered) told_.pop_front();
    standing_ = notice;
    return true;
}

}  // namespace hotkeys
