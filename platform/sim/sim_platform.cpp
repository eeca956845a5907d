/*
 * Simulates a windowed desktop platform with no real window. Controls are records rebuilt from a
 * form design, user input becomes queued messages handled in order, Windows paths map onto a
 * folder under hostRoot_, and the window can be drawn into a BGR image. loadWindow must run first:
 * until it sets events_, key, click, focus and list events reach no program code. Key and hot-key
 * messages go through handlePending, which stops once closeWindow sets destroyed_. clock_ is the
 * only time source; delayWithEvents advances it, and audibleSong reads it against the moment
 * playMp3 was called.
 */
#include "platform/sim/sim_platform.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/ansi_text.h"
#include "platform/key_codes.h"
#include "platform/mp3/mp3_frames.h"
#include "platform/sim/profile_text.h"

namespace platform {
namespace sim {
namespace {

// The key codes RegisterHotKey takes as a key (0 and 255 are no keys).
bool validHotkeyCode(int keyCode) { return keyCode > 0 && keyCode < 255; }

}  // namespace

SimPlatform::SimPlatform(const std::string& modulePath, std::string hostRoot)
    : runDirectory_(ansi::beforeLastBackslash(modulePath)),
      executableName_(ansi::afterLastBackslash(modulePath)),
      currentDirectory_(runDirectory_),
      hostRoot_(std::move(hostRoot)) {
    // With no host root given, a unique folder is made under the system temp directory. mkdtemp
    // rewrites the XXXXXX in the buffer in place, which is why it gets &pattern[0]; a failure
    // throws. ownsHostRoot_ marks the folder for removal by the destructor.
    if (hostRoot_.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "jukebox-sim-XXXXXX").string();
        if (!mkdtemp(&pattern[0])) throw std::runtime_error("no temporary folder");
        hostRoot_ = pattern;
        ownsHostRoot_ = true;
    }
}

SimPlatform::~SimPlatform() {
    // The error_code overload reports failure instead of throwing, so the destructor never throws.
    // Only a folder this object created is removed.
    std::error_code ignored;
    if (ownsHostRoot_) std::filesystem::remove_all(hostRoot_, ignored);
}

// A path with ':' as its second character is absolute; any other path is joined to
// currentDirectory_. Example: current "C:\Games\Tool" and "songs\a.mp3" become
// hostRoot_/C/Games/Tool/songs/a.mp3. The drive letter turns into a folder, and the colon is
// skipped because copying starts at index 2.
std::string SimPlatform::hostPath(const std::string& windowsPath) const {
    const bool absolute = windowsPath.size() >= 2 && windowsPath[1] == ':';
    const std::string full = absolute ? windowsPath : currentDirectory_ + "\\" + windowsPath;
    std::string path = hostRoot_ + "/" + full.substr(0, 1);
    // Double-byte characters are copied whole, so a second byte 5C stays in the name.
    for (std::size_t i = 2; i < full.size(); ++i) {
        const auto byte = static_cast<unsigned char>(full[i]);
        if (byte >= 0x80 && i + 1 < full.size()) {
            path.append(full, i++, 2);
        } else {
            path += full[i] == '\\' ? '/' : full[i];
        }
    }
    return path;
}

// Every control starts from its design: the design's text and visibility, enabled, at the design
// position, with no items and selection -1. created() runs before shown_ is set, so creation code
// sees the window not yet shown.
void SimPlatform::loadWindow(const FormSpec& form, WindowEvents& events) {
    events_ = &events;
    tabOrder_ = form.tabOrder;
    windowWidth_ = form.width;
    windowHeight_ = form.height;
    controls_.clear();
    for (const ControlSpec& design : form.controls)
        controls_.push_back(SimControl{design, design.text, design.visible, false, design.left, design.top, {}, -1});
    events.created();
    shown_ = true;
}

// Only drains what is queued now and returns; it never waits for more input.
void SimPlatform::messageLoop() { handlePending(); }

void SimPlatform::handlePending() {
    // messagesHandled_ is raised before the handler runs, so a handler that pumps messages itself
    // changes the count, and handleKeyDown relies on that.
    while (!destroyed_ && !queue_.empty()) {
        const Message message = queue_.front();
        queue_.pop_front();
        ++messagesHandled_;
        handle(message);
    }
}

void SimPlatform::handle(const Message& message) {
    switch (message.kind) {
        case Message::Hotkey:
            if (hook_) hook_->hotkeyMessage(message.value);
            break;
        case Message::KeyDown: handleKeyDown(message); break;
        case Message::KeyUp: break;
    }
}

void SimPlatform::handleKeyDown(const Message& message) {
    constexpr int kCapsLock = 20, kTab = 9;
    // Caps Lock toggles when its message is taken from the queue, whatever its target, not when it
    // is posted.
    if (message.value == kCapsLock) capsLock_ = !capsLock_;  // counted as the message is taken
    if (!message.target || !events_) return;
    SimControl* target = find(*message.target);
    if (!target || !target->visible || target->disabled) return;
    // Tab without Ctrl or Alt only moves focus (Shift moves backwards), and the program never sees
    // it.
    if (message.value == kTab && !(message.modifiers & (kModifierCtrl | kModifierAlt))) {
        moveFocus((message.modifiers & kModifierShift) != 0);
        return;
    }
    // A character is typed only if keyDown lets the key pass on and the handler handled no other
    // message meanwhile.
    const unsigned long before = messagesHandled_;
    const bool passOn = events_->keyDown(*message.target, deliveredKeyCode(message.value), message.modifiers);
    if (passOn && messagesHandled_ == before) deliverKey(*message.target, message.value);
}

// An edit box types the character of a letter, digit or space key.
void SimPlatform::deliverKey(ControlId target, int virtualKey) {
    // Example: 'A' (65) with Caps Lock off types 'a' (97). Shift does not change case. A
    // typedTextLimit of 0 means no limit; otherwise typing stops once the text reaches the limit.
    SimControl* c = find(target);
    if (!c || target.kind != ControlKind::EditBox) return;
    char typed = 0;
    if (virtualKey >= 'A' && virtualKey <= 'Z') typed = static_cast<char>(capsLock_ ? virtualKey : virtualKey + 32);
    if ((virtualKey >= '0' && virtualKey <= '9') || virtualKey == ' ') typed = static_cast<char>(virtualKey);
    const auto limit = static_cast<std::size_t>(c->design.typedTextLimit);
    if (typed && (limit == 0 || c->text.size() < limit)) c->text += typed;
}

void SimPlatform::moveFocus(bool backwards) {
    std::vector<ControlId> stops;
    for (ControlId id : tabOrder_) {
        const SimControl* c = find(id);
        if (c && c->design.tabStop && c->visible && !c->disabled) stops.push_back(id);
    }
    if (stops.empty()) return;
    // A focus that is not among the current stops counts as index 0. So with three stops, forward
    // goes to the second and backward to the third.
    auto at = focus_ ? std::find(stops.begin(), stops.end(), *focus_) : stops.end();
    std::size_t index = at == stops.end() ? 0 : static_cast<std::size_t>(at - stops.begin());
    index = backwards ? (index + stops.size() - 1) % stops.size() : (index + 1) % stops.size();
    setFocus(stops[index]);
}

// The two messages are only queued. The Caps Lock state flips when the queue is next drained.
void SimPlatform::pressCapsLock() {
    ++capsLockPresses_;
    post({Message::KeyDown, 20, focus_, 0});
    post({Message::KeyUp, 20, focus_, 0});
}

void SimPlatform::delayWithEvents(int milliseconds) {
    if (milliseconds <= 0) return;
    const unsigned start = clock_;
    // Each pass handles pending messages and then adds 1 ms. Example: a delay of 3 starting at
    // clock 10 handles messages at 10 through 14 and returns at 14, one past the request. Unsigned
    // subtraction keeps this right when the clock wraps.
    for (;;) {
        handlePending();
        if (clock_ - start > static_cast<unsigned>(milliseconds)) return;
        ++clock_;
    }
}

SimControl* SimPlatform::find(ControlId control) {
    for (auto& c : controls_)
        if (c.design.id == control) return &c;
    return nullptr;
}

const SimControl& SimPlatform::control(ControlId control) const {
    for (const auto& c : controls_)
        if (c.design.id == control) return c;
    throw std::out_of_range("no such control");
}

// Handles follow kMainWindow by position in controls_, so the third control gets kMainWindow + 3;
// an unknown control gets 0.
WindowHandle SimPlatform::windowHandle(ControlId control) {
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].design.id == control) return kMainWindow + 1 + i;
    return 0;
}

