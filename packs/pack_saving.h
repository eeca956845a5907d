#pragma once
#include "model/slot_table.h"
#include "platform/platform.h"

namespace packs {

// Saves the rows under the name in the pack name box. The empty name is
// refused with a message; a new name joins the end of the pack list,
// unselected. When the system refuses the write the user is told and the
// name is not listed. The settings file as it was before the save is kept
// as pz.ini.bak.
void savePack(platform::Platform& platform, const model::SlotTable& slots);

// Writes the 26 values of the rows; false when any write was refused.
bool writePack(platform::Platform& platform, const model::SlotTable& slots);

// Key-down notification of the pack name box: Enter saves.
void packNameKeyDown(platform::Platform& platform, const model::SlotTable& slots, int keyCode);

}  // namespace packs
