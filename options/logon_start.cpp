#include "options/logon_start.h"

#include "model/texts.h"

namespace options {
namespace {

// The Run value's and the task's name: plain letters, the same on every system.
constexpr char kEntryName[] = "HotkeyJukebox";
constexpr char kSwitch[] = "/logon-task ";
constexpr char kRegister[] = "register", kDelete[] = "delete";
// The elevated copy does one call of the Task Scheduler; the prompt is answered before the wait.
constexpr int kCopyWait = 30000;

std::string executablePath(platform::Platform& platform) {
    return platform.runDirectory() + "\\" + platform.executableName();
}

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

// The program a Run value's command starts: its first, quoted or blank-ended, word.
std::string programOf(const std::string& command) {
    if (!command.empty() && command[0] == '"') return command.substr(1, command.find('"', 1) - 1);
    return command.substr(0, command.find(' '));
}

// Paths are the same file when they differ only in the case of Latin
// letters; the second byte of a double-byte character is compared as it is.
bool samePath(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 0x81 && x <= 0xFE && i + 1 < a.size()) {
            if (x != y || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        if (fold(x) != fold(y)) return false;
    }
    return true;
}

// The task made as `program` is (nothing: deleted), by this process when it
// is elevated, else by an elevated copy of it. Read back either way.
LogonChange setTask(platform::Platform& platform, const std::optional<std::string>& program) {
    if (platform.runsElevated()) {
        if (!platform.setLogonTask(kEntryName, program)) return LogonChange::Failed;
    } else {
        switch (platform.runElevatedToEnd(executablePath(platform), std::string(kSwitch) + (program ? kRegister : kDelete),
                                          kCopyWait)) {
            case platform::Platform::ElevatedRun::Declined: return LogonChange::Declined;
            case platform::Platform::ElevatedRun::Failed: return LogonChange::Failed;
            case platform::Platform::ElevatedRun::Ended: break;
        }
    }
    const std::optional<std::string> now = platform.logonTask(kEntryName);
    const bool done = program ? now && samePath(*now, *program) : !now;
    return done ? LogonChange::Done : LogonChange::Failed;
}

LogonChange removeTask(platform::Platform& platform) {
    return platform.logonTask(kEntryName) ? setTask(platform, std::nullopt) : LogonChange::Done;
}

}  // namespace

LogonStart logonStartNow(platform::Platform& platform) {
    if (platform.logonTask(kEntryName)) return LogonStart::Task;
    return platform.logonRunValue(kEntryName) ? LogonStart::Run : LogonStart::Off;
}

LogonChange changeLogonStart(platform::Platform& platform, LogonStart wanted) {
    const std::string program = executablePath(platform);
    // What needs the prompt goes first: declined, it leaves everything as it was.
    if (wanted == LogonStart::Task) {
        const LogonChange task = setTask(platform, program);
        if (task != LogonChange::Done) return task;
    } else if (const LogonChange removed = removeTask(platform); removed != LogonChange::Done) {
        return removed;
    }
    const std::optional<std::string> run =
        wanted == LogonStart::Run ? std::optional<std::string>(quoted(program)) : std::nullopt;
    if (platform.logonRunValue(kEntryName) == run) return LogonChange::Done;
    return platform.setLogonRunValue(kEntryName, run) ? LogonChange::Done : LogonChange::Failed;
}

bool runLogonTaskSwitch(platform::Platform& platform) {
    const std::string arguments = platform.commandLineArguments();
    if (arguments == std::string(kSwitch) + kRegister)
        platform.setLogonTask(kEntryName, executablePath(platform));
    else if (arguments == std::string(kSwitch) + kDelete)
        platform.setLogonTask(kEntryName, std::nullopt);
    else
        return false;
    return true;
}

void offerLogonStartHere(platform::Platform& platform) {
    const std::string program = executablePath(platform);
    const std::optional<std::string> task = platform.logonTask(kEntryName);
    const std::optional<std::string> run = platform.logonRunValue(kEntryName);
    // An unreadable task (empty) cannot be said to point elsewhere.
    const bool taskElsewhere = task && !task->empty() && !samePath(*task, program);
    const bool runElsewhere = !task && run && !samePath(programOf(*run), program);
    if (!taskElsewhere && !runElsewhere) return;
    const std::string elsewhere = taskElsewhere ? *task : programOf(*run);
    if (!platform.askYesNo(texts::kLogonStartElsewhere + elsewhere + texts::kLogonStartPointHere, texts::kLogonStart))
        return;
    if (changeLogonStart(platform, taskElsewhere ? LogonStart::Task : LogonStart::Run) == LogonChange::Failed)
        platform.messageBox(texts::kLogonStartNotChanged, texts::kInfoCaption);
}

}  // namespace options
