#pragma once
// The one interface through which the program reaches the system: its window
// and controls, hot keys, the keyboard, sound, profile files, the open-file
// dialog, files and processes. platform/win32 is the real one; platform/sim
// is the headless stand-in the unit tests drive.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/control_id.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/output_devices.h"

namespace platform {

using WindowHandle = std::uintptr_t;

// An item the program adds to the window's menu: a choice (a command above
// 0, with or without a check mark), a submenu (items and no command) or a
// separator (no text).
struct MenuItem {
    std::string text;
    int command = 0;
    bool checked = false;
    std::vector<MenuItem> items;
};

// A line of text the window draws itself, as a song label draws its text:
// in the song font, from the left of its box, centred in its height and
// clipped to it. In the form's units (96 DPI), in the client area.
struct TextLine {
    std::string text;
    int left = 0, top = 0, width = 0, height = 0;
    Colour colour = Colour::Red;
};

// The window that has the focus now, as the keys see it.
struct Foreground {
    WindowHandle window = 0;
    bool elevated = false;  // its process runs with rights above ours: our hot keys do not reach it
    bool exclusiveFullScreen = false;  // a game that owns the screen: no other window shows over it
};

// What 测试语音 found: the input device on which a tone played into the voice
// output arrived (empty: none), and whether the microphone heard it too.
struct VoiceCheck {
    std::string arrivedOn;
    bool microphoneHeard = false;
};

// Events of the window and its controls, each raised on the GUI thread inside
// the dispatch of the message that caused it.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    virtual void created() = 0;
    virtual void clicked(ControlId control) = 0;
    // A key pressed while `control` has the focus, before the control sees it,
    // as its delivered key code (key_codes.h) and its own virtual-key code.
    // modifiers: 1 Ctrl, 2 Shift, 4 Alt. Returning false consumes the key.
    virtual bool keyDown(ControlId control, int keyCode, int modifiers, int virtualKey) = 0;
    virtual void gotFocus(ControlId control) = 0;
    virtual void listItemSelected(ControlId control) = 0;
    virtual void feedback(ControlId control, int first, int second) = 0;
    // The window's menu (the title bar's icon, Alt+Space) opens: the items to
    // show below the system's own, made afresh each time.
    virtual std::vector<MenuItem> windowMenu() = 0;
    virtual void menuChosen(int command) = 0;
    // The player's notices: the first samples of the play numbered `ticket`
    // go out; nothing plays any more (a song ended, or was cut off, or would
    // not play, and nothing followed).
    virtual void soundStarted(unsigned long ticket) = 0;
    virtual void soundStopped() = 0;
    // The voice check asked for with checkVoice is done.
    virtual void voiceChecked(const VoiceCheck& result) = 0;
    // What measureLoudness found cannot be written beside the program (its
    // file is read-only, or a folder): it is kept for this run only. Raised
    // once a run.
    virtual void loudnessNotKept() {}
    // A timer set with setTimer has run out.
    virtual void timerElapsed(int timer) = 0;
    // The window has taken another DPI (it came onto a monitor of another
    // one); the platform has scaled the form already.
    virtual void dpiChanged() = 0;
    // Another window has the focus, while the foreground is followed.
    virtual void foregroundChanged(const Foreground& foreground) = 0;
    // The microphone was found to hear the voice output, a loop into the
    // voice chat, and is muted until a microphone is chosen again.
    virtual void microphoneLooped() {}
};

// Sees every hot-key message of the window whose procedure it hooks.
class HotkeyHook {
public:
    virtual ~HotkeyHook() = default;
    virtual void hotkeyMessage(int identifier) = 0;
};

class ExitRoutine {
public:
    virtual ~ExitRoutine() = default;
    virtual void run() = 0;
};

constexpr int kFeedbackMessage = 0x8075;  // private message that carries a hot key to its target

class Platform {
public:
    virtual ~Platform() = default;

    // Process life. The run directory and executable name are fixed when the
    // backend is made, and the run directory is then the current directory.
    virtual std::string runDirectory() = 0;
    virtual std::string executableName() = 0;
    virtual void registerExitRoutine(ExitRoutine& routine) = 0;  // once each
    virtual void runExitRoutines() = 0;                          // in order of registration
    // Builds the window from the form, raises `created`, then shows it.
    virtual void loadWindow(const FormSpec& form, WindowEvents& events) = 0;
    // Dispatches messages until the window has been destroyed.
    virtual void messageLoop() = 0;

