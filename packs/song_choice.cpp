#include "packs/song_choice.h"

#include "model/texts.h"
#include "platform/ansi_text.h"

namespace packs {

std::string fileNameOfPath(const std::string& path) { return ansi::afterLastBackslash(path); }

void chooseSongFile(platform::Platform& platform, model::SlotTable& slots, int row) {
    if (!platform.showOpenDialog(model::kSongDialog)) return;
    std::string path = platform.dialogFileName(model::kSongDialog);
    // A name the code page cannot hold comes back with '?' in its place, a
    // character no file name has: such a path would never play.
    if (ansi::find(path, "?") != std::string::npos) {
        platform.messageBox(texts::kNameNotInCodePage, texts::kInfoCaption);
        return;
    }
    const std::string shown = fileNameOfPath(path);
    slots.setSongPath(row, std::move(path));
    platform.setText(slots.row(row).songBox, shown);
}

}  // namespace packs
