#include "restart/self_restart.h"

#include "model/texts.h"
#include "platform/ansi_text.h"

namespace restart {
namespace {

constexpr int kDefaultDelay = 2;
constexpr char kBatchName[] = "Restart.bat";

// Writes Restart.bat beside the executable; Ended when it is there to run.
Restart writeBatch(platform::Platform& platform, int delay) {
    // Looked up in the run directory, not the current one, which the open-file
    // dialog moves to wherever a song was chosen.
    const std::string runDirectory = platform.runDirectory();
    const std::string executable = runDirectory + "\\" + platform.executableName();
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
    const Restart written = writeBatch(platform, kDefaultDelay);
    if (written != Restart::Ended) return written;
    switch (platform.startElevated(platform.commandInterpreter(), batchParameters(), batchFolder(platform))) {
        case platform::Platform::ElevatedStart::Declined: return Restart::Declined;
        case platform::Platform::ElevatedStart::Failed: return Restart::NotStarted;
        case platform::Platform::ElevatedStart::Started: break;
    }
    endProcess(platform);
    return Restart::Ended;
}

Restart restoreButtonClicked(platform::Platform& platform) { return restartProgram(platform); }

}  // namespace restart
