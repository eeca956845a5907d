#include "hotkeys/pack_hotkeys.h"

#include "model/controls.h"
#include "model/key_names.h"
#include "model/texts.h"

namespace hotkeys {

void PackHotkeys::hold(platform::Platform& platform, HotkeyFacility& facility, const model::Settings& settings) {
    release(platform, facility);
    const auto take = [&](int key) {
        if (key == 0) return 0;
        const int identifier = facility.registerHotkey(platform.mainWindow(), model::kHotkeyTarget,
                                                       settings.hotkeyModifiers, key);
        if (identifier == 0)
            trouble_ += (trouble_.empty() ? std::string() : texts::kListSeparator) +
                        model::hotkeyName(settings.hotkeyModifiers, key);
        return identifier;
    };
    previous_ = take(settings.previousPack);
    next_ = take(settings.nextPack);
}

void PackHotkeys::release(platform::Platform& platform, HotkeyFacility& facility) {
    for (int identifier : {previous_, next_})
        if (identifier) facility.unregisterHotkey(platform.mainWindow(), identifier);
    previous_ = next_ = 0;
    trouble_.clear();
}

int PackHotkeys::stepOf(int identifier) const {
    if (identifier == 0) return 0;
    if (identifier == previous_) return -1;
    return identifier == next_ ? 1 : 0;
}

}  // namespace hotkeys
