/*
 * Pairs each voice check with what asked for it: hold and checkVoice push onto a queue before
 * starting the check, and checked pops the front, so results must come back in the order asked.
 * The user's own check, or an empty queue, gives a Report.
 */
#include "options/microphone_screen.h"

namespace options {

bool MicrophoneScreen::hold(platform::Platform& platform, const model::Settings& current,
                            const model::Settings& chosen) {
    if (chosen.microphone.empty() || chosen.voice.empty() || chosen.microphone == current.microphone) return false;
    asked_.push_back(chosen.microphone);
    platform.checkVoice(chosen.voice, chosen.microphone);
    return true;
}

void MicrophoneScreen::checkVoice(platform::Platform& platform, const model::Settings& current) {
    asked_.push_back(std::nullopt);
    platform.checkVoice(current.voice, current.microphone);
}

MicrophoneScreen::Outcome MicrophoneScreen::checked(const platform::VoiceCheck& result) {
    if (asked_.empty()) return {};
    const std::optional<platform::DeviceChoice> microphone = asked_.front();
    asked_.pop_front();
    if (!microphone) return {};
    return {result.microphoneHeard ? Outcome::Refuse : Outcome::Take, *microphone};
}

}  // namespace options