std::string SimPlatform::text(ControlId control) {
    SimControl* c = find(control);
    if (!c) return {};
    // A combo box reports its selected item, or empty text while the selection is -1.
    if (control.kind == ControlKind::ComboBox) return c->selected < 0 ? std::string() : c->items[c->selected];
    return c->text;
}

void SimPlatform::setText(ControlId control, const std::string& text) {
    if (SimControl* c = find(control)) c->text = text;
}

void SimPlatform::setDisabled(ControlId control, bool disabled) {
    SimControl* c = find(control);
    if (!c) return;
    c->disabled = disabled;
    // A disabled or hidden control loses the focus silently: gotFocus is not raised for anything
    // else.
    if (disabled && focus_ == control) focus_.reset();
}

void SimPlatform::setVisible(ControlId control, bool visible) {
    SimControl* c = find(control);
    if (!c) return;
    c->visible = visible;
    if (!visible && focus_ == control) focus_.reset();
}

void SimPlatform::setLeft(ControlId control, int left) {
    // Positions are kept within ±32627.
    if (SimControl* c = find(control)) c->left = std::clamp(left, -32627, 32627);
}

void SimPlatform::setTop(ControlId control, int top) {
    if (SimControl* c = find(control)) c->top = std::clamp(top, -32627, 32627);
}