    // Controls.
    virtual WindowHandle mainWindow() = 0;
    virtual std::string text(ControlId control) = 0;
    virtual void setText(ControlId control, const std::string& text) = 0;
    virtual void setDisabled(ControlId control, bool disabled) = 0;
    virtual void setVisible(ControlId control, bool visible) = 0;
    virtual void setLeft(ControlId control, int left) = 0;
    virtual void setTop(ControlId control, int top) = 0;
    virtual void setFocus(ControlId control) = 0;
    // No input method (a Chinese IME) composes text in the control from now
    // on: its keys arrive as themselves, never as the IME's "processed" key.
    virtual void turnOffInputMethod(ControlId control) = 0;
    // A control's text or background in another colour than its form gives it.
    virtual void setTextColour(ControlId control, Colour colour) = 0;
    virtual void setBackgroundColour(ControlId control, Colour colour) = 0;

    // The keyboard. Caps Lock's state as this thread has taken key messages
    // from its queue; a synthetic press and release of Caps Lock, whose key
    // messages arrive later through the queue like real ones.
    virtual bool isCapsLockOn() = 0;
    virtual void pressCapsLock() = 0;
    // Waits, busy, while window messages keep being handled (handlers may
    // run nested); a pending quit message stays queued. A key message whose
    // key-down handler saw any message handled this way is not delivered.
    virtual void delayWithEvents(int milliseconds) = 0;

    // The window itself.
    virtual void setWindowBackground(std::uint32_t colour) = 0;  // 0x00BBGGRR; repaints, labels included
    virtual void resetWindowBackground() = 0;                     // the system's button face again
    virtual void setWindowBorderless() = 0;  // no frame, no title bar; the outer rectangle stays
    virtual void setWindowBordered() = 0;    // the form's frame, title bar and system menu again
    virtual void setWindowMinimizeBox(bool present) = 0;
    virtual void setWindowStateNormal() = 0;  // restored, without being activated
    // The outer corner, from the corner of the monitor the user was using:
    // that of the window of another program that had the focus last (a game
    // on the second monitor gets the overlay there), else the primary one.
    virtual void setWindowLeft(int left) = 0;
    virtual void setWindowTop(int top) = 0;
    virtual void centreWindow() = 0;  // on the screen, as the window opens
    virtual void setWindowTitle(const std::string& title) = 0;
    // While on, the window never takes the focus: clicks on it do not
    // activate it, and when it has the focus it hands it to the window of
    // another program below it, the one that had it before.
    virtual void setWindowNoActivate(bool on) = 0;
    // While on, the window comes back above any window that makes itself
    // top-most over it, within half a second, without being activated.
    virtual void keepWindowOnTop(bool on) = 0;
    // The window leaves the screen, so that what changes meanwhile is seen
    // only as it stands at the end; it hands the focus back as it goes (see
    // setWindowNoActivate), and comes back without taking it.
    virtual void setWindowShown(bool shown) = 0;
    // Lines the window draws on its background, below its controls; none: nothing.
    virtual void setWindowLines(const std::vector<TextLine>& lines) = 0;
    // A picture of the whole window rectangle, as a window shape takes it:
    // the window's background with these lines on its client area, drawn in
    // memory (never read from the screen).
    virtual Image drawLines(const std::vector<TextLine>& lines) = 0;
    // Raises timerElapsed(timer) once, after `milliseconds`; setting it again
    // starts it afresh.
    virtual void setTimer(int timer, int milliseconds) = 0;
    // Keeps of the window only the pixels of `picture` that do not have the
    // transparent colour (as the picture can hold it); a failure keeps the shape.
    virtual void setWindowShape(const Image& picture, std::uint32_t transparent) = 0;
    virtual void clearWindowShape() = 0;  // the whole rectangle again

    // Global hot keys.
    virtual bool registerHotKey(WindowHandle window, int identifier, int modifiers, int keyCode) = 0;
    virtual bool unregisterHotKey(WindowHandle window, int identifier) = 0;
    // Hooks the window's procedure once; the hook then sees its hot-key messages.
    virtual void hookWindowProcedure(WindowHandle window, HotkeyHook& hook) = 0;
    // Sends kFeedbackMessage to `target`, which raises its feedback event.
    virtual void sendFeedback(ControlId target, int first, int second) = 0;

