#pragma once
// The two keys that switch packs while the keys are armed: held with the
// rows' keys (after them, so a row keeps a key both want) and let go with them.
#include <vector>

#include "hotkeys/hotkey_facility.h"
#include "model/settings.h"

namespace hotkeys {

class PackHotkeys {
public:
    // Holds the settings' keys, with the settings' modifiers, in place of those held; 0 holds nothing.
    void hold(platform::Platform& platform, HotkeyFacility& facility, const model::Settings& settings);
    void release(platform::Platform& platform, HotkeyFacility& facility);
    // -1 for the previous pack's identifier, +1 for the next's, else 0.
    int stepOf(int identifier) const;
    // The keys that could not be held, as steps (-1 the previous pack's, +1 the next's); empty when none.
    const std::vector<int>& unheld() const { return unheld_; }

private:
    int previous_ = 0, next_ = 0;  // identifiers; 0: none held
    std::vector<int> unheld_;
};

}  // namespace hotkeys
