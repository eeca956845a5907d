#include "overlay/game_overlay.h"

#include "model/key_code_text.h"
#include "model/key_names.h"
#include "model/texts.h"

namespace overlay {
namespace {

constexpr int kOverlayLeft = -120;
constexpr int kOverlayTop = 20;
constexpr int kSongLineHeight = 20;
constexpr int kSettleMilliseconds = 10;

// Everything but the songs, in the order the overlay hides it.
void showEverythingButTheSongs(platform::Platform& platform, const model::SlotTable& slots, bool visible) {
    for (int k = 1; k <= model::kRowCount; ++k) platform.setVisible(slots.row(k).rowLabel, visible);
    platform.setVisible(model::kPackNameLabel, visible);
    platform.setVisible(model::kCreditLabel, visible);
    for (int k = 1; k <= model::kRowCount; ++k) platform.setVisible(model::keyBoxOf(k), visible);
    for (int n = 14; n <= 26; ++n) platform.setVisible(platform::editBox(n), visible);
    platform.setVisible(model::kPackNameBox, visible);
    for (int k = 1; k <= model::kRowCount; ++k) platform.setVisible(slots.row(k).browseButton, visible);
    platform.setVisible(model::kStartButton, visible);
    platform.setVisible(model::kSaveButton, visible);
    platform.setVisible(model::kLoadButton, visible);
    platform.setVisible(model::kPackList, visible);
}

// What row k's line shows: its song box's text, after its key's name when asked.
std::string lineOf(platform::Platform& platform, const model::SlotTable& slots, int k, bool showKeys) {
    const std::string song = platform.text(slots.row(k).songBox);
    const int key = model::keyCodeOfText(platform.text(slots.row(k).keyBox));
    if (!showKeys || song.empty() || key <= 0) return song;
    return model::keyName(key) + " " + song;
}

}  // namespace

void shapeFromCapture(platform::Platform& platform) {
    const platform::Image picture = platform.captureWindow();
    platform.setWindowShape(picture, kOverlayColour);
}

void GameOverlay::enter(platform::Platform& platform, const model::SlotTable& slots, bool showKeys) {
    active_ = true;
    platform.setLeft(model::kGameButton, 100);
    platform.setTop(model::kGameButton, 200);
    platform.setWindowBackground(kOverlayColour);
    platform.setWindowBorderless();
    platform.setWindowMinimizeBox(false);
    platform.setWindowNoActivate(true);
    platform.setWindowStateNormal();
    platform.setWindowLeft(kOverlayLeft);
    platform.setWindowTop(kOverlayTop);
    showEverythingButTheSongs(platform, slots, false);
    for (int k = 1; k <= model::kRowCount; ++k)
        platform.setTop(slots.row(k).songLabel, (k - 1) * kSongLineHeight);
    for (int k = 1; k <= model::kRowCount; ++k)
        platform.setText(slots.row(k).songLabel, lineOf(platform, slots, k, showKeys));
    shapeFromCapture(platform);  // with the game button still standing
    platform.setVisible(model::kGameButton, false);
    platform.delayWithEvents(kSettleMilliseconds);
    if (!active_) return;  // a restart that could not go ahead left it during the wait
    shapeFromCapture(platform);  // the shape that stays
    platform.keepWindowOnTop(true);
}

void GameOverlay::leave(platform::Platform& platform, const model::SlotTable& slots) {
    if (!active_) return;
    platform.keepWindowOnTop(false);
    platform.setWindowNoActivate(false);
    platform.clearWindowShape();
    platform.resetWindowBackground();
    platform.setWindowBordered();
    platform.setWindowMinimizeBox(true);
    for (int k = 1; k <= model::kRowCount; ++k) {
        platform.setTop(slots.row(k).songLabel, model::kSongLabelTop);
        platform.setText(slots.row(k).songLabel, texts::kBlank);
    }
    showEverythingButTheSongs(platform, slots, true);
    platform.setLeft(model::kGameButton, model::kGameButtonLeft);
    platform.setTop(model::kGameButton, model::kGameButtonTop);
    platform.setVisible(model::kGameButton, true);
    platform.centreWindow();
    active_ = false;
}

void GameOverlay::markPlaying(platform::Platform& platform, const model::SlotTable& slots, int row) {
    if (row == marked_) return;
    // The mark changes the colour of a name's pixels, never which pixels the
    // name has (the names are drawn without smoothing): the shape stays right.
    if (marked_) {
        platform.setTextColour(slots.row(marked_).songLabel, platform::Colour::Red);
        platform.setBackgroundColour(slots.row(marked_).songBox, platform::Colour::ButtonFace);
    }
    if (row) {
        platform.setTextColour(slots.row(row).songLabel, platform::Colour::Green);
        platform.setBackgroundColour(slots.row(row).songBox, platform::Colour::Green);
    }
    marked_ = row;
}

}  // namespace overlay
