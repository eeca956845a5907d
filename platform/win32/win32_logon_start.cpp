// 开机时启动 on Windows: the current user's Run value, and a Task Scheduler
// 2.0 task started at the user's logon with the highest rights.
#include <windows.h>
#include <oleauto.h>
#include <taskschd.h>

#include <memory>
#include <vector>

#include "platform/win32/com.h"
#include "platform/win32/scoped.h"
#include "platform/win32/text_936.h"
#include "platform/win32/trace.h"
#include "platform/win32/win32_platform.h"

namespace platform {
namespace win32 {
namespace {

// Each value under this key of HKEY_CURRENT_USER names a command that is started when this user
// logs on.
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Goes into the task's Priority element; the scheduler's scale runs from 0, the highest, to 10,
// the lowest.
constexpr int kTaskPriority = 4;  // a program the user starts: normal, not the background's default 7

// Deleter for ScopedKey, so an opened registry key is closed with RegCloseKey on every return path
// of logonRunValue and setLogonRunValue.
struct KeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using ScopedKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

// A BSTR made from a text, freed at the end of its scope.
class Bstr {
public:
    // SysAllocString copies the text up to its first null character.
    explicit Bstr(const std::wstring& text) : text_(SysAllocString(text.c_str())) {}
    ~Bstr() { SysFreeString(text_); }
    // Not copyable, so no two objects ever free the same string.
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    // Converts implicitly so a temporary Bstr can be passed straight into a call; it lives until
    // the end of the full expression, so through the call, and keeps ownership of the string.
    operator BSTR() const { return text_; }

private:
    BSTR text_;
};

// A BSTR a call hands out.
class ReceivedBstr {
public:
    ReceivedBstr() = default;
    ~ReceivedBstr() { SysFreeString(text_); }
    ReceivedBstr(const ReceivedBstr&) = delete;
    ReceivedBstr& operator=(const ReceivedBstr&) = delete;
    // Gives an out-parameter call the slot to fill; each object is used for one call here, so no
    // earlier string is overwritten without being freed.
    BSTR* put() { return &text_; }
    // SysStringLen gives the length stored with the BSTR, so the copy does not stop at a null
    // character; a null BSTR gives an empty text.
    std::wstring text() const { return text_ ? std::wstring(text_, SysStringLen(text_)) : std::wstring(); }

private:
    BSTR text_ = nullptr;
};

// Traces a failed HRESULT with the call's name and what it was about, and reports success; this
// lets several COM calls be chained in one condition, as in programOf.
bool succeeded(HRESULT result, const char* call, const std::string& about = {}) {
    if (FAILED(result)) traceFailure(call, static_cast<unsigned long>(result), about);
    return SUCCEEDED(result);
}

// Both codes mean the task does not exist; callers treat them as "no task", not as a failure, and
// do not trace them.
bool notFound(HRESULT result) {
    return result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || result == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
}

// The account this process runs as, DOMAIN\name, for the task's logon trigger.
std::wstring currentAccount() {
    HANDLE token = nullptr;
    if (!traced(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) != 0, "OpenProcessToken")) return {};
    const ScopedHandle owned(token);
    // Asked with no buffer, the call only reports the size it needs; it fails by design here, so
    // its result is not checked.
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    // At least one byte so that data() is valid; if size came back zero, the second call fails and
    // is traced.
    std::vector<BYTE> buffer(size ? size : 1);
    if (!traced(GetTokenInformation(token, TokenUser, buffer.data(), size, &size) != 0, "GetTokenInformation"))
        return {};
    const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    // Names longer than these 256-character buffers make LookupAccountSidW fail; the account is
    // then empty and taskXml leaves the user out.
    wchar_t name[256] = {}, domain[256] = {};
    DWORD nameSize = 256, domainSize = 256;
    SID_NAME_USE use;
    if (!traced(LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use) != 0, "LookupAccountSidW"))
        return {};
    return domain[0] ? std::wstring(domain) + L"\\" + name : std::wstring(name);
}

// The scheduler's root folder, connected as this process's user.
ComRef<ITaskFolder> rootFolder(ComRef<ITaskService>& service) {
    // The service is the caller's, so it stays alive as long as the folder taken from it.
    ComRef<ITaskFolder> folder;
    if (!succeeded(CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                                    service.putVoid()),
                   "CoCreateInstance", "Task Scheduler"))
        return folder;
    // VT_EMPTY for server, user, domain and password: the local machine and the caller's own
    // account.
    VARIANT none;
    VariantInit(&none);
    if (!succeeded(service->Connect(none, none, none, none), "ITaskService::Connect")) return folder;
    // On failure the folder stays empty, which both callers test.
    succeeded(service->GetFolder(Bstr(L"\\"), folder.put()), "ITaskService::GetFolder");
    return folder;
}

