#include "packs/pack_saving.h"

#include "model/texts.h"
#include "packs/pack_keys.h"
#include "packs/settings_file.h"
#include "platform/key_codes.h"

namespace packs {
namespace {

constexpr char kBackupSuffix[] = ".bak";

bool listed(platform::Platform& platform, const std::string& name) {
    const int count = platform.listCount(model::kPackList);
    for (int i = 0; i < count; ++i)
        if (platform.listItem(model::kPackList, i) == name) return true;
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

void savePack(platform::Platform& platform, const model::SlotTable& slots) {
    const std::string name = platform.text(model::kPackNameBox);
    if (name.empty()) {
        platform.messageBox(texts::kNameMustNotBeEmpty, texts::kInfoCaption);
        return;
    }
    const bool alreadyListed = listed(platform, name);
    // The system's profile functions rewrite the whole file and drop what they
    // cannot read (everything after a zero byte, say): the file as it was
    // before the save stays beside it.
    const std::string settings = settingsPath(platform);
    platform.copyFile(settings, settings + kBackupSuffix);
    if (!writePack(platform, slots)) {
        platform.messageBox(texts::kPackNotSaved, texts::kInfoCaption);
        return;
    }
    if (!alreadyListed) platform.listAdd(model::kPackList, name);
}

void packNameKeyDown(platform::Platform& platform, const model::SlotTable& slots, int keyCode) {
    if (keyCode != platform::kEnterKey) return;
    platform.setFocus(model::kSaveButton);
    savePack(platform, slots);
}

}  // namespace packs
