#include "restart/self_restart.h"

#include "model/texts.h"
#include "platform/ansi_text.h"

namespace restart {
namespace {

constexpr int kDefaultDelay = 2;
constexpr char kBatchName[] = "Restart.bat";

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
    const int delay = delaySeconds && *delaySeconds >= 1 ? *delaySeconds : kDefaultDelay;
    // Looked up in the run directory, not the current one, which the open-file
    // dialog moves to wherever a song was chosen.
    const std::string runDirectory = platform.runDirectory();
    const std::string executable = runDirectory + "\\" + platform.executableName();
    if (!platform.fileExists(executable)) return Restart::NoExecutable;
    const std::string shortName = ansi::afterLastBackslash(shortPathOf(platform, executable));
    if (!platform.writeFile(runDirectory + "\\" + kBatchName, restartBatch(shortName, delay)))
        return Restart::NotWritten;
    // The interpreter by its full path, quoted; the batch by its bare name in
    // its own folder: no folder's blanks or % reach the command line. The
    // folder with its backslash: a bare drive ("E:" for a program in E:\\)
    // would be that drive's current folder, wherever a song was chosen.
    if (!platform.runHidden("\"" + platform.commandInterpreter() + "\" /c " + kBatchName, runDirectory + "\\"))
        return Restart::NotStarted;
    endProcess(platform);
    return Restart::Ended;
}

Restart restoreButtonClicked(platform::Platform& platform) { return restartProgram(platform); }

}  // namespace restart
