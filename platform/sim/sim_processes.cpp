// Process life: the run directory and executable name, other programs
// started, processes ended.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "platform/ansi_text.h"
#include "platform/sim/sim_system.h"

namespace platform {
namespace sim {

SimSystem::SimSystem(const std::string& modulePath, std::string hostRoot)
    : runDirectory_(ansi::beforeLastBackslash(modulePath)),
      executableName_(ansi::afterLastBackslash(modulePath)),
      currentDirectory_(runDirectory_),
      hostRoot_(std::move(hostRoot)) {
    if (hostRoot_.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "jukebox-sim-XXXXXX").string();
        if (!mkdtemp(&pattern[0])) throw std::runtime_error("no temporary folder");
        hostRoot_ = pattern;
        ownsHostRoot_ = true;
    }
}

SimSystem::~SimSystem() {
    std::error_code ignored;
    if (ownsHostRoot_) std::filesystem::remove_all(hostRoot_, ignored);
}

bool SimSystem::runHidden(const std::string& commandLine, const std::string& workingDirectory) {
    // A bare drive ("E:") is that drive's current folder, as the system takes
    // it: the current directory when it lies on that drive, else its root.
    std::string folder = workingDirectory;
    if (folder.size() == 2 && folder[1] == ':')
        folder = ansi::startsWithIgnoringCase(currentDirectory_, folder) ? currentDirectory_ : folder + "\\";
    if (ansi::lastCharacter(folder, '\\') + 1 == folder.size()) folder.pop_back();
    // The program is the command line's first word, quoted or not; the
    // interpreter is always there, and runs the batch after /c in that folder.
    const bool quoted = !commandLine.empty() && commandLine[0] == '"';
    const std::string program =
        quoted ? commandLine.substr(1, commandLine.find('"', 1) - 1) : commandLine.substr(0, commandLine.find(' '));
    const auto batch = commandLine.find(" /c ");
    const bool runs = program == kInterpreter
                          ? batch != std::string::npos &&
                                fileExists(folder + "\\" + commandLine.substr(batch + 4))
                          : fileExists(program);
    if (!runs) return false;
    started_.push_back({commandLine, workingDirectory});
    return true;
}

Platform::ElevatedStart SimSystem::startElevated(const std::string& program, const std::string& parameters,
                                                 const std::string& /*workingDirectory*/) {
    // The user answers the system's prompt before anything starts. Windows
    // starts an elevated program in the system folder, whatever folder it was
    // given (a guard against libraries planted in the user's folders).
    if (elevationAnswer_ != ElevatedStart::Started) return elevationAnswer_;
    if (!runHidden("\"" + program + "\" " + parameters, kSystemFolder)) return ElevatedStart::Failed;
    started_.back().elevated = true;
    return ElevatedStart::Started;
}

bool SimSystem::waitForProcessEnd(unsigned processId, int milliseconds) {
    waits_.emplace_back(processId, milliseconds);
    return true;
}

void SimSystem::runExitRoutines() {
    exitRoutines_.runAll();
    releaseHeldKeys();
}

void SimSystem::releaseHeldKeys() {
    heldKeys_.releaseAll([this](int key) { sentKeys_.emplace_back(key, false); });
}

bool SimSystem::terminateProcess(unsigned processId) {
    terminated_.push_back(processId);
    if (processId != kProcessId) return false;
    releaseHeldKeys();
    return true;
}

}  // namespace sim
}  // namespace platform
