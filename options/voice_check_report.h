#pragma once
// 测试语音's one message: where the tone played into the voice output
// arrived and what to choose in the voice app, whether the microphone heard
// it too (an echo path), and the push-to-talk key.
#include <string>

#include "model/settings.h"
#include "platform/platform.h"

namespace options {

std::string voiceCheckReport(const platform::VoiceCheck& result, const model::Settings& settings);

}  // namespace options
