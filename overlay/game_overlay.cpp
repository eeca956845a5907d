#include "overlay/game_overlay.h"

#include "model/key_code_text.h"
#include "model/key_names.h"
#include "model/texts.h"

namespace overlay {
namespace {

constexpr int kOverlayLeft = -120;
constexpr int kLineHeight = 20;
// The names stand 20 pixels below the corner's top, as they always have;
// the window begins a line above them, for a pack's name.
constexpr int kNamesTop = 20;
constexpr int kOverlayTop = kNamesTop - kLineHeight;

int nameTop(int k) { return kLineHeight * k; }  // row 1 below the pack's line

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
std::string lineOf(platform::Platform& platform, const model::SlotTable& slots, int k, bool showKeys, int modifiers) {
    const std::string song = platform.text(slots.row(k).songBox);
    const int key = model::keyCodeOfText(platform.text(slots.row(k).keyBox));
    if (!showKeys || song.empty() || key <= 0) return song;
    return model::hotkeyName(modifiers, key) + " " + song;
}

platform::TextLine noticeLine(std::string text, int top) {
    return {std::move(text), model::kSongLabelLeft, top, model::kSongLabelWidth, kLineHeight, platform::Colour::Yellow};
}

}  // namespace

// The window changes out of sight: the screen goes from the normal window to
// the names alone, never showing the magenta face with the controls on it,
// however long the game takes to come back to the front.
void GameOverlay::enter(platform::Platform& platform, const model::SlotTable& slots, bool showKeys, int modifiers) {
    active_ = true;
    showKeys_ = showKeys;
    modifiers_ = modifiers;
    platform.setWindowShown(false);
    platform.setLeft(model::kGameButton, 100);
    platform.setTop(model::kGameButton, 200);
    platform.setVisible(model::kGameButton, false);
    platform.setWindowBackground(kOverlayColour);
    platform.setWindowBorderless();
    platform.setWindowMinimizeBox(false);
    platform.setWindowNoActivate(true);
    platform.setWindowStateNormal();
    platform.setWindowLeft(kOverlayLeft);
    platform.setWindowTop(kOverlayTop);
    showEverythingButTheSongs(platform, slots, false);
    for (int k = 1; k <= model::kRowCount; ++k) platform.setTop(slots.row(k).songLabel, nameTop(k));
    showNames(platform, slots);
    gameOwnsScreen_ = false;  // our window has the focus now
    platform.keepWindowOnTop(true);
    platform.setWindowShown(true);
}

void GameOverlay::leave(platform::Platform& platform, const model::SlotTable& slots) {
    if (!active_) return;
    platform.setWindowShown(false);
    platform.keepWindowOnTop(false);
    platform.setWindowNoActivate(false);
    platform.clearWindowShape();
    platform.setWindowLines({});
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
    platform.setWindowShown(true);
    active_ = false;
    packName_.clear();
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

void GameOverlay::showPack(platform::Platform& platform, const model::SlotTable& slots, const std::string& name) {
    if (!active_) return;
    packName_ = name;
    showNames(platform, slots);
    platform.setTimer(kPackNameTimer, kPackNameMilliseconds);
}

void GameOverlay::timerElapsed(platform::Platform& platform, const model::SlotTable& slots, int timer) {
    if (timer != kPackNameTimer || packName_.empty()) return;
    packName_.clear();
    if (active_) redraw(platform, slots);
}

void GameOverlay::dpiChanged(platform::Platform& platform, const model::SlotTable& slots) {
    if (!active_) return;
    platform.setWindowLeft(kOverlayLeft);
    platform.setWindowTop(kOverlayTop);
    redraw(platform, slots);
}

void GameOverlay::setNotice(platform::Platform& platform, const model::SlotTable& slots,
                            std::vector<std::string> lines) {
    if (lines == notice_) return;
    notice_ = std::move(lines);
    if (active_) redraw(platform, slots);
}

void GameOverlay::setGameOwnsScreen(platform::Platform& platform, bool owns) {
    if (owns == gameOwnsScreen_) return;
    gameOwnsScreen_ = owns;
    if (active_) platform.keepWindowOnTop(!owns);
}

void GameOverlay::showNames(platform::Platform& platform, const model::SlotTable& slots) {
    for (int k = 1; k <= model::kRowCount; ++k)
        platform.setText(slots.row(k).songLabel, lineOf(platform, slots, k, showKeys_, modifiers_));
    redraw(platform, slots);
}

void GameOverlay::redraw(platform::Platform& platform, const model::SlotTable& slots) {
    std::vector<platform::TextLine> own;
    if (!packName_.empty()) own.push_back(noticeLine(packName_, 0));
    for (std::size_t i = 0; i < notice_.size(); ++i)
        own.push_back(noticeLine(notice_[i], nameTop(model::kRowCount + 1 + static_cast<int>(i))));
    platform.setWindowLines(own);
    // The shape: the window's own lines and the names as their labels draw them.
    std::vector<platform::TextLine> shown = own;
    for (int k = 1; k <= model::kRowCount; ++k)
        shown.push_back({platform.text(slots.row(k).songLabel), model::kSongLabelLeft, nameTop(k),
                         model::kSongLabelWidth, model::kSongLabelHeight,
                         k == marked_ ? platform::Colour::Green : platform::Colour::Red});
    platform.setWindowShape(platform.drawLines(shown), kOverlayColour);
}

}  // namespace overlay
