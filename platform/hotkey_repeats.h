#pragma once
// A key held down sends its hot-key message again and again (the keyboard's
// repeat); only its first press counts. Both backends pass each hot-key
// message through here and tell when the key held is let up.
namespace platform {

class HotkeyRepeats {
public:
    // Whether the message for `key` is a repeat of the key still held.
    bool isRepeat(int key) {
        if (key == held_) return true;
        held_ = key;
        return false;
    }
    void released() { held_ = 0; }
    int held() const { return held_; }

private:
    int held_ = 0;
};

}  // namespace platform
