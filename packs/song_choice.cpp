#include "packs/song_choice.h"

#include "model/texts.h"
#include "platform/ansi_text.h"

namespace packs {

std::string fileNameOfPath(const std::string& path) { return ansi::afterLastBackslash(path); }

std::string shownFileName(platform::Platform& platform, const std::string& path) {
    return fileNameOfPath(platform.shownPathName(path));
}

void chooseSongFile(platform::Platform& platform, model::SlotTable& slots, int row) {
    if (!platform.showOpenDialog(model::kSongDialog)) return;
    std::string path = platform.dialogFileName(model::kSongDialog);
    // pz.ini is 936 text: a name it cannot hold is kept as its short (8.3)
    // form, plain ASCII, which older versions open too. A volume without
    // short names gives the long name back.
    if (ansi::holdsForeign(path)) {
        path = platform.shortPathName(path);
        if (path.empty() || ansi::holdsForeign(path)) {
            platform.messageBox(texts::kNameNotInCodePage, texts::kInfoCaption);
            return;
        }
    }
    const std::string shown = shownFileName(platform, path);
    slots.setSongPath(row, std::move(path));
    platform.setText(slots.row(row).songBox, shown);
}

}  // namespace packs
