/*
 * Holds the previous- and next-pack keys through the shared facility, remembers their identifiers
 * to map incoming messages back to a step, and lists the keys that failed.
 */
#include "hotkeys/pack_hotkeys.h"

#include "model/controls.h"

namespace hotkeys {

void PackHotkeys::hold(platform::Platform& platform, HotkeyFacility& facility, const model::Settings& settings) {
    // Releasing first also empties the unheld list, so it reports only this hold.
    release(platform, facility);
    const auto take = [&](int key, int step) {
        if (key == 0) return 0;
        const int identifier = facility.registerHotkey(platform.mainWindow(), model::kHotkeyTarget,
                                                       settings.hotkeyModifiers, key);
        if (identifier == 0) unheld_.push_back(step);
        return identifier;
    };
    previous_ = take(settings.previousPack, -1);
    next_ = take(settings.nextPack, 1);
}

void PackHotkeys::release(platform::Platform& platform, HotkeyFacility& facility) {
    for (int identifier : {previous_, next_})
        if (identifier) facility.unregisterHotkey(platform.mainWindow(), identifier);
    previous_ = next_ = 0;
    unheld_.clear();
}

int PackHotkeys::stepOf(int identifier) const {
    // 0 is checked first so that a failed or unset key, stored as 0, never matches.
    if (identifier == 0) return 0;
    if (identifier == previous_) return -1;
    return identifier == next_ ? 1 : 0;
}

}  // namespace hotkeys
