#include "packs/pack_saving.h"

#include "model/texts.h"
#include "packs/pack_keys.h"
#include "packs/settings_file.h"
#include "packs/settings_keeping.h"
#include "platform/ansi_text.h"
#include "platform/key_codes.h"

namespace packs {
namespace {

// Whether the list holds the pack the name saves into. The profile functions
// match section names without regard to letter case or the blanks around
// them, so ROCK and " Rock " save into Rock.
bool listed(platform::Platform& platform, const std::string& name) {
    const std::string section = ansi::trimBlanks(name);
    const int count = platform.listCount(model::kPackList);
    for (int i = 0; i < count; ++i)
        if (ansi::equalIgnoringCase(ansi::trimBlanks(platform.listItem(model::kPackList, i)), section)) return true;
    return false;
}

}  // namespace

bool writePack(platform::Platform& platform, const model::SlotTable& slots) {
    const std::string section = platform.text(model::kPackNameBox);
    bool written = true;
    for (int k = 1; k <= model::kRowCount; ++k)
        written &= writeSetting(platform, section, keyCodeKey(k), platform.text(slots.row(k).keyBox));
    for (int k = 1; k <= model::kRowCount; ++k)
        written &= writeSetting(platform, section, songPathKey(k), slots.row(k).songPath);
    return written;
}

void savePack(platform::Platform& platform, const model::SlotTable& slots, SettingsKeeper& keeper) {
    const std::string name = platform.text(model::kPackNameBox);
    // A name of blanks only would write its values under no section at all.
    if (ansi::trimBlanks(name).empty()) {
        platform.messageBox(texts::kNameMustNotBeEmpty, texts::kInfoCaption);
        return;
    }
    if (ansi::holdsForeign(name)) {  // never stored as question marks
        platform.messageBox(texts::kPackNameNotInCodePage, texts::kInfoCaption);
        return;
    }
    const bool alreadyListed = listed(platform, name);
    // Bytes a save would rewrite are never rewritten without a copy kept first.
    if (!keeper.keepUnreadable(platform)) {
        platform.messageBox(texts::kUnreadableNotKept, texts::kInfoCaption);
        return;
    }
    const bool backedUp = keeper.backUp(platform);
    const bool written = writePack(platform, slots);
    keeper.saved(platform);
    if (!written) {
        platform.messageBox(texts::kPackNotSaved, texts::kInfoCaption);
        return;
    }
    if (!backedUp) platform.messageBox(texts::kNoBackup, texts::kInfoCaption);
    if (!alreadyListed) platform.listAdd(model::kPackList, name);
}

void packNameKeyDown(platform::Platform& platform, const model::SlotTable& slots, SettingsKeeper& keeper,
                     int keyCode) {
    if (keyCode != platform::kEnterKey) return;
    platform.setFocus(model::kSaveButton);
    savePack(platform, slots, keeper);
}

}  // namespace packs
