#pragma once
// A microphone that hears the voice output (the cable's own other end, for
// one) would send it round and round into the voice chat. So a microphone
// chosen while a voice output is chosen is taken only once 测试语音's check
// (a short, quiet tone into the voice output) says it does not hear it.
// The checks the user asks for, and those for a choice, come back in the
// order asked.
#include <deque>
#include <optional>

#include "model/settings.h"
#include "platform/platform.h"

namespace options {

class MicrophoneScreen {
public:
    // A choice from the window menu: true when it waits for the check, asked for here.
    bool hold(platform::Platform& platform, const model::Settings& current, const model::Settings& chosen);
    // 测试语音, asked for by the user.
    void checkVoice(platform::Platform& platform, const model::Settings& current);

    // What a finished check means: its report for the user, or a microphone
    // to take (the choice is made again on the settings of the time), or to refuse.
    struct Outcome {
        enum Kind { Report, Take, Refuse } kind = Report;
        platform::DeviceChoice microphone;
    };
    Outcome checked(const platform::VoiceCheck& result);

private:
    std::deque<std::optional<platform::DeviceChoice>> asked_;  // nothing: the user's own check
};

}  // namespace options
