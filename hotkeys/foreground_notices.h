#pragma once
// What the user is told about the window that has the focus while the keys
// are armed: what of ours cannot reach it because its process runs elevated
// while we do not (Windows then keeps plain hot keys from us and drops our
// synthetic keys, the push-to-talk key among them), or that it is a game in
// exclusive full screen (no overlay shows over it). Each window is told each
// once; the notice stands until a window of another program without such
// trouble takes the focus (our own window, which is not reported, keeps it:
// the user came to act on it).
#include <deque>
#include <utility>

#include "platform/platform.h"

namespace hotkeys {

class ForegroundNotices {
public:
    enum class Notice { None, KeysKept, PushToTalkKept, KeysAndPushToTalkKept, FullScreen };

    // The notice a foreground brings with the keys as they are set: row keys
    // with `hotkeyModifiers` (RegisterHotKey's flags), the push-to-talk key
    // (0: none). With Ctrl or Alt and no push-to-talk key nothing of ours is
    // kept from an elevated game.
    static Notice noticeFor(const platform::Foreground& foreground, int hotkeyModifiers, int pushToTalk);

    // The new foreground, or the same one looked at again; true when it
    // brings a notice not told before.
    bool seen(const platform::Foreground& foreground, int hotkeyModifiers, int pushToTalk);
    Notice standing() const { return standing_; }
    void clear() { standing_ = Notice::None; }

private:
    static constexpr std::size_t kRemembered = 64;  // windows come and go; the latest are enough
    std::deque<std::pair<platform::WindowHandle, Notice>> told_;
    Notice standing_ = Notice::None;
};

}  // namespace hotkeys
