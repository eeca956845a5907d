#include "overlay/game_overlay.h"

namespace overlay {
namespace {

constexpr int kOverlayLeft = -120;
constexpr int kOverlayTop = 20;
constexpr int kSongLineHeight = 20;
constexpr int kSettleMilliseconds = 10;

void hideEverythingButTheSongs(platform::Platform& platform, const model::SlotTable& slots) {
    for (int k = 1; k <= model::kRowCount; ++k) platform.setVisible(slots.row(k).rowLabel, false);
    platform.setVisible(model::kPackNameLabel, false);
    platform.setVisible(model::kCreditLabel, false);
    for (int k = 1; k <= model::kRowCount; ++k) platform.setVisible(model::keyBoxOf(k), false);
    for (int n = 14; n <= 26; ++n) platform.setVisible(platform::editBox(n), false);
    platform.setVisible(model::kPackNameBox, false);
    for (int k = 1; k <= model::kRowCount; ++k) platform.setVisible(slots.row(k).browseButton, false);
    platform.setVisible(model::kStartButton, false);
    platform.setVisible(model::kSaveButton, false);
    platform.setVisible(model::kLoadButton, false);
    platform.setVisible(model::kPackList, false);
}

}  // namespace

void shapeFromCapture(platform::Platform& platform) {
    const platform::Image picture = platform.captureWindow();
    platform.setWindowShape(picture, kOverlayColour);
}

void enterOverlay(platform::Platform& platform, const model::SlotTable& slots) {
    platform.setLeft(model::kGameButton, 100);
    platform.setTop(model::kGameButton, 200);
    platform.setWindowBackground(kOverlayColour);
    platform.setWindowBorderless();
    platform.setWindowMinimizeBox(false);
    platform.setWindowStateNormal();
    platform.setWindowLeft(kOverlayLeft);
    platform.setWindowTop(kOverlayTop);
    hideEverythingButTheSongs(platform, slots);
    for (int k = 1; k <= model::kRowCount; ++k) platform.setTop(slots.row(k).songLabel, (k - 1) * kSongLineHeight);
    for (int k = 1; k <= model::kRowCount; ++k)
        platform.setText(slots.row(k).songLabel, platform.text(slots.row(k).songBox));
    shapeFromCapture(platform);  // with the game button still standing
    platform.setVisible(model::kGameButton, false);
    platform.delayWithEvents(kSettleMilliseconds);
    shapeFromCapture(platform);  // the shape that stays
}

}  // namespace overlay
