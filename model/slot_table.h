#pragma once
// The in-memory side of the thirteen rows: which controls belong to each row,
// its song path and the identifier of its latest hot-key registration.
#include <array>
#include <string>

#include "model/controls.h"

namespace model {

struct HotkeySlot {
    platform::ControlId rowLabel, keyBox, songBox, browseButton, songLabel;
    std::string songPath;  // full path of the row's MP3 file; empty: no song
    int hotkeyId = 0;      // latest registration; 0 when none or failed
};

class SlotTable {
public:
    SlotTable();
    HotkeySlot& row(int k) { return rows_.at(k - 1); }
    const HotkeySlot& row(int k) const { return rows_.at(k - 1); }
    // Storing a path replaces (and so releases) the old one.
    void setSongPath(int k, std::string path) { row(k).songPath = std::move(path); }
    void releaseSongPaths();

    int escHotkeyId = 0;

private:
    std::array<HotkeySlot, kRowCount> rows_;
};

}  // namespace model
