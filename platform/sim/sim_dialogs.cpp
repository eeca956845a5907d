// The open-file dialog, answered by the test, and the message box.
#include "platform/ansi_text.h"
#include "platform/sim/sim_platform.h"

namespace platform {
namespace sim {

bool SimSystem::showOpenDialog(ControlId dialog) {
    dialogOpenings_.push_back(dialogFileNames_[dialog.number]);
    if (dialogAnswers_.empty()) return false;
    const std::optional<std::string> answer = dialogAnswers_.front();
    dialogAnswers_.pop_front();
    constexpr std::size_t kLongestPath = 259;  // the dialog's buffer holds MAX_PATH bytes
    if (!answer || answer->size() > kLongestPath || !fileExists(*answer)) return false;
    dialogFileNames_[dialog.number] = *answer;
    currentDirectory_ = ansi::beforeLastBackslash(*answer);
    return true;
}

void SimSystem::messageBox(const std::string& text, const std::string& caption) {
    messageBoxes_.push_back({text, caption});
}

bool SimSystem::askYesNo(const std::string& text, const std::string& caption) {
    messageBoxes_.push_back({text, caption});
    if (yesNoAnswers_.empty()) return false;
    const bool yes = yesNoAnswers_.front();
    yesNoAnswers_.pop_front();
    return yes;
}

}  // namespace sim
}  // namespace platform
