// The keyboard, the message queue and the clock.
#include "platform/key_codes.h"
#include "platform/rights_rule.h"
#include "platform/sim/sim_platform.h"

namespace platform {
namespace sim {

void SimSystem::messageLoop() { handlePending(); }

void SimSystem::handlePending() {
    // Once the window is destroyed, the messages still in the queue stay unhandled.
    while (!destroyed_ && !queue_.empty()) {
        const Message message = queue_.front();
        queue_.pop_front();
        ++messagesHandled_;
        handle(message);
    }
}

void SimSystem::handle(const Message& message) {
    switch (message.kind) {
        case Message::Hotkey:
            // Messages that `repeats_` reports as repeats do not reach the hook.
            if (hook_ && !repeats_.isRepeat(message.hotkey)) hook_->hotkeyMessage(message.value);
            break;
        case Message::KeyDown: handleKeyDown(message); break;
        case Message::KeyUp: break;
        case Message::SoundStarted:
            if (events_) events_->soundStarted(static_cast<unsigned long>(message.value));
            break;
        case Message::SoundStopped:
            if (events_) events_->soundStopped();
            break;
    }
}

void SimSystem::handleKeyDown(const Message& message) {
    // Caps lock toggles for every caps lock key-down, whether or not a control gets it.
    if (message.value == kCapsLockKey) capsLock_ = !capsLock_;  // counted as the message is taken
    if (!message.target || !events_) return;
    SimControl* target = find(*message.target);
    if (!target || !target->visible || target->disabled) return;
    // Only a key that `routeKeyDown` lets through is typed into the control.
    if (routeKeyDown(*this, *events_, *message.target, message.value, message.modifiers))
        deliverKey(*message.target, message.value);
}

// An edit box types the character of a letter, digit or space key.
void SimSystem::deliverKey(ControlId target, int virtualKey) {
    SimControl* c = find(target);
    if (!c || target.kind != ControlKind::EditBox) return;
    char typed = 0;
    // Letters are lower case unless caps lock is on: 'A' (65) plus 32 gives 'a'.
    if (virtualKey >= 'A' && virtualKey <= 'Z') typed = static_cast<char>(capsLock_ ? virtualKey : virtualKey + 32);
    if ((virtualKey >= '0' && virtualKey <= '9') || virtualKey == ' ') typed = static_cast<char>(virtualKey);
    const auto limit = static_cast<std::size_t>(c->design.typedTextLimit);
    // A limit of 0 means no limit. Keys beyond the limit are dropped silently.
    if (typed && (limit == 0 || c->text.size() < limit)) c->text += typed;
}

void SimSystem::pressCapsLock() {
    ++capsLockPresses_;
    // The presses are only queued, so caps lock changes when the messages are handled.
    post({Message::KeyDown, kCapsLockKey, focus_, 0});
    post({Message::KeyUp, kCapsLockKey, focus_, 0});
}

void SimSystem::delayWithEvents(int milliseconds) {
    if (milliseconds <= 0) return;
    const unsigned start = clock_;
    for (;;) {
        handlePending();
        // The check comes before each tick, so a delay of 3 from clock 10 returns at 14. Unsigned
        // subtraction keeps this correct across a wrap of the clock.
        if (clock_ - start > static_cast<unsigned>(milliseconds)) return;
        ++clock_;
        notePlayer();
    }
}

void SimSystem::sendKey(int virtualKey, bool down) {
    sentKeys_.emplace_back(virtualKey, down);
    // Every key is logged as sent, and its held state is noted even when it does not arrive.
    if (sentKeyArrives(foregroundAbove_)) arrivedKeys_.emplace_back(virtualKey, down);
    heldKeys_.note(virtualKey, down);
}

void SimPlatform::advanceClock(unsigned milliseconds) {
    clock_ += milliseconds;
    notePlayer();
    handlePending();
    // Timers that ran out meanwhile, the earliest first.
    for (;;) {
        auto due = timers_.end();
        for (auto t = timers_.begin(); t != timers_.end(); ++t)
            if (t->second <= clock_ && (due == timers_.end() || t->second < due->second)) due = t;
        if (due == timers_.end()) break;
        const int timer = due->first;
        timers_.erase(due);
        if (events_) events_->timerElapsed(timer);
        handlePending();
    }
}

void SimPlatform::typeKey(int virtualKey, int modifiers) {
    // Our window has the focus now: a hot key of ours comes to us whatever its modifiers.
    foregroundAbove_ = false;
    foreground_ = {};
    const int flags = (modifiers & kModifierCtrl ? kHotkeyCtrl : 0) | (modifiers & kModifierShift ? kHotkeyShift : 0) |
                      (modifiers & kModifierAlt ? kHotkeyAlt : 0);
    // Any registered combination, even one held by another program, is taken as a hot key here and
    // never reaches the focused control.
    if (hotkeys_.count(combination(flags, virtualKey))) {
        pressHotkey(virtualKey, flags);
        return;
    }
    post({Message::KeyDown, virtualKey, focus_, modifiers});
    post({Message::KeyUp, virtualKey, focus_, modifiers});
    handlePending();
}

void SimPlatform::typeKeyIn(ControlId control, int virtualKey, int modifiers) {
    setFocus(control);
    typeKey(virtualKey, modifiers);
}

void SimPlatform::holdKeyIn(ControlId control, int virtualKey) {
    setFocus(control);
    // Only the key-down is posted, so the key stays down until the test sends a key-up.
    post({Message::KeyDown, virtualKey, focus_, 0});
    handlePending();
}

}  // namespace sim
}  // namespace platform
