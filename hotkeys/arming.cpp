/*
 * Arms and disarms the thirteen rows' hot keys, with the start button's caption as the only record
 * of the state. Arming registers every row afresh from its key box's text and stores the
 * identifiers in the slot table, 0 meaning none; disarming releases them. After an arming,
 * markUnregisteredRows reads those identifiers back to show the failed rows, and rearm repeats
 * arming only while armed.
 */
#include "hotkeys/arming.h"

#include <vector>

#include "model/key_code_text.h"
#include "model/key_names.h"
#include "model/texts.h"
#include "platform/key_codes.h"

namespace hotkeys {
namespace {

void releaseRows(platform::Platform& platform, HotkeyFacility& facility, const model::SlotTable& slots) {
    for (int k = 1; k <= model::kRowCount; ++k) facility.unregisterHotkey(platform.mainWindow(), slots.row(k).hotkeyId);
}

void setKeyBoxesDisabled(platform::Platform& platform, const model::SlotTable& slots, bool disabled) {
    for (int k = 1; k <= model::kRowCount; ++k) platform.setDisabled(slots.row(k).keyBox, disabled);
}

void arm(platform::Platform& platform, HotkeyFacility& facility, model::SlotTable& slots, int reservedKey,
         int modifiers) {
    // Releasing first keeps a re-arm from leaving the previous keys registered before each row's
    // identifier is overwritten.
    releaseRows(platform, facility, slots);
    for (int k = 1; k <= model::kRowCount; ++k) {
        const int key = model::keyCodeOfText(platform.text(slots.row(k).keyBox));
        // A row on the reserved key stores 0 without an attempt; the key > 0 test keeps a
        // reservedKey of 0 (none) from matching boxes that hold no number.
        slots.row(k).hotkeyId =
            key > 0 && key == reservedKey
                ? 0
                : facility.registerHotkey(platform.mainWindow(), model::kHotkeyTarget, modifiers, key);
    }
    setKeyBoxesDisabled(platform, slots, true);
    // This caption is what armed() and toggleHotkeys read as the armed state.
    platform.setText(model::kStartButton, texts::kChangeHotkeys);
}

void disarm(platform::Platform& platform, HotkeyFacility& facility, const model::SlotTable& slots) {
    setKeyBoxesDisabled(platform, slots, false);
    platform.setText(model::kStartButton, texts::kStart);
    releaseRows(platform, facility, slots);
}

// The rows whose key the last arming could not register.
std::vector<int> unregisteredRows(platform::Platform& platform, const model::SlotTable& slots) {
    std::vector<int> rows;
    // Nothing is reported while released, since disarming leaves the identifiers of an earlier
    // arming in the table.
    if (!armed(platform)) return rows;
    for (int k = 1; k <= model::kRowCount; ++k)
        if (slots.row(k).hotkeyId == 0 && model::keyCodeOfText(platform.text(slots.row(k).keyBox)) > 0) rows.push_back(k);
    return rows;
}

}  // namespace

void toggleHotkeys(platform::Platform& platform, HotkeyFacility& facility, model::SlotTable& slots,
                   int reservedKey, int modifiers) {
    if (platform.text(model::kStartButton) == texts::kStart)
        arm(platform, facility, slots, reservedKey, modifiers);
    else
        disarm(platform, facility, slots);
}

std::vector<int> rowKeys(platform::Platform& platform, const model::SlotTable& slots) {
    std::vector<int> keys;
    for (int k = 1; k <= model::kRowCount; ++k) keys.push_back(model::keyCodeOfText(platform.text(slots.row(k).keyBox)));
    return keys;
}

bool armed(platform::Platform& platform) { return platform.text(model::kStartButton) == texts::kChangeHotkeys; }

void rearm(platform::Platform& platform, HotkeyFacility& facility, model::SlotTable& slots, int reservedKey,
           int modifiers) {
    if (armed(platform)) arm(platform, facility, slots, reservedKey, modifiers);
}

std::string markUnregisteredRows(platform::Platform& platform, const model::SlotTable& slots, int reservedKey,
                                 int modifiers) {
    const std::vector<int> rows = unregisteredRows(platform, slots);
    // Every label is reset to the default colour first, so rows that now register lose an earlier
    // red.
    for (int k = 1; k <= model::kRowCount; ++k) platform.setTextColour(slots.row(k).rowLabel, platform::Colour::Default);
    if (rows.empty()) return {};
    std::string reason = texts::kKeysNotArmed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        platform.setTextColour(slots.row(rows[i]).rowLabel, platform::Colour::Red);
        // Example: rows 3 and 7 failing give kKeysNotArmed, row 3's key name, kListSeparator, then
        // row 7's key name.
        if (i > 0) reason += texts::kListSeparator;
        const int key = model::keyCodeOfText(platform.text(slots.row(rows[i]).keyBox));
        reason += model::hotkeyName(modifiers, key);
        if (key == reservedKey) reason += texts::kIsPushToTalk;
    }
    return reason;
}

bool startButtonKeyDown(platform::Platform& platform, HotkeyFacility& facility, model::SlotTable& slots,
                        int keyCode, int reservedKey, int modifiers) {
    // Any other key is left to the caller.
    if (keyCode != platform::kEnterKey) return false;
    toggleHotkeys(platform, facility, slots, reservedKey, modifiers);
    platform.setFocus(model::kStartButton);
    return true;
}

}  // namespace hotkeys