void SimPlatform::setFocus(ControlId control) {
    SimControl* c = find(control);
    if (!c || !c->visible || c->disabled) return;
    // gotFocus fires only when the focus really moves; focusing the focused control again raises
    // nothing.
    const bool changed = focus_ != control;
    focus_ = control;
    if (changed && events_) events_->gotFocus(control);
}

bool SimPlatform::registerHotKey(WindowHandle window, int identifier, int modifiers, int keyCode) {
    // hotkeys_ is keyed by key code, so each key has one owner. A key already held by anyone,
    // including holdElsewhere's owner 0, is refused, as is any modifier. A window and identifier
    // pair can hold only one key.
    if (modifiers != 0 || !validHotkeyCode(keyCode) || hotkeys_.count(keyCode)) return false;
    for (const auto& entry : hotkeys_)
        if (entry.second.window == window && entry.second.identifier == identifier) return false;
    hotkeys_[keyCode] = HotkeyOwner{window, identifier};
    return true;
}

bool SimPlatform::unregisterHotKey(WindowHandle window, int identifier) {
    for (auto it = hotkeys_.begin(); it != hotkeys_.end(); ++it) {
        // Entries with window 0 can never be removed, so keys held elsewhere stay held.
        if (it->second.window == window && it->second.identifier == identifier && window != 0) {
            hotkeys_.erase(it);
            return true;
        }
    }
    return false;
}

void SimPlatform::hookWindowProcedure(WindowHandle /*window*/, HotkeyHook& hook) {
    // Only the last hook receives hot keys; hookCount_ counts every hooking.
    hook_ = &hook;
    ++hookCount_;
}

void SimPlatform::sendFeedback(ControlId target, int first, int second) {
    // Feedback is logged even for a missing control, but only an existing control's handler is
    // called.
    feedbackLog_.emplace_back(target, first);
    if (events_ && find(target)) events_->feedback(target, first, second);
}

