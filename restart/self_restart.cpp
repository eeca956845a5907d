#include "restart/self_restart.h"

#include "model/texts.h"
#include "platform/ansi_text.h"

namespace restart {
namespace {

constexpr int kDefaultDelay = 2;
constexpr char kBatchName[] = "Restart.bat";
constexpr char kReplaceSwitch[] = "/replace ";
constexpr int kReplaceWait = 10000;  // the old process ends as soon as the new one runs

std::string executablePath(platform::Platform& platform) {
    return platform.runDirectory() + "\\" + platform.executableName();
}

// Writes Restart.bat beside the executable; Ended when it is there to run.
Restart writeBatch(platform::Platform& platform, int delay) {
    // Looked up in the run directory, not the current one, which the open-file
    // dialog moves to wherever a song was chosen.
    const std::string runDirectory = platform.runDirectory();
    const std::string executable = executablePath(platform);
    if (!platform.fileExists(executable)) return Restart::NoExecutable;
    const std::string shortName = ansi::afterLastBackslash(shortPathOf(platform, executable));
    if (!platform.writeFile(runDirectory + "\\" + kBatchName, restartBatch(shortName, delay)))
        return Restart::NotWritten;
    return Restart::Ended;
}

// The interpreter by its full path; the batch by its bare name in its own
// folder: no folder's blanks or % reach the command line. The folder with its
// backslash: a bare drive ("E:" for a program in E:\\) would be that drive's
// current folder, wherever a song was chosen.
std::string batchFolder(platform::Platform& platform) { return platform.runDirectory() + "\\"; }
std::string batchParameters() { return std::string("/c ") + kBatchName; }

// The process named by "/replace ID", and nothing else; none otherwise.
std::optional<unsigned> replacedProcess(const std::string& arguments) {
    const std::string prefix = kReplaceSwitch;
    if (arguments.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string digits = arguments.substr(prefix.size());
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    unsigned long long id = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + static_cast<unsigned>(c - '0');
    }
    if (id > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<unsigned>(id);
}

}  // namespace

std::string restartBatch(const std::string& shortName, int delaySeconds) {
    // The name goes in first: a name that itself holds 秒数 stands behind line 2's placeholder.
    const std::string named =
        ansi::replaceFirst(texts::kRestartTemplate, texts::kFileNamePlaceholder, ansi::replaceAll(shortName, '%', "%%"));
    return ansi::replaceFirst(named, texts::kSecondsPlaceholder, ansi::decimal(delaySeconds));
}

std::string shortPathOf(platform::Platform& platform, const std::string& name) {
    const std::string shortName = platform.shortPathName(name);
    return shortName.empty() ? name : shortName;
}

bool endProcess(platform::Platform& platform, std::optional<unsigned> processId) {
    return platform.terminateProcess(processId ? *processId : platform.currentProcessId());
}

Restart restartProgram(platform::Platform& platform, std::optional<int> delaySeconds) {
    const Restart written = writeBatch(platform, delaySeconds && *delaySeconds >= 1 ? *delaySeconds : kDefaultDelay);
    if (written != Restart::Ended) return written;
    if (!platform.runHidden("\"" + platform.commandInterpreter() + "\" " + batchParameters(), batchFolder(platform)))
        return Restart::NotStarted;
    endProcess(platform);
    return Restart::Ended;
}

Restart restartElevated(platform::Platform& platform) {
    const std::string executable = executablePath(platform);
    if (!platform.fileExists(executable)) return Restart::NoExecutable;
    const std::string parameters = kReplaceSwitch + ansi::decimal(static_cast<long long>(platform.currentProcessId()));
    switch (platform.startElevated(executable, parameters, batchFolder(platform))) {
        case platform::Platform::ElevatedStart::Declined: return Restart::Declined;
        case platform::Platform::ElevatedStart::Failed: return Restart::ElevatedNotStarted;
        case platform::Platform::ElevatedStart::Started: break;
    }
    endProcess(platform);
    return Restart::Ended;
}

void awaitReplacedProcess(platform::Platform& platform) {
    if (const auto replaced = replacedProcess(platform.commandLineArguments()))
        platform.waitForProcessEnd(*replaced, kReplaceWait);
}

Restart restoreButtonClicked(platform::Platform& platform) { return restartProgram(platform); }

}  // namespace restart
