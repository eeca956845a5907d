#include "platform/sim/sim_system.h"

namespace platform {
namespace sim {

std::optional<std::string> SimSystem::logonRunValue(const std::string& name) {
    const auto found = runValues_.find(name);
    return found == runValues_.end() ? std::nullopt : std::optional<std::string>(found->second);
}

bool SimSystem::setLogonRunValue(const std::string& name, const std::optional<std::string>& command) {
    if (refuseLogonChanges_) return false;
    if (command)
        runValues_[name] = *command;
    else
        runValues_.erase(name);
    return true;
}

std::optional<std::string> SimSystem::logonTask(const std::string& name) {
    const auto found = logonTasks_.find(name);
    return found == logonTasks_.end() ? std::nullopt : std::optional<std::string>(found->second);
}

bool SimSystem::setLogonTask(const std::string& name, const std::optional<std::string>& program) {
    // A task with the highest rights is registered, and deleted, only by an
    // elevated process: the system denies it to any other.
    if (refuseLogonChanges_ || !elevated_) return false;
    if (program)
        logonTasks_[name] = *program;
    else
        logonTasks_.erase(name);
    return true;
}

Platform::ElevatedRun SimSystem::runElevatedToEnd(const std::string& program, const std::string& parameters,
                                                  int /*milliseconds*/) {
    // Asked first; the copy then runs in the system folder with full rights,
    // sees the same system, and has ended when this returns.
    if (elevationAnswer_ == ElevatedStart::Declined) return ElevatedRun::Declined;
    if (elevationAnswer_ == ElevatedStart::Failed || !fileExists(program)) return ElevatedRun::Failed;
    started_.push_back({"\"" + program + "\" " + parameters, kSystemFolder, true});
    const bool elevated = elevated_;
    const std::string arguments = arguments_;
    elevated_ = true;
    arguments_ = parameters;
    if (elevatedCopy_) elevatedCopy_(*this);
    elevated_ = elevated;
    arguments_ = arguments;
    return ElevatedRun::Ended;
}

}  // namespace sim
}  // namespace platform
