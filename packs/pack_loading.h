#pragma once
#include "model/slot_table.h"
#include "platform/platform.h"

namespace packs {

// Fills the pack list with the settings file's sections (emptied first, so a
// pack is never listed twice), selects the first and loads it.
void loadPackList(platform::Platform& platform, model::SlotTable& slots);

// Loads the pack the list shows into the thirteen rows: key codes, song
// paths and song boxes. Missing values empty their row.
void loadSelectedPack(platform::Platform& platform, model::SlotTable& slots);

// Selects the pack `step` entries after (before, when negative) the one the
// list shows, in a ring, and loads it. False when the list is empty.
bool stepPack(platform::Platform& platform, model::SlotTable& slots, int step);

}  // namespace packs
