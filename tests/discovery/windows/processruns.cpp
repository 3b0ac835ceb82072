// Win32ProcessSource::processRuns(), which tells a lockfile left behind by
// a client killed outright: first over system calls that a table answers,
// for the answers that wine never gives (refusals of SYNCHRONIZE or of every
// right, a wait that fails, a process gone between two opens); then through
// the real calls, with processes of its own: itself, a child that runs, one
// that ended while a handle still holds it, one that ended with the exit
// code STILL_ACTIVE, one that is gone. Prints PASS or FAIL for each and
// exits 1 when any failed.
//
//   processruns            the checks
//   processruns wait       waits a minute, for the checks to look at
//   processruns exit <n>   ends at once with exit code n
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <windows.h>

#include "discovery/win32processcalls.h"
#include "discovery/win32processsource.h"

namespace {

constexpr DWORD clientPid = 4312;
constexpr DWORD limitedRight = PROCESS_QUERY_LIMITED_INFORMATION;
constexpr DWORD waitRights = PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE;

// A process as the calls show it. By default both opens succeed, a wait
// times out (it runs) and its exit code is STILL_ACTIVE.
struct Process
{
    DWORD waitOpenError = 0;    // the open with SYNCHRONIZE fails so
    DWORD limitedOpenError = 0; // the open with the limited right alone fails so
    DWORD waitAnswer = WAIT_TIMEOUT;
    bool exitCodeKnown = true;
    DWORD exitCode = STILL_ACTIVE;
};

// Answers the calls for one Process, and keeps account of the opens and of
// the handles left open.
class FakeSystem
{
public:
    explicit FakeSystem(const Process &process) : process(process) {}

    Win32ProcessCalls calls()
    {
        Win32ProcessCalls calls;
        calls.openProcess = [this](DWORD access, BOOL, DWORD pid) { return open(access, pid); };
        calls.closeHandle = [this](HANDLE handle) {
            if (access.erase(handle) == 1)
                return TRUE;
            faults.push_back("closed a handle that is not open");
            return FALSE;
        };
        calls.getLastError = [this] { return lastError; };
        calls.waitForSingleObject = [this](HANDLE handle, DWORD milliseconds) {
            if (milliseconds != 0)
                faults.push_back("waited " + std::to_string(milliseconds) + " ms");
            if (!holds(handle, SYNCHRONIZE)) {
                lastError = ERROR_ACCESS_DENIED;
                return WAIT_FAILED;
            }
            return process.waitAnswer;
        };
        calls.getExitCodeProcess = [this](HANDLE handle, LPDWORD exitCode) {
            if (!holds(handle, PROCESS_QUERY_LIMITED_INFORMATION) || !process.exitCodeKnown)
                return FALSE;
            *exitCode = process.exitCode;
            return TRUE;
        };
        return calls;
    }

    std::string opens; // the rights of each open, in order: "wait", "limited"
    std::vector<std::string> faults;

    std::vector<std::string> handleFaults() const
    {
        std::vector<std::string> found = faults;
        for (std::size_t i = 0; i < access.size(); ++i)
            found.push_back("a handle left open");
        return found;
    }

private:
    bool holds(HANDLE handle, DWORD right)
    {
        const auto open = access.find(handle);
        if (open == access.end()) {
            faults.push_back("a call with a handle that is not open");
            return false;
        }
        return (open->second & right) == right;
    }

    HANDLE open(DWORD rights, DWORD pid)
    {
        const char *asked = rights == waitRights ? "wait" : rights == limitedRight ? "limited" : "other";
        opens += (opens.empty() ? "" : ", ") + std::string(asked);
        if (pid != clientPid) {
            lastError = ERROR_INVALID_PARAMETER;
            return nullptr;
        }
        const DWORD error = rights == waitRights ? process.waitOpenError : process.limitedOpenError;
        if (error != 0) {
            lastError = error;
            return nullptr;
        }
        const HANDLE handle = reinterpret_cast<HANDLE>(nextHandle);
        nextHandle += 4;
        access[handle] = rights;
        return handle;
    }