bool SimPlatform::showOpenDialog(ControlId dialog) {
    // The initial name is recorded before any answer is read. With no queued answer, or a queued
    // cancel, the dialog returns false.
    dialogOpenings_.push_back(dialogFileNames_[dialog.number]);
    if (dialogAnswers_.empty()) return false;
    const std::optional<std::string> answer = dialogAnswers_.front();
    dialogAnswers_.pop_front();
    constexpr std::size_t kLongestPath = 259;  // the dialog's buffer holds MAX_PATH bytes
    // A rejected answer, too long or naming no existing file, leaves the stored name and the
    // current directory unchanged.
    if (!answer || answer->size() > kLongestPath || !fileExists(*answer)) return false;
    dialogFileNames_[dialog.number] = *answer;
    // Later relative paths in hostPath resolve against the chosen file's folder.
    currentDirectory_ = ansi::beforeLastBackslash(*answer);
    return true;
}

bool SimPlatform::fileExists(const std::string& name) {
    std::error_code ignored;
    // An empty name never exists.
    return !name.empty() && std::filesystem::exists(hostPath(name), ignored);
}

bool SimPlatform::writeFile(const std::string& path, const std::string& bytes) {
    if (path.empty() || refuseWrites_) return false;
    const std::filesystem::path host = hostPath(path);
    // An existing file is truncated; the result of flush decides success.
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

bool SimPlatform::copyFile(const std::string& from, const std::string& to) {
    if (refuseWrites_) return false;
    std::error_code failed;
    std::filesystem::copy_file(hostPath(from), hostPath(to), std::filesystem::copy_options::overwrite_existing, failed);
    return !failed;
}

std::string SimPlatform::shortPathName(const std::string& name) {
    // A missing file has no short name. A name without a recorded alias is its own short name.
    if (!fileExists(name)) return {};
    const auto alias = shortNames_.find(name);
    return alias == shortNames_.end() ? name : alias->second;
}

bool SimPlatform::runHidden(const std::string& commandLine, const std::string& workingDirectory) {
    // The program is the command line's first word, quoted or not.
    const bool quoted = !commandLine.empty() && commandLine[0] == '"';
    // Example: "\"C:\x y\a.exe\" -q" yields C:\x y\a.exe. Unquoted "C:\a.exe -q" yields C:\a.exe,
    // and a line without a space is taken whole, since find returns npos. A start is recorded only
    // when the program exists.
    const std::string program =
        quoted ? commandLine.substr(1, commandLine.find('"', 1) - 1) : commandLine.substr(0, commandLine.find(' '));
    if (!fileExists(program)) return false;
    started_.push_back({commandLine, workingDirectory});
    return true;
}

bool SimPlatform::terminateProcess(unsigned processId) {
    // Every request is recorded; only kProcessId can be ended.
    terminated_.push_back(processId);
    return processId == kProcessId;
}

namespace {

std::string readAll(const std::string& hostPath) {
    // A missing file reads as empty text.
    std::ifstream in(hostPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string SimPlatform::getProfileString(const std::string& section, const std::string& key,
                                          std::size_t bufferSize, const std::string& path) {
    ++profileReads_;
    std::string value = profileValue(readAll(hostPath(path)), section, key);
    // bufferSize counts the closing zero, as a C buffer does: a size of 5 keeps 4 characters, and
    // 0 keeps nothing.
    if (bufferSize == 0) return {};
    if (value.size() > bufferSize - 1) value.resize(bufferSize - 1);
    return value;
}

bool SimPlatform::writeProfileString(const std::string& section, const std::string& key, const std::string& value,
                                     const std::string& path) {
    if (refuseWrites_ || section.empty() || key.empty()) return false;
    const std::string host = hostPath(path);
    const std::string updated = withProfileValue(readAll(host), section, key, value);
    // The new text goes beside the file and then takes its place, so a
    // failure halfway leaves the old file whole.
    const std::string temporary = host + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(updated.data(), static_cast<std::streamsize>(updated.size()));
        if (!out.flush()) return false;
    }
    std::error_code failed;
    // rename replaces the existing file in one step.
    std::filesystem::rename(temporary, host, failed);
    return !failed;
}

std::vector<std::string> SimPlatform::getProfileSectionNames(std::size_t bufferSize, const std::string& path) {
    std::vector<std::string> names;
    std::size_t used = 0;
    for (std::string& name : profileSections(readAll(hostPath(path)))) {
        // Example: with bufferSize 10 and names "ab", "cde", "f", the checks are 4, 8 and 10, so
        // all three fit. With 9, "f" is dropped, and so is anything after it.
        if (used + name.size() + 2 > bufferSize) break;  // each name and its zero, then the closing zero
        used += name.size() + 1;
        names.push_back(std::move(name));
    }
    return names;
}

int SimPlatform::listCount(ControlId list) {
    SimControl* c = find(list);
    return c ? static_cast<int>(c->items.size()) : 0;
}

std::string SimPlatform::listItem(ControlId list, int index) {
    SimControl* c = find(list);
    if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return {};
    return c->items[static_cast<std::size_t>(index)];
}

void SimPlatform::listAdd(ControlId list, const std::string& text) {
    if (SimControl* c = find(list)) c->items.push_back(text);
}

void SimPlatform::listClear(ControlId list) {
    if (SimControl* c = find(list)) {
        c->items.clear();
        c->selected = -1;
    }
}

// The first item whose start matches the prefix, ignoring case, is selected. No match keeps the
// old selection, and no selection event is raised.
void SimPlatform::listSelectPrefix(ControlId list, const std::string& prefix) {
    SimControl* c = find(list);
    if (!c) return;
    for (std::size_t i = 0; i < c->items.size(); ++i) {
        if (ansi::startsWithIgnoringCase(c->items[i], prefix)) {
            c->selected = static_cast<int>(i);
            return;
        }
    }
}

void SimPlatform::messageBox(const std::string& text, const std::string& caption) {
    messageBoxes_.push_back({text, caption});
}

void SimPlatform::playMp3(int count, const std::vector<std::string>& files) {
    ++playCalls_;
    // A new call replaces the current play, timed from the current clock.
    playing_ = mp3::planPlay(count, files);
    playStarted_ = clock_;
}

std::string SimPlatform::audibleSong() {
    if (!playing_) return {};
    std::vector<double> lengths;  // milliseconds; 0 for what does not play
    for (const std::string& file : playing_->files) {
        mp3::FileSource source(hostPath(file));
        // Lengths are read from the files on each call, so a file changed on disk takes effect at
        // once.
        lengths.push_back(mp3::summarize(source).seconds * 1000);
    }
    double elapsed = clock_ - playStarted_;
    // Example: lengths 3000 and 2000 with 4000 ms elapsed: the first file uses up 3000, leaving
    // 1000, which falls inside the second. With one repetition, 6000 ms means silence. A round in
    // which nothing has length stops the loop, even for endless play.
    for (int round = 0; playing_->endless() || round < playing_->repetitions; ++round) {
        bool anyPlayed = false;
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            if (elapsed < lengths[i]) return playing_->files[i];
            elapsed -= lengths[i];
            anyPlayed |= lengths[i] > 0;
        }
        if (!anyPlayed) break;
    }
    return {};
}

namespace {

// Drawing is clipped to the image. colour is laid out 0x00BBGGRR and written blue, green, red, so
// 0x0000FF is red.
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
    switch (c.design.background) {
        case Colour::White: return 0xFFFFFF;
        case Colour::ButtonFace: return SimPlatform::kButtonFace;
        default: return c.design.id.kind == ControlKind::Button ? 0xE1E1E1 : 0xFFFFFF;
    }
}

}  // namespace

Image SimPlatform::captureWindow() {
    Image image;
    // A failed capture returns a 0 by 0 image.
    if (failCaptures_) return image;
    image.width = windowWidth_;
    image.height = windowHeight_;
    image.bgr.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3, 0);
    int originX = 0, originY = 0;
    if (bordered_) {
        fill(image, 0, 0, image.width, image.height, 0x808080);
        fill(image, kFrame, kFrame, image.width - 2 * kFrame, kTitleBar - kFrame, 0xD1B499);
        originX = kFrame;
        originY = kTitleBar;
    }
    fill(image, originX, originY, image.width - 2 * originX, image.height - originY - (bordered_ ? kFrame : 0),
         background_);
    // Controls are drawn in list order, so later ones cover earlier ones; file dialogs are never
    // drawn.
    for (const SimControl& c : controls_) {
        if (!c.visible || c.design.id.kind == ControlKind::FileDialog) continue;
        const int left = originX + c.left, top = originY + c.top;
        const bool text = c.design.id.kind == ControlKind::Label || c.design.id.kind == ControlKind::SongLabel;
        if (!text) {
            fill(image, left, top, c.design.width, c.design.height, boxColour(c));
            continue;
        }
        // No background of its own: a block per character, clipped to the label.
        const std::uint32_t ink = c.design.textColour == Colour::Red ? 0x0000FF : 0x000000;
        for (std::size_t i = 0; i < c.text.size(); ++i) {
            // Characters sit 6 px apart as 5 by 9 blocks centred vertically. A block that would
            // cross the label's right edge is skipped: with width 20, offsets 0, 6 and 12 are
            // drawn and 18 is not.
            const int x = left + 6 * static_cast<int>(i);
            if (c.text[i] == ' ' || x + 5 > left + c.design.width) continue;
            fill(image, x, top + (c.design.height - 9) / 2, 5, 9, ink);
        }
    }
    return image;
}

