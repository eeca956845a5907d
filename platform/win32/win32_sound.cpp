// The player, the output devices it plays on, and its notices.
#include "platform/win32/sound_outputs.h"
#include "platform/win32/win32_platform.h"

namespace platform {
namespace win32 {

unsigned long Win32Platform::playMp3(int count, const std::vector<std::string>& files) {
    return player_.play(count, files);
}

std::vector<std::string> Win32Platform::outputDevices() { return SoundOutputs::deviceNames(); }

void Win32Platform::setSoundOutputs(const std::string& device, const std::string& voice, int voicePercent) {
    player_.setOutputs(device, voice, voicePercent);
}

}  // namespace win32
}  // namespace platform
