#include "overlay/game_overlay.h"

namespace overlay {
namespace {

constexpr int kOverlayLeft = -120;
constexpr int kOverlayTop = 20;
constexpr int kSongLineHeight = 20;
constexpr int kSettleMilliseconds = 10;

void hideEverythingButTheSongs(platform::Platform& platform, const app::SlotTable& slots) {
    for (int k = 1; k <= app::kRowCount; ++k) platform.setVisible(slots.row(k).rowLabel, false);
    platform.setVisible(platform::label(14), false);
    platform.setVisible(platform::label(15), false);
    for (int k = 1; k <= app::kRowCount; ++k) platform.setVisible(app::keyBoxOf(k), false);
    for (int n = 14; n <= 26; ++n) platform.setVisible(platform::editBox(n), false);
    platform.setVisible(app::kPackNameBox, false);
    for (int k = 1; k <= app::kRowCount; ++k) platform.setVisible(slots.row(k).browseButton, false);
    platform.setVisible(app::kStartButton, false);
    platform.setVisible(app::kSaveButton, false);
    platform.setVisible(app::kLoadButton, false);
    platform.setVisible(app::kPackList, false);
}

}  // namespace

void shapeFromCapture(platform::Platform& platform) {
    const platform::Image picture = platform.captureWindow();
    platform.setWindowShape(picture, kOverlayColour);
}

void enterOverlay(platform::Platform& platform, const app::SlotTable& slots) {
    platform.setLeft(app::kGameButton, 100);
    platform.setTop(app::kGameButton, 200);
    platform.setWindowBackground(kOverlayColour);
    platform.setWindowBorderless();
    platform.setWindowMinimizeBox(false);
    platform.setWindowStateNormal();
    platform.setWindowLeft(kOverlayLeft);
    platform.setWindowTop(kOverlayTop);
    hideEverythingButTheSongs(platform, slots);
    for (int k = 1; k <= app::kRowCount; ++k) platform.setTop(slots.row(k).songLabel, (k - 1) * kSongLineHeight);
    for (int k = 1; k <= app::kRowCount; ++k)
        platform.setText(slots.row(k).songLabel, platform.text(slots.row(k).songBox));
    shapeFromCapture(platform);  // with the game button still standing
    platform.setVisible(app::kGameButton, false);
    platform.delayWithEvents(kSettleMilliseconds);
    shapeFromCapture(platform);  // the shape that stays
}

}  // namespace overlay