void SimPlatform::setWindowShape(const Image& picture, std::uint32_t transparent) {
    // An empty picture leaves the shape list as it was.
    if (picture.width <= 0 || picture.height <= 0) return;
    shapes_.push_back(keptRuns(picture, transparent));
}

void SimPlatform::pickListItem(ControlId list, int index) {
    SimControl* c = find(list);
    if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return;
    c->selected = index;
    // Unlike listSelectPrefix, this raises listItemSelected.
    if (events_) events_->listItemSelected(list);
}

void SimPlatform::click(ControlId control) {
    SimControl* c = find(control);
    // Only a visible, enabled button takes a click. It gets the focus before clicked fires.
    if (!c || !c->visible || c->disabled || control.kind != ControlKind::Button) return;
    setFocus(control);
    if (events_) events_->clicked(control);
}

void SimPlatform::typeKey(int virtualKey, int modifiers) {
    const auto hotkey = hotkeys_.find(virtualKey);
    // An unmodified key held as a hot key never reaches the window. pressHotkey drops it when
    // another program holds it.
    if (modifiers == 0 && hotkey != hotkeys_.end()) {
        pressHotkey(virtualKey);
        return;
    }
    post({Message::KeyDown, virtualKey, focus_, modifiers});
    post({Message::KeyUp, virtualKey, focus_, modifiers});
    handlePending();
}

