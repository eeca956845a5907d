#pragma once
// The user's choices from the window menu, kept in jukebox.ini beside the
// program. Without the file every choice is the default: the system's
// device only, no voice output, no push-to-talk key.
#include <string>

#include "platform/output_devices.h"

namespace model {

struct Settings {
    platform::DeviceChoice device;  // the output device; empty: the system's default
    platform::DeviceChoice voice;   // the voice output; empty: none
    int voiceVolume = 100;  // percent
    int pushToTalk = 0;     // virtual-key code; 0: none
    bool overlayKeys = false;       // the overlay puts each row's key before its song
    bool escOnlyInOverlay = false;  // Esc is the program's hot key only while the overlay is up
    bool pressAgainStops = false;   // the key of the row that plays stops it instead of starting it over
    int previousPack = 0, nextPack = 0;  // virtual-key codes of the keys that switch packs; 0: none
    platform::DeviceChoice microphone;  // mixed into the voice output; empty: none
    int micWhileSong = 0;               // 唱歌时麦克风: 0 as it is, 1 lower, 2 muted
    int normalize = 0;  // 音量均衡: 0 off, 1 the voice output's copy only, 2 both copies
    int hotkeyModifiers = 0;  // 热键修饰键 of the row and pack keys: RegisterHotKey's flags (1 Alt, 2 Ctrl, 4 Shift)

    friend bool operator==(const Settings& a, const Settings& b) {
        return a.device == b.device && a.voice == b.voice && a.voiceVolume == b.voiceVolume &&
               a.pushToTalk == b.pushToTalk && a.overlayKeys == b.overlayKeys &&
               a.escOnlyInOverlay == b.escOnlyInOverlay && a.pressAgainStops == b.pressAgainStops &&
               a.previousPack == b.previousPack && a.nextPack == b.nextPack && a.normalize == b.normalize &&
               a.microphone == b.microphone && a.micWhileSong == b.micWhileSong &&
               a.hotkeyModifiers == b.hotkeyModifiers;
    }
};

}  // namespace model
