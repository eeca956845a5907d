#pragma once
// The static description of a window and its controls. The application lays
// its form down once; every backend builds its window from it.
#include <string>
#include <vector>

#include "platform/control_id.h"

namespace platform {

enum class Colour {
    Default,     // the control class's own
    White,       // 0xFFFFFF
    ButtonFace,  // COLOR_BTNFACE
    Red,         // RGB(255, 0, 0)
    Green,       // RGB(0, 255, 0): the song that plays
    Yellow,      // RGB(255, 255, 0): what the program tells over a game
    None,        // no background: the window shows through around the letters
};

enum class Border { None, Flat, Sunken };

struct ControlSpec {
    ControlId id;
    int left, top, width, height;
    std::string text;
    bool visible = true;
    bool tabStop = false;
    Border border = Border::None;
    Colour textColour = Colour::Default;
    Colour background = Colour::Default;
    int typedTextLimit = 0;  // 0: no limit
    int dropDownHeight = 0;  // drop-down lists: the height of field and list
};

struct FormSpec {
    int width, height;  // outer size of the window frame
    std::string title;
    std::string iconResource;
    std::vector<ControlSpec> controls;  // in the order of the form
    std::vector<ControlId> tabOrder;     // the tab stops in the order Tab visits them

    const ControlSpec* find(ControlId id) const {
        for (const auto& c : controls)
            if (c.id == id) return &c;
        return nullptr;
    }
};

}  // namespace platform
