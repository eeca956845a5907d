/*
 * Fills each of the kRowCount rows with its controls, with no song and no registration.
 * releaseSongPaths frees the storage of every path.
 */
#include "model/slot_table.h"

namespace model {

SlotTable::SlotTable() {
    for (int k = 1; k <= kRowCount; ++k)
        rows_[k - 1] = HotkeySlot{rowLabelOf(k), keyBoxOf(k), songBoxOf(k), browseButtonOf(k), songLabelOf(k), {}, 0};
}

void SlotTable::releaseSongPaths() {
    for (auto& slot : rows_) std::string().swap(slot.songPath);
}

}  // namespace model
