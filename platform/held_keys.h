#pragma once
// Keys the program holds down with synthetic presses. Both backends let every
// one of them up before the process ends, however it ends, so that no key is
// left down in the program that has the focus.
#include <algorithm>
#include <vector>

namespace platform {

class HeldKeys {
public:
    void note(int key, bool down) {
        const auto at = std::find(keys_.begin(), keys_.end(), key);
        if (down && at == keys_.end()) keys_.push_back(key);
        if (!down && at != keys_.end()) keys_.erase(at);
    }
    // Lets each key up through `send(key)`, last pressed first.
    template <typename Send>
    void releaseAll(Send send) {
        while (!keys_.empty()) {
            const int key = keys_.back();
            keys_.pop_back();
            send(key);
        }
    }

private:
    std::vector<int> keys_;
};

}  // namespace platform
