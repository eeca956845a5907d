#pragma once
#include "model/slot_table.h"
#include "packs/settings_keeping.h"
#include "platform/platform.h"

namespace packs {

// Saves the rows under the name in the pack name box. A name that is empty
// once its blanks are trimmed is refused with a message; a name the list
// holds already, letter case and blanks aside, replaces that pack; a new name
// joins the end of the pack list, unselected. When the system refuses the
// write the user is told and the name is not listed. The settings file is
// kept before the save (settings_keeping.h).
void savePack(platform::Platform& platform, const model::SlotTable& slots, SettingsKeeper& keeper);

// Writes the 26 values of the rows; false when any write was refused.
bool writePack(platform::Platform& platform, const model::SlotTable& slots);

// Key-down notification of the pack name box: Enter saves.
void packNameKeyDown(platform::Platform& platform, const model::SlotTable& slots, SettingsKeeper& keeper,
                     int keyCode);

}  // namespace packs
