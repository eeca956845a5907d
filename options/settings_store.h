#pragma once
// jukebox.ini beside the program, in code page 936, through the profile
// functions. pz.ini is never touched: each of its sections is a music pack.
//     [sound]    device=NAME  deviceId=ENDPOINT  voice=NAME  voiceId=ENDPOINT
//                voiceVolume=PERCENT  pushToTalk=KEYCODE  normalize=0|1|2
//                microphone=NAME  microphoneId=ENDPOINT  micWhileSong=0|1|2
//     [overlay]  keys=1
//     [keys]     escOnlyInOverlay=1  pressAgainStops=1  previousPack=KEYCODE  nextPack=KEYCODE
//                modifiers=FLAGS (RegisterHotKey's: 1 Alt, 2 Ctrl, 4 Shift)
#include <string>

#include "model/settings.h"
#include "platform/platform.h"

namespace options {

std::string settingsFilePath(platform::Platform& platform);

// What the file says; a missing file or key, or a value that makes no sense,
// reads as the default.
model::Settings readSettings(platform::Platform& platform);

// One device as both outputs would partly cancel itself: the voice output
// goes. True when it went.
bool dropVoiceOnTheOutputDevice(model::Settings& settings);

// Writes the values that differ between the two.
// False when a value could not be written.
bool writeSettings(platform::Platform& platform, const model::Settings& before, const model::Settings& now);

}  // namespace options
