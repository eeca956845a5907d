// The controls: texts, states, places, the focus and the drop-down list.
#include <algorithm>

#include "platform/ansi_text.h"
#include "platform/coordinates.h"
#include "platform/sim/sim_platform.h"

namespace platform {
namespace sim {

// The search is linear over `controls_` by id. An unknown id gives null, which every method below
// turns into a no-op or an empty result.
SimControl* SimSystem::find(ControlId control) {
    for (auto& c : controls_)
        if (c.design.id == control) return &c;
    return nullptr;
}

std::string SimSystem::text(ControlId control) {
    SimControl* c = find(control);
    if (!c) return {};
    // A combo box reports its selected item instead of its text, and reports empty while
    // `selected` is -1.
    if (control.kind == ControlKind::ComboBox) return c->selected < 0 ? std::string() : c->items[c->selected];
    return c->text;
}

void SimSystem::setText(ControlId control, const std::string& text) {
    if (SimControl* c = find(control)) c->text = text;
}

void SimSystem::setDisabled(ControlId control, bool disabled) {
    SimControl* c = find(control);
    if (!c) return;
    c->disabled = disabled;
    // A control that is disabled while it has the focus loses the focus, leaving no control
    // focused.
    if (disabled && focus_ == control) focus_.reset();
}

void SimSystem::setVisible(ControlId control, bool visible) {
    SimControl* c = find(control);
    if (!c) return;
    c->visible = visible;
    // Hiding the focused control drops the focus, the same as disabling it.
    if (!visible && focus_ == control) focus_.reset();
}

void SimSystem::setLeft(ControlId control, int left) {
    if (SimControl* c = find(control)) c->left = clampCoordinate(left);
}

void SimSystem::setTop(ControlId control, int top) {
    if (SimControl* c = find(control)) c->top = clampCoordinate(top);
}

void SimSystem::turnOffInputMethod(ControlId control) {
    if (SimControl* c = find(control)) c->inputMethod = false;
}

void SimSystem::setFocus(ControlId control) {
    SimControl* c = find(control);
    // Hidden or disabled controls cannot take the focus. Setting the focus to the control that
    // already has it raises no `gotFocus`.
    if (!c || !c->visible || c->disabled) return;
    const bool changed = focus_ != control;
    focus_ = control;
    if (changed && events_) events_->gotFocus(control);
}

void SimSystem::setTextColour(ControlId control, Colour colour) {
    if (SimControl* c = find(control)) c->textColour = colour;
}

void SimSystem::setBackgroundColour(ControlId control, Colour colour) {
    if (SimControl* c = find(control)) c->background = colour;
}

void SimSystem::moveFocus(bool backwards) {
    std::vector<ControlId> stops;
    for (ControlId id : tabOrder_) {
        const SimControl* c = find(id);
        // The stops are rebuilt on every call, so changes to visibility or enabled state take
        // effect at once.
        if (c && c->design.tabStop && c->visible && !c->disabled) stops.push_back(id);
    }
    if (stops.empty()) return;
    auto at = focus_ ? std::find(stops.begin(), stops.end(), *focus_) : stops.end();
    std::size_t index = at == stops.end() ? 0 : static_cast<std::size_t>(at - stops.begin());
    // The index wraps around at both ends. With 3 stops, forward from index 2 gives 0, and
    // backwards from 0 gives 2.
    index = backwards ? (index + stops.size() - 1) % stops.size() : (index + 1) % stops.size();
    setFocus(stops[index]);
}

int SimSystem::listCount(ControlId list) {
    SimControl* c = find(list);
    return c ? static_cast<int>(c->items.size()) : 0;
}

std::string SimSystem::listItem(ControlId list, int index) {
    SimControl* c = find(list);
    if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return {};
    return c->items[static_cast<std::size_t>(index)];
}

void SimSystem::listAdd(ControlId list, const std::string& text) {
    if (SimControl* c = find(list)) c->items.push_back(text);
}

void SimSystem::listClear(ControlId list) {
    if (SimControl* c = find(list)) {
        c->items.clear();
        // Clearing the list also clears the selection, so `text` reads as empty afterwards.
        c->selected = -1;
    }
}

void SimSystem::listSelectPrefix(ControlId list, const std::string& prefix) {
    SimControl* c = find(list);
    if (!c) return;
    for (std::size_t i = 0; i < c->items.size(); ++i) {
        // The first item that starts with the prefix, ignoring case, is selected. With no match,
        // the previous selection stays.
        if (ansi::startsWithIgnoringCase(c->items[i], prefix)) {
            c->selected = static_cast<int>(i);
            return;
        }
    }
}

void SimSystem::listSelect(ControlId list, int index) {
    SimControl* c = find(list);
    // An out-of-range index is ignored. Selecting this way raises no event, unlike `pickListItem`.
    if (c && index >= 0 && index < static_cast<int>(c->items.size())) c->selected = index;
}

void SimPlatform::click(ControlId control) {
    SimControl* c = find(control);
    // Only a visible, enabled button can be clicked. The focus moves first, so `gotFocus` comes
    // before `clicked`.
    if (!c || !c->visible || c->disabled || control.kind != ControlKind::Button) return;
    setFocus(control);
    if (events_) events_->clicked(control);
}

void SimPlatform::pickListItem(ControlId list, int index) {
    SimControl* c = find(list);
    if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return;
    c->selected = index;
    // This stands for a user's pick: the selection changes and `listItemSelected` is raised.
    if (events_) events_->listItemSelected(list);
}

}  // namespace sim
}  // namespace platform
