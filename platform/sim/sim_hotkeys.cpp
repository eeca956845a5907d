// Global hot keys: a registry of keys in which another program can hold
// some, the hook of the window's procedure and the feedback message.
#include "platform/rights_rule.h"
#include "platform/sim/sim_platform.h"

namespace platform {
namespace sim {
namespace {

// The key codes RegisterHotKey takes as a key (0 and 255 are no keys).
bool validHotkeyCode(int keyCode) { return keyCode > 0 && keyCode < 255; }

}  // namespace

bool SimSystem::registerHotKey(WindowHandle window, int identifier, int modifiers, int keyCode) {
    const int combined = combination(modifiers, keyCode);
    // Only the four low modifier bits and no-repeat are accepted. A combination already held by
    // anyone, including `holdElsewhere`, is refused.
    if ((modifiers & ~(0xF | kHotkeyNoRepeat)) || !validHotkeyCode(keyCode) || hotkeys_.count(combined)) return false;
    for (const auto& entry : hotkeys_)
        if (entry.second.window == window && entry.second.identifier == identifier) return false;
    hotkeys_[combined] = HotkeyOwner{window, identifier, modifiers};
    return true;
}

bool SimSystem::unregisterHotKey(WindowHandle window, int identifier) {
    for (auto it = hotkeys_.begin(); it != hotkeys_.end(); ++it) {
        // Window 0 never matches, so a key held by `holdElsewhere` cannot be unregistered.
        if (it->second.window == window && it->second.identifier == identifier && window != 0) {
            hotkeys_.erase(it);
            return true;
        }
    }
    return false;
}

void SimSystem::hookWindowProcedure(WindowHandle /*window*/, HotkeyHook& hook) {
    hook_ = &hook;
    ++hookCount_;
}

void SimSystem::sendFeedback(ControlId target, int first, int second) {
    // Every call is logged, even for a target with no control, but only an existing control gets
    // the event.
    feedbackLog_.emplace_back(target, first);
    if (events_ && find(target)) events_->feedback(target, first, second);
}

void SimPlatform::holdElsewhere(int keyCode, int modifiers) {
    const int combined = combination(modifiers, keyCode);
    // An existing registration, ours or another's, is left in place.
    if (!hotkeys_.count(combined)) hotkeys_[combined] = HotkeyOwner{0, 0, modifiers};
}

bool SimPlatform::heldByUs(int keyCode, int modifiers) const {
    const auto found = hotkeys_.find(combination(modifiers, keyCode));
    return found != hotkeys_.end() && found->second.window == kMainWindow;
}

std::vector<int> SimPlatform::registeredFlags() const {
    std::vector<int> flags;
    for (const auto& entry : hotkeys_)
        if (entry.second.window == kMainWindow) flags.push_back(entry.second.flags);
    return flags;
}

void SimPlatform::pressHotkey(int keyCode, int modifiers) {
    holdHotkey(keyCode, 0, modifiers);
    releaseHotkey(keyCode);
}

void SimPlatform::holdHotkey(int keyCode, int repeats, int modifiers) {
    const auto found = hotkeys_.find(combination(modifiers, keyCode));
    if (found == hotkeys_.end() || found->second.window != kMainWindow) return;
    // When the focused window's keys are kept from us, a key without Ctrl or Alt never arrives.
    if (!hotkeyReachesUs(foregroundAbove_, modifiers)) return;  // the window in front gets it
    if (found->second.flags & kHotkeyNoRepeat) repeats = 0;
    // One message is posted per repeat plus the first press, so 2 repeats post 3 messages, or just
    // 1 for a no-repeat key.
    for (int i = 0; i <= repeats; ++i) post({Message::Hotkey, found->second.identifier, std::nullopt, 0, keyCode});
    handlePending();
}

void SimPlatform::releaseHotkey(int keyCode) {
    if (repeats_.held() == keyCode) repeats_.released();
}

}  // namespace sim
}  // namespace platform
