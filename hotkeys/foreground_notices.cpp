/*
 * Picks the notice a foreground brings and remembers which window and notice pairs were told, so
 * seen reports each pair once while standing() keeps the latest.
 */
#include "hotkeys/foreground_notices.h"

#include <algorithm>

#include "platform/rights_rule.h"

namespace hotkeys {

ForegroundNotices::Notice ForegroundNotices::noticeFor(const platform::Foreground& foreground, int hotkeyModifiers,
                                                       int pushToTalk) {
    if (foreground.elevated) {
        const bool keys = !platform::hotkeyReachesUs(true, hotkeyModifiers);
        const bool talk = pushToTalk != 0 && !platform::sentKeyArrives(true);
        if (keys && talk) return Notice::KeysAndPushToTalkKept;
        if (keys) return Notice::KeysKept;
        if (talk) return Notice::PushToTalkKept;
    }
    return foreground.exclusiveFullScreen ? Notice::FullScreen : Notice::None;
}

bool ForegroundNotices::seen(const platform::Foreground& foreground, int hotkeyModifiers, int pushToTalk) {
    const Notice notice = noticeFor(foreground, hotkeyModifiers, pushToTalk);
    // A trouble-free foreground clears the standing notice but not the told list, so a window that
    // comes back with the same notice is not told again.
    if (notice == Notice::None) {
        standing_ = Notice::None;
        return false;
    }
    const std::pair<platform::WindowHandle, Notice> entry{foreground.window, notice};
    if (std::find(told_.begin(), told_.end(), entry) != told_.end()) return false;
    told_.push_back(entry);
    // Only the latest 64 pairs are kept; older ones can be told again.
    if (told_.size() > kRemembered) told_.pop_front();
    standing_ = notice;
    return true;
}

}  // namespace hotkeys
