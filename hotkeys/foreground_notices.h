#pragma once
// What the user is told about the window that has the focus while the keys
// are armed: that its process runs elevated while we do not (Windows then
// keeps its keys from our hot keys), or that it is a game in exclusive full
// screen (no overlay shows over it). Each window is told each once; the
// notice stands until a window of another program without such trouble
// takes the focus (our own window, which is not reported, keeps it: the user
// came to act on it).
#include <deque>
#include <utility>

#include "platform/platform.h"

namespace hotkeys {

class ForegroundNotices {
public:
    enum class Notice { None, Elevated, FullScreen };

    // The new foreground; true when it brings a notice not told before.
    bool seen(const platform::Foreground& foreground);
    Notice standing() const { return standing_; }
    void clear() { standing_ = Notice::None; }

private:
    static constexpr std::size_t kRemembered = 64;  // windows come and go; the latest are enough
    std::deque<std::pair<platform::WindowHandle, Notice>> told_;
    Notice standing_ = Notice::None;
};

}  // namespace hotkeys