// The program the task's first action starts; empty when it cannot be read.
std::string programOf(IRegisteredTask* task, const std::string& name) {
    ComRef<ITaskDefinition> definition;
    ComRef<IActionCollection> actions;
    ComRef<IAction> action;
    ComRef<IExecAction> exec;
    ReceivedBstr path;
    // Short-circuit chain: each step runs only if the one before succeeded, so no null object is
    // ever called; the first failure is traced with the task's name and gives an empty text.
    if (!succeeded(task->get_Definition(definition.put()), "IRegisteredTask::get_Definition", name) ||
        !succeeded(definition->get_Actions(actions.put()), "ITaskDefinition::get_Actions", name) ||
        !succeeded(actions->get_Item(1, action.put()), "IActionCollection::get_Item", name) ||
        !succeeded(action->QueryInterface(IID_IExecAction, exec.putVoid()), "IAction::QueryInterface", name) ||
        !succeeded(exec->get_Path(path.put()), "IExecAction::get_Path", name))
        return {};
    // In narrow text, so setLogonTask can compare it with the program it registered.
    return fromWideKeepingAll(path.text());
}

// Text as XML character data.
std::wstring xmlEscaped(const std::wstring& text) {
    // Only &, < and > are replaced: the text goes into element content, never into an attribute,
    // so quotes need no escaping.
    std::wstring escaped;
    for (wchar_t c : text) {
        if (c == L'&') escaped += L"&amp;";
        else if (c == L'<') escaped += L"&lt;";
        else if (c == L'>') escaped += L"&gt;";
        else escaped += c;
    }
    return escaped;
}

// The task in the scheduler's own schema, which every version of it reads
// alike: `program` started in its folder at this user's logon with the
// highest rights; on battery too, without the scheduler's three-day limit,
// at the priority of a program the user starts, never twice.
std::wstring taskXml(const std::wstring& program, const std::wstring& account) {
    // Everything before the last backslash: "C:\Tools\app.exe" gives "C:\Tools"; with no backslash
    // find_last_of gives npos and the whole program is kept.
    const std::wstring folder = program.substr(0, program.find_last_of(L'\\'));
    // An unknown account leaves UserId out of both the trigger and the principal.
    const std::wstring user = account.empty() ? std::wstring() : L"<UserId>" + xmlEscaped(account) + L"</UserId>";
    // PT0S means no time limit; IgnoreNew keeps a second start from running while the task already
    // runs.
    return L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
           L"<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">"
           L"<Triggers><LogonTrigger><Enabled>true</Enabled>" + user + L"</LogonTrigger></Triggers>"
           L"<Principals><Principal id=\"Author\">" + user +
           L"<LogonType>InteractiveToken</LogonType><RunLevel>HighestAvailable</RunLevel></Principal></Principals>"
           L"<Settings><MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>"
           L"<DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>"
           L"<StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>"
           L"<ExecutionTimeLimit>PT0S</ExecutionTimeLimit><Priority>" + std::to_wstring(kTaskPriority) +
           L"</Priority></Settings>"
           L"<Actions Context=\"Author\"><Exec><Command>" + xmlEscaped(program) + L"</Command><WorkingDirectory>" +
           xmlEscaped(folder) + L"</WorkingDirectory></Exec></Actions></Task>";
}

}  // namespace

// Three answers: nullopt when the Run key or the value is missing; an empty text when the value
// exists but holds no readable text command; otherwise the command.
std::optional<std::string> Win32Platform::logonRunValue(const std::string& name) {
    HKEY opened = nullptr;
    // KEY_QUERY_VALUE only, since reading needs no more.
    LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &opened);
    if (result != ERROR_SUCCESS) {
        // A profile without a Run key is normal and is not traced.
        if (result != ERROR_FILE_NOT_FOUND) traceFailure("RegOpenKeyExW", static_cast<unsigned long>(result), "Run");
        return std::nullopt;
    }
    const ScopedKey key(opened);
    const std::wstring value = toWide(name);
    DWORD type = 0, size = 0;
    // No buffer: this first query only reports the value's type and size in bytes.
    result = RegQueryValueExW(key.get(), value.c_str(), nullptr, &type, nullptr, &size);
    if (result == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // One character more than the data, so the text ends in a null even if the stored data
        // lacks one; an odd byte count is rounded down.
        std::wstring command(size / sizeof(wchar_t) + 1, L'\0');
        result = RegQueryValueExW(key.get(), value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&command[0]), &size);
        // c_str() stops at the first null, dropping the terminator the size counted.
        if (result == ERROR_SUCCESS) return fromWideKeepingAll(command.c_str());
    }
    // The result may come from either query; a value deleted between them also counts as missing.
    if (result == ERROR_FILE_NOT_FOUND) return std::nullopt;
    if (result != ERROR_SUCCESS) traceFailure("RegQueryValueExW", static_cast<unsigned long>(result), name);
    // A value of another type, such as REG_DWORD, or a failed read.
    return std::string();  // there, but no command
}