    const Process process;
    std::map<HANDLE, DWORD> access; // the open handles and their rights
    std::uintptr_t nextHandle = 0x1a4;
    DWORD lastError = 0;
};

struct Row
{
    const char *name;
    Process process;
    bool runs;
    const char *opens;
};

std::vector<Row> rows()
{
    std::vector<Row> table;
    auto row = [&table](const char *name, Process process, bool runs, const char *opens) {
        table.push_back({name, process, runs, opens});
    };
    row("runs: the wait times out", Process(), true, "wait");
    Process ended;
    ended.waitAnswer = WAIT_OBJECT_0;
    ended.exitCode = 0;
    row("ended: the wait is over at once", ended, false, "wait");
    // A process may end with the code STILL_ACTIVE; only the wait tells.
    ended.exitCode = STILL_ACTIVE;
    row("ended with the exit code STILL_ACTIVE", ended, false, "wait");

    Process waitFails;
    waitFails.waitAnswer = WAIT_FAILED;
    row("the wait fails, the exit code says it runs", waitFails, true, "wait");
    waitFails.exitCode = 1;
    row("the wait fails, the exit code says it ended", waitFails, false, "wait");

    Process gone;
    gone.waitOpenError = ERROR_INVALID_PARAMETER;
    row("no process of that id", gone, false, "wait");
    Process otherFailure;
    otherFailure.waitOpenError = ERROR_GEN_FAILURE;
    row("the open fails otherwise", otherFailure, false, "wait");

    // A client that runs with higher rights may refuse SYNCHRONIZE.
    Process noWait;
    noWait.waitOpenError = ERROR_ACCESS_DENIED;
    row("SYNCHRONIZE refused, the exit code says it runs", noWait, true, "wait, limited");
    noWait.exitCode = 0;
    row("SYNCHRONIZE refused, the exit code says it ended", noWait, false, "wait, limited");
    noWait.exitCodeKnown = false;
    row("SYNCHRONIZE refused, no exit code to be had", noWait, true, "wait, limited");
    Process refused = noWait;
    refused.limitedOpenError = ERROR_ACCESS_DENIED;
    row("every right refused: it is there", refused, true, "wait, limited");
    Process goneBetween = noWait;
    goneBetween.limitedOpenError = ERROR_INVALID_PARAMETER;
    row("SYNCHRONIZE refused, gone before the second open", goneBetween, false, "wait, limited");
    return table;
}

std::string checkRow(const Row &row)
{
    FakeSystem system(row.process);
    const Win32ProcessCalls calls = system.calls();
    Win32ProcessSource source(calls);
    const bool runs = source.processRuns(clientPid);

    std::string wrong;
    if (runs != row.runs)
        wrong += std::string("answered ") + (runs ? "runs" : "does not run") + "; ";
    if (system.opens != row.opens)
        wrong += "opened " + system.opens + ", expected " + row.opens + "; ";
    for (const std::string &fault : system.handleFaults())
        wrong += fault + "; ";
    return wrong;
}

int passed = 0;
int failed = 0;

void report(const std::string &name, const std::string &wrong)
{
    if (wrong.empty()) {
        std::printf("PASS: %s\n", name.c_str());
        ++passed;
    } else {
        std::printf("FAIL: %s: %s\n", name.c_str(), wrong.c_str());
        ++failed;
    }
}

void expect(const std::string &name, bool runs, bool expected)
{
    report(name, runs == expected ? std::string() : std::string("answered ") + (runs ? "runs" : "does not run"));
}

// This program started again with `arguments`; empty on failure.
PROCESS_INFORMATION startSelf(const std::wstring &arguments)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(path) + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(path, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return {};
    CloseHandle(started.hThread);
    return started;
}

// The real calls, on processes of this program's own.
void checkSystem()
{
    Win32ProcessSource source;
    expect("the system: this program runs", source.processRuns(GetCurrentProcessId()), true);

    const PROCESS_INFORMATION waiting = startSelf(L"wait");
    if (!waiting.hProcess) {
        report("the system: a child that waits", "could not be started");
        return;
    }
    expect("the system: a child that runs", source.processRuns(waiting.dwProcessId), true);
    TerminateProcess(waiting.hProcess, 1);
    WaitForSingleObject(waiting.hProcess, INFINITE);
    // This program's handle keeps the ended process's object, and its id.
    expect("the system: a child killed, its handle still held", source.processRuns(waiting.dwProcessId), false);
    CloseHandle(waiting.hProcess);
    expect("the system: a child killed, gone", source.processRuns(waiting.dwProcessId), false);

    const PROCESS_INFORMATION exiting = startSelf(L"exit 259");
    if (!exiting.hProcess) {
        report("the system: a child that ends", "could not be started");
        return;
    }
    WaitForSingleObject(exiting.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(exiting.hProcess, &exitCode);
    if (exitCode != STILL_ACTIVE)
        report("the system: a child ended with the code STILL_ACTIVE", "it ended with " + std::to_string(exitCode));
    else
        expect("the system: a child ended with the code STILL_ACTIVE", source.processRuns(exiting.dwProcessId), false);
    CloseHandle(exiting.hProcess);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "wait") == 0) {
        Sleep(60 * 1000);
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[1], "exit") == 0)
        return int(std::strtoul(argv[2], nullptr, 10));

    for (const Row &row : rows())
        report(row.name, checkRow(row));
    checkSystem();
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