void SimPlatform::holdKeyIn(ControlId control, int virtualKey) {
    setFocus(control);
    // No key-up is posted, so the key stays down.
    post({Message::KeyDown, virtualKey, focus_, 0});
    handlePending();
}

void SimPlatform::typeKeyIn(ControlId control, int virtualKey, int modifiers) {
    setFocus(control);
    typeKey(virtualKey, modifiers);
}

void SimPlatform::holdElsewhere(int keyCode) {
    // An existing registration, ours or another's, is left in place.
    if (!hotkeys_.count(keyCode)) hotkeys_[keyCode] = HotkeyOwner{0, 0};
}

bool SimPlatform::heldByUs(int keyCode) const {
    const auto found = hotkeys_.find(keyCode);
    return found != hotkeys_.end() && found->second.window == kMainWindow;
}

void SimPlatform::pressHotkey(int keyCode) {
    const auto found = hotkeys_.find(keyCode);
    // Only registrations of the main window deliver; the message carries the registration's
    // identifier.
    if (found == hotkeys_.end() || found->second.window != kMainWindow) return;
    post({Message::Hotkey, found->second.identifier, std::nullopt, 0});
    handlePending();
}

void SimPlatform::closeWindow() {
    // Messages still queued stay unhandled, since handlePending stops on destroyed_.
    destroyed_ = true;
    shown_ = false;
}

}  // namespace sim
}  // namespace platform