bool Win32Platform::setLogonRunValue(const std::string& name, const std::optional<std::string>& command) {
    HKEY opened = nullptr;
    // Creates the Run key when missing, so a command can be set in a new profile.
    LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr);
    if (result != ERROR_SUCCESS) {
        traceFailure("RegCreateKeyExW", static_cast<unsigned long>(result), "Run");
        return false;
    }
    const ScopedKey key(opened);
    const std::wstring value = toWide(name);
    // No command means the value is removed.
    if (!command) {
        result = RegDeleteValueW(key.get(), value.c_str());
        // Deleting a value that is not there counts as success.
        if (result == ERROR_FILE_NOT_FOUND) return true;
        if (result != ERROR_SUCCESS) traceFailure("RegDeleteValueW", static_cast<unsigned long>(result), name);
        return result == ERROR_SUCCESS;
    }
    const std::wstring data = toWide(*command);
    // The size in bytes includes the terminating null: "a.exe" is 5 characters, so 12 bytes.
    result = RegSetValueExW(key.get(), value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                            static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    if (result != ERROR_SUCCESS) traceFailure("RegSetValueExW", static_cast<unsigned long>(result), name);
    return result == ERROR_SUCCESS;
}

std::optional<std::string> Win32Platform::logonTask(const std::string& name) {
    // Declared first, so it is destroyed last, after service, folder and task are released in
    // reverse order.
    const ScopedCom com;
    ComRef<ITaskService> service;
    const ComRef<ITaskFolder> folder = rootFolder(service);
    if (!folder) return std::nullopt;
    ComRef<IRegisteredTask> task;
    const HRESULT found = folder->GetTask(Bstr(toWide(name)), task.put());
    if (notFound(found)) return std::nullopt;
    // Access denied still shows the task is there, so an empty text, not nullopt.
    if (found == E_ACCESSDENIED) return std::string();  // there, but kept from us
    if (!succeeded(found, "ITaskFolder::GetTask", name)) return std::nullopt;
    // Empty when the task's program cannot be read.
    return programOf(task.get(), name);
}

bool Win32Platform::setLogonTask(const std::string& name, const std::optional<std::string>& program) {
    const ScopedCom com;
    ComRef<ITaskService> service;
    const ComRef<ITaskFolder> folder = rootFolder(service);
    if (!folder) return false;
    if (!program) {
        // The second argument is reserved and must be 0.
        const HRESULT deleted = folder->DeleteTask(Bstr(toWide(name)), 0);
        // A task that is not there counts as deleted.
        return notFound(deleted) || succeeded(deleted, "ITaskFolder::DeleteTask", name);
    }
    VARIANT none;
    VariantInit(&none);
    ComRef<IRegisteredTask> registered;
    // TASK_CREATE_OR_UPDATE replaces a task of the same name; with an interactive token no
    // password is given and the task runs in the user's own session.
    if (!succeeded(folder->RegisterTask(Bstr(toWide(name)), Bstr(taskXml(toWide(*program), currentAccount())),
                                        TASK_CREATE_OR_UPDATE, none, none, TASK_LOGON_INTERACTIVE_TOKEN, none,
                                        registered.put()),
                   "ITaskFolder::RegisterTask", *program))
        return false;
    // A scheduler that keeps less than it was given (Wine's drops the action)
    // would start nothing: such a task is not left behind.
    if (programOf(registered.get(), name) == *program) return true;
    // E_NOTIMPL is only the code shown in the trace.
    traceFailure("ITaskFolder::RegisterTask", static_cast<unsigned long>(E_NOTIMPL), "the action was not kept");
    // The deletion's result is only traced; false is returned either way.
    succeeded(folder->DeleteTask(Bstr(toWide(name)), 0), "ITaskFolder::DeleteTask", name);
    return false;
}

}  // namespace win32
}  // namespace platform
