#pragma once
#include <string>

#include "model/slot_table.h"
#include "platform/platform.h"

namespace packs {

// The file name shown in a song box: the part of the path after its last
// backslash, found character by character in code page 936.
std::string fileNameOfPath(const std::string& path);
// The file name a song box shows for a stored path: the real name of a short one.
std::string shownFileName(platform::Platform& platform, const std::string& path);

// Click of a row's browse button: the shared open-file dialog picks the row's
// song; a confirmed choice becomes its song path and fills its song box. A
// file whose name code page 936 cannot hold is kept by its short (8.3) path,
// and refused with a message only where the volume gives it none.
void chooseSongFile(platform::Platform& platform, model::SlotTable& slots, int row);

}  // namespace packs