    // The open-file dialog control: its filter is its form text ("name|pattern"),
    // its file name lives as long as the process. Showing it is modal; true
    // when the user confirmed a file, whose full path is then the file name
    // and whose folder the current directory.
    virtual bool showOpenDialog(ControlId dialog) = 0;
    virtual std::string dialogFileName(ControlId dialog) = 0;

    // Files and processes. Relative names resolve in the current directory.
    virtual bool fileExists(const std::string& name) = 0;
    virtual bool writeFile(const std::string& path, const std::string& bytes) = 0;  // create or replace
    virtual bool copyFile(const std::string& from, const std::string& to) = 0;      // `to` replaced
    // A whole file's bytes; nothing when it cannot be read.
    virtual std::optional<std::string> readFile(const std::string& path) = 0;
    // Clears a file's read-only, hidden and system attributes, which keep the
    // system from replacing it (for the program's own copies); false when the
    // file cannot be written even so.
    virtual bool makeWritable(const std::string& path) = 0;
    // UTF-8 text in the ANSI code page (936), a foreign character
    // (ansi_text.h) for each one it cannot hold;
    // nothing when the text is no valid UTF-8.
    virtual std::optional<std::string> utf8ToAnsi(const std::string& utf8) = 0;
    // The short (8.3) form of an existing file's name; empty when there is none.
    virtual std::string shortPathName(const std::string& name) = 0;
    // What a song's path shows: the long form of a short (8.3) path whose
    // long name holds characters 936 cannot store (as foreign characters,
    // ansi_text.h), else the path itself.
    virtual std::string shownPathName(const std::string& path) = 0;
    // The full path of the system's command interpreter.
    virtual std::string commandInterpreter() = 0;
    // Starts a program hidden, without waiting for its end (but at most 1000 ms
    // for it to be ready for input); true when it started.
    virtual bool runHidden(const std::string& commandLine, const std::string& workingDirectory) = 0;
    virtual unsigned currentProcessId() = 0;
    // Whether this process runs with administrator rights (elevated).
    virtual bool runsElevated() = 0;
    // Starts a program with administrator rights, after the system asks the
    // user (UAC), without waiting for its end (but at most 1000 ms
    // for it to be ready for input). Declined: the user said no.
    enum class ElevatedStart { Started, Declined, Failed };
    virtual ElevatedStart startElevated(const std::string& program, const std::string& parameters,
                                        const std::string& workingDirectory) = 0;
    // What follows the program's own name on its command line.
    virtual std::string commandLineArguments() = 0;
    // Waits until a process has ended, at most `milliseconds`; true when it
    // has ended (or there is no such process).
    virtual bool waitForProcessEnd(unsigned processId, int milliseconds) = 0;
    // While on, each change of the foreground to a window of another program
    // raises foregroundChanged (an event hook: nothing runs between changes).
    virtual void followForeground(bool on) = 0;
    // The window that has the focus now, as foregroundChanged tells it;
    // window 0 when it is ours, or none.
    virtual Foreground foreground() = 0;
    // Ends a process with exit code 0, without running exit routines.
    virtual bool terminateProcess(unsigned processId) = 0;

    // Private profile (.ini) files, one value per call, as the system keeps them.
    virtual std::string getProfileString(const std::string& section, const std::string& key, std::size_t bufferSize,
                                         const std::string& path) = 0;
    virtual bool writeProfileString(const std::string& section, const std::string& key, const std::string& value,
                                    const std::string& path) = 0;
    virtual std::vector<std::string> getProfileSectionNames(std::size_t bufferSize, const std::string& path) = 0;

    // The drop-down list, entries counted from 0 in the order they were added.
    virtual int listCount(ControlId list) = 0;
    virtual std::string listItem(ControlId list, int index) = 0;
    virtual void listAdd(ControlId list, const std::string& text) = 0;
    virtual void listClear(ControlId list) = 0;
    virtual void listSelect(ControlId list, int index) = 0;  // raises no event
    // Selects the first entry from the top that begins with `prefix`, letter
    // case ignored; no match leaves the selection. Raises no event.
    virtual void listSelectPrefix(ControlId list, const std::string& prefix) = 0;

