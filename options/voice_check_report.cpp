/*
 * Builds the voice check's message from paragraphs separated by blank lines: the kToneLost text or
 * where the tone arrived, the echo finding only when a microphone is set, and the push-to-talk key
 * or its absence.
 */
#include "options/voice_check_report.h"

#include "model/key_names.h"
#include "model/texts.h"

namespace options {

std::string voiceCheckReport(const platform::VoiceCheck& result, const model::Settings& settings) {
    // Two line breaks: a blank line between paragraphs.
    constexpr char kBreak[] = "\r\n\r\n";
    std::string report = result.arrivedOn.empty() ? std::string(texts::kToneLost)
                                                  : std::string(texts::kToneArrived) + "\r\n" + result.arrivedOn +
                                                        "\r\n" + texts::kChooseItInVoiceApp;
    if (!settings.microphone.empty())
        report += kBreak + std::string(result.microphoneHeard ? texts::kEchoPath : texts::kNoEchoPath);
    report += kBreak + (settings.pushToTalk ? std::string(texts::kPushToTalkIs) + model::keyName(settings.pushToTalk)
                                            : std::string(texts::kNoPushToTalk));
    return report;
}

}  // namespace options
