/*
 * Fills the pack list from pz.ini's sections and loads the shown pack into the rows. Stepping
 * moves around the list as a ring and reloads. Unicode settings are adopted first, so the sections
 * listed are those of the converted file.
 */
#include "packs/pack_loading.h"

#include "packs/pack_keys.h"
#include "packs/settings_file.h"
#include "packs/settings_keeping.h"
#include "packs/song_choice.h"

namespace packs {

void loadPackList(platform::Platform& platform, model::SlotTable& slots) {
    adoptUnicodeSettings(platform);
    const std::vector<std::string> names = listSections(platform);
    platform.listClear(model::kPackList);
    for (const std::string& name : names) platform.listAdd(model::kPackList, name);
    // With no sections nothing is selected. loadSelectedPack then reads under an empty name, which
    // readSetting answers with empty texts, so every row is emptied.
    if (!names.empty()) platform.listSelectPrefix(model::kPackList, names.front());
    loadSelectedPack(platform, slots);
}

void loadSelectedPack(platform::Platform& platform, model::SlotTable& slots) {
    const std::string name = platform.text(model::kPackList);
    for (int k = 1; k <= model::kRowCount; ++k)
        platform.setText(slots.row(k).keyBox, readSetting(platform, name, keyCodeKey(k)));
    for (int k = 1; k <= model::kRowCount; ++k) {
        std::string path = readSetting(platform, name, songPathKey(k));
        // Taken before path is moved into the table.
        const std::string shown = shownFileName(platform, path);
        slots.setSongPath(k, std::move(path));
        platform.setText(slots.row(k).songBox, shown);
    }
}

bool stepPack(platform::Platform& platform, model::SlotTable& slots, int step) {
    const int count = platform.listCount(model::kPackList);
    if (count <= 0) return false;
    // Section names are unique, so the name the list shows finds its entry.
    const std::string shown = platform.text(model::kPackList);
    int at = -1;
    for (int i = 0; i < count && at < 0; ++i)
        if (platform.listItem(model::kPackList, i) == shown) at = i;
    // A name that matches no entry falls back to the first one. Otherwise the double modulo keeps
    // negative steps in range: with count 5, at 0 and step -1, (-1 % 5 + 5) % 5 gives 4.
    const int next = at < 0 ? 0 : ((at + step) % count + count) % count;
    platform.listSelect(model::kPackList, next);
    loadSelectedPack(platform, slots);
    return true;
}

}  // namespace packs