    // Stops the current song at once, then plays the files `count` times (a
    // negative count: without end; 0: stop only) on a thread of its own and
    // returns at once, with the number of this play (its ticket in the
    // sound notices). Files that are not playable MP3 files play nothing.
    virtual unsigned long playMp3(int count, const std::vector<std::string>& files) = 0;
    // Whether the system has a codec that decodes MP3 (Windows' N editions
    // come without one).
    virtual bool canDecodeMp3() = 0;
    // The sound output devices the system lists now, in its order, each with
    // its identifier and whole name; one that failed the player and has not
    // come back is marked not connected.
    virtual std::vector<OutputDevice> outputDevices() = 0;
    // Where songs play from the next one on: `device` as findDevice finds it
    // (none: the system's default device), and, unless `voice` is empty or
    // not found, at the same moment on `voice` at `voicePercent` of the
    // loudness. A device that goes is replaced by the default (a voice
    // output: by none) until it is back, without a new choice.
    virtual void setSoundOutputs(const DeviceChoice& device, const DeviceChoice& voice, int voicePercent) = 0;
    // 音量均衡: which copies of each song play at the gain its measured
    // loudness asks for (the voice volume on top); a song not measured yet
    // plays as it is.
    enum class Normalize { Off, VoiceOnly, Both };
    virtual void setNormalize(Normalize normalize) = 0;
    // Measures the loudness of these songs that are not measured yet (as
    // their files are now), one after another on a thread of low priority,
    // and keeps what it found beside the program for the next start.
    virtual void measureLoudness(const std::vector<std::string>& files) = 0;
    // The songs of the rows just armed: the player may get ready for their
    // formats before the first press, once nothing plays.
    virtual void prepareSongs(const std::vector<std::string>& files) = 0;
    // The input devices (microphones) the system lists now, as outputDevices.
    virtual std::vector<OutputDevice> inputDevices() = 0;
    // A microphone (none: nothing is captured, nothing costs) mixed into the
    // voice output together with the songs, never into the user's own
    // device; while a song plays it is mixed in as it is (0), 12 dB lower
    // (1) or not at all (2). A microphone that goes is taken up again when
    // it is back.
    virtual void setMicrophone(const DeviceChoice& microphone, int whileSong) = 0;
    // 测试语音: plays a short tone into the voice output alone (never on the
    // user's device) while listening on every input device, and raises
    // voiceChecked within 2 seconds. `microphone` (may be empty) is the one
    // whose hearing the tone means an echo path.
    virtual void checkVoice(const DeviceChoice& voice, const DeviceChoice& microphone) = 0;
    // A short cue on the user's device alone, never on the voice output;
    // a song that plays goes on under it.
    virtual void playCue() = 0;
    // A synthetic key-down or key-up, for whatever program has the focus.
    // Keys left down this way are let up before the process ends.
    virtual void sendKey(int virtualKey, bool down) = 0;

    // A task-modal message box with one OK button and no icon.
    virtual void messageBox(const std::string& text, const std::string& caption) = 0;
    // A task-modal message box with 是 and 否 buttons and a question icon;
    // true when the user answered 是.
    virtual bool askYesNo(const std::string& text, const std::string& caption) = 0;

    // What starts the program at logon. The current user's Run value of this
    // name: its command (nothing: there is none); set, or deleted with nothing.
    virtual std::optional<std::string> logonRunValue(const std::string& name) = 0;
    virtual bool setLogonRunValue(const std::string& name, const std::optional<std::string>& command) = 0;
    // The Task Scheduler's task of this name: the program its action starts,
    // empty when the task is there but cannot be read (nothing: there is
    // none). Set, it starts `program` in its folder at the current user's
    // logon with the highest rights, which needs this process elevated;
    // deleted with nothing.
    virtual std::optional<std::string> logonTask(const std::string& name) = 0;
    virtual bool setLogonTask(const std::string& name, const std::optional<std::string>& program) = 0;
    // Runs a program with administrator rights, after the system asks the
    // user (UAC), and waits for its end, at most `milliseconds`. Ended: it
    // ran and ended in time.
    enum class ElevatedRun { Ended, Declined, Failed };
    virtual ElevatedRun runElevatedToEnd(const std::string& program, const std::string& parameters,
                                         int milliseconds) = 0;
};

}  // namespace platform
