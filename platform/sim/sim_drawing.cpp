// The window drawn into a picture, and the shapes it is given.
#include <algorithm>

#include "platform/dpi_scale.h"
#include "platform/sim/sim_platform.h"

namespace platform {
namespace sim {
namespace {

// The rectangle is clipped to the image. Colours are in 0x00BBGGRR order: the top byte goes to the
// blue byte, as the red 0x0000FF of `inkColour` shows.
void fill(Image& image, int left, int top, int width, int height, std::uint32_t colour) {
    for (int y = std::max(top, 0); y < std::min(top + height, image.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(left + width, image.width); ++x) {
            std::uint8_t* p = &image.bgr[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                          static_cast<std::size_t>(x)) * 3];
            p[0] = static_cast<std::uint8_t>(colour >> 16);
            p[1] = static_cast<std::uint8_t>(colour >> 8);
            p[2] = static_cast<std::uint8_t>(colour);
        }
    }
}

std::uint32_t boxColour(const SimControl& c) {
    switch (c.background) {
        case Colour::White: return 0xFFFFFF;
        case Colour::ButtonFace: return SimSystem::kButtonFace;
        case Colour::Green: return 0x00FF00;
        // Without a set background, buttons are light grey and other boxes are white.
        default: return c.design.id.kind == ControlKind::Button ? 0xE1E1E1 : 0xFFFFFF;
    }
}

std::uint32_t inkColour(Colour colour) {
    switch (colour) {
        case Colour::Red: return 0x0000FF;
        case Colour::Green: return 0x00FF00;
        case Colour::Yellow: return 0x00FFFF;
        default: return 0x000000;
    }
}

// No background of its own: a block per character, clipped to the box; the
// line's place and its characters at the window's DPI.
void drawLine(Image& image, int originX, int originY, const TextLine& line, int dpi) {
    const auto at = [dpi](int value) { return scaledToDpi(value, dpi); };
    const int left = originX + at(line.left), top = originY + at(line.top);
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        const int x = left + at(6 * static_cast<int>(i));
        // Each character is a 5 by 9 block placed 6 units apart and centred vertically in the
        // line. A block whose right edge would pass the line's width is skipped. If `at` leaves
        // values unchanged and the width is 20, characters 0 to 2 end at 5, 11 and 17, and
        // character 3 would end at 23, so it is dropped.
        if (line.text[i] == ' ' || x + at(5) > left + at(line.width)) continue;
        fill(image, x, top + (at(line.height) - at(9)) / 2, at(5), at(9), inkColour(line.colour));
    }
}

Image blank(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    // The image has 3 bytes per pixel, all zero.
    image.bgr.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
    return image;
}

}  // namespace

Image SimSystem::drawLines(const std::vector<TextLine>& lines) {
    Image image = blank(scaledToDpi(windowWidth_, dpi_), scaledToDpi(windowHeight_, dpi_));
    fill(image, 0, 0, image.width, image.height, background_);
    // When bordered, the lines are offset past the frame and title bar so that they match
    // `captureWindow`.
    for (const TextLine& line : lines) drawLine(image, bordered_ ? kFrame : 0, bordered_ ? kTitleBar : 0, line, dpi_);
    return image;
}

Image SimPlatform::captureWindow() {
    Image image = blank(scaledToDpi(windowWidth_, dpi_), scaledToDpi(windowHeight_, dpi_));
    const auto at = [this](int value) { return scaledToDpi(value, dpi_); };
    int originX = 0, originY = 0;
    if (bordered_) {
        // The frame is grey, and the title bar band is filled inside the frame above the client
        // area.
        fill(image, 0, 0, image.width, image.height, 0x808080);
        fill(image, kFrame, kFrame, image.width - 2 * kFrame, kTitleBar - kFrame, 0xD1B499);
        originX = kFrame;
        originY = kTitleBar;
    }
    // The client area excludes the frame on every side, including the bottom frame when bordered.
    fill(image, originX, originY, image.width - 2 * originX, image.height - originY - (bordered_ ? kFrame : 0),
         background_);
    for (const TextLine& line : windowLines_) drawLine(image, originX, originY, line, dpi_);
    for (const SimControl& c : controls_) {
        // File dialogs are never drawn.
        if (!c.visible || c.design.id.kind == ControlKind::FileDialog) continue;
        // Labels and song labels are drawn as text without a box, and every other control as a
        // filled box. Controls are painted in `controls_` order, so later ones cover earlier ones.
        const bool text = c.design.id.kind == ControlKind::Label || c.design.id.kind == ControlKind::SongLabel;
        if (!text) {
            fill(image, originX + at(c.left), originY + at(c.top), at(c.design.width), at(c.design.height),
                 boxColour(c));
            continue;
        }
        drawLine(image, originX, originY, TextLine{c.text, c.left, c.top, c.design.width, c.design.height, c.textColour},
                 dpi_);
    }
    return image;
}

void SimSystem::setWindowShape(const Image& picture, std::uint32_t transparent) {
    // An empty picture is ignored and leaves `shaped_` as it was. Each other call adds a shape to
    // `shapes_`.
    if (picture.width <= 0 || picture.height <= 0) return;
    shapes_.push_back(keptRuns(picture, transparent));
    shaped_ = true;
}

}  // namespace sim
}  // namespace platform
