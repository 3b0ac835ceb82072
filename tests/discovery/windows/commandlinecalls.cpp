// Win32ProcessSource's opening of a process and reading of its command
// line, over system calls that a table answers: each row a process as the
// system may show it, for the answers that no system at hand gives (wine 8
// knows no ProcessCommandLineInformation, and refuses nothing). The real
// openProcess() and commandLine() run, as the program calls them; only the
// calls of Win32ProcessCalls are the table's. Prints PASS or FAIL for each
// row and exits 1 when any failed.
//
// The process's memory is laid out as a 64-bit Windows lays it out, at the
// offsets its documentation gives, not at the ones the reader computes.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <windows.h>
// After windows.h, which it needs.
#include <winternl.h>

#include "discovery/win32processcalls.h"
#include "discovery/win32processsource.h"
#include "tests/discovery/windows/readname.h"
#include "tests/windows/probes/utf8.h"

namespace {

constexpr NTSTATUS statusSuccess = 0;
constexpr NTSTATUS statusAccessDenied = NTSTATUS(0xC0000022);
constexpr NTSTATUS statusInfoLengthMismatch = NTSTATUS(0xC0000004);
constexpr NTSTATUS statusInvalidInfoClass = NTSTATUS(0xC0000003);
constexpr NTSTATUS statusNotImplemented = NTSTATUS(0xC0000002);
constexpr NTSTATUS statusNotSupported = NTSTATUS(0xC00000BB);
constexpr NTSTATUS statusProcessIsTerminating = NTSTATUS(0xC000010A);

constexpr ULONG processBasicInformation = 0;
constexpr ULONG processCommandLineInformation = 60;

// 64-bit Windows: PEB.ProcessParameters, RTL_USER_PROCESS_PARAMETERS.CommandLine.
constexpr std::uintptr_t pebParametersOffset = 0x20;
constexpr std::uintptr_t parametersCommandLineOffset = 0x70;

constexpr std::uintptr_t pebAddress = 0x000000d5a4e3f000;
constexpr std::uintptr_t parametersAddress = 0x0000020a6b7c0000;
constexpr std::uintptr_t textAddress = 0x0000020a6b7c0800;

constexpr DWORD clientPid = 4312;
const HANDLE firstHandle = reinterpret_cast<HANDLE>(std::uintptr_t(0x1a4));
const HANDLE secondHandle = reinterpret_cast<HANDLE>(std::uintptr_t(0x2b8));

using Arguments = std::vector<std::wstring>;

// The memory read the reader may fail at.
enum class Read { None, Peb, Parameters, Text };

// A process as the calls show it. By default it opens, runs, knows the
// question for its line and answers with `lines`.
struct Process
{
    DWORD firstOpenError = 0; // the open with the limited right fails so

    // ProcessCommandLineInformation: a status answered to every question
    // instead of the line, when not success.
    NTSTATUS lineStatus = statusSuccess;
    // The line at each question, as its arguments, the last one kept from
    // then on: a process may rewrite its own.
    std::vector<Arguments> lines;
    bool oddLength = false;     // the answer's Length one byte short
    bool bufferOutside = false; // the answer's Buffer points outside it

    // The process's parameters, with the last of `lines`.
    bool knowsPid = true;
    DWORD secondOpenError = 0;
    NTSTATUS basicStatus = statusSuccess;
    bool noParameters = false;
    bool oddParametersLength = false;
    Read failingRead = Read::None;
    DWORD readError = 0; // 0: the read copies half and says so

    bool running = true;
};

std::wstring quotedLine(const Arguments &arguments)
{
    std::wstring line;
    for (const std::wstring &argument : arguments)
        line += (line.empty() ? L"\"" : L" \"") + argument + L"\"";
    return line;
}

// A client's window's arguments, the last one `padding` characters long.
Arguments clientLine(std::size_t padding = 8)
{
    return {L"D:\\WeGameApps\\英雄联盟 LOL\\LeagueClient\\LeagueClientUx.exe",
            L"--riotclient-auth-token=decoyRiotClient8",
            L"--riotclient-app-port=51234",
            L"--region=TENCENT",
            L"--remoting-auth-token=Tq7-x_9KfZ2mWp",
            L"--app-port=50123",
            L"--rga-padding=" + std::wstring(padding, L'x')};
}

// A line elsewhere in this program's memory, where an answer that points
// outside itself would lead a reader that believed it.
const std::wstring &lineElsewhere()
{
    static const std::wstring line = quotedLine({L"C:\\elsewhere.exe", L"--remoting-auth-token=elsewhere",
                                                 L"--app-port=1", L"--rga-padding=" + std::wstring(200, L'y')});
    return line;
}

// Answers the calls for one Process, and keeps account of what was asked
// and which handles were left open.
class FakeSystem
{
public:
    explicit FakeSystem(const Process &process) : process(process)
    {
        const std::wstring line = quotedLine(process.lines.back());
        std::vector<unsigned char> peb(0x380, 0);
        if (!process.noParameters)
            std::memcpy(&peb[pebParametersOffset], &parametersAddress, sizeof(parametersAddress));
        memory[pebAddress] = peb;

        std::vector<unsigned char> parameters(0x440, 0);
        const auto length = USHORT(line.size() * sizeof(wchar_t) - (process.oddParametersLength ? 1 : 0));
        const USHORT maximumLength = USHORT(line.size() * sizeof(wchar_t));
        std::memcpy(&parameters[parametersCommandLineOffset], &length, sizeof(length));
        std::memcpy(&parameters[parametersCommandLineOffset + 2], &maximumLength, sizeof(maximumLength));
        std::memcpy(&parameters[parametersCommandLineOffset + 8], &textAddress, sizeof(textAddress));
        memory[parametersAddress] = parameters;

        std::vector<unsigned char> text(line.size() * sizeof(wchar_t));
        std::memcpy(text.data(), line.data(), text.size());
        memory[textAddress] = text;
    }

    Win32ProcessCalls calls()
    {
        Win32ProcessCalls calls;
        calls.queryInformationProcess = [this](HANDLE handle, ULONG infoClass, PVOID info, ULONG size,
                                               PULONG returned) {
            return query(handle, infoClass, info, size, returned);
        };
        calls.openProcess = [this](DWORD access, BOOL, DWORD pid) { return open(access, pid); };
        calls.closeHandle = [this](HANDLE handle) { return close(handle); };
        calls.readProcessMemory = [this](HANDLE handle, LPCVOID address, LPVOID target, SIZE_T size,
                                         SIZE_T *copied) { return read(handle, address, target, size, copied); };
        calls.getLastError = [this] { return lastError; };
        calls.getExitCodeProcess = [this](HANDLE handle, LPDWORD exitCode) {
            if (!isOpen(handle))
                return FALSE;
            *exitCode = process.running ? STILL_ACTIVE : 0;
            return TRUE;
        };
        calls.getProcessId = [this](HANDLE handle) {
            return isOpen(handle) && process.knowsPid ? clientPid : DWORD(0);
        };
        return calls;
    }

    int questions = 0;            // ProcessCommandLineInformation asked
    bool parametersAsked = false; // the second open tried
    std::vector<std::string> faults;

    std::vector<std::string> handleFaults() const
    {
        std::vector<std::string> found = faults;
        for (const auto &handle : access)
            found.push_back("handle " + std::to_string(reinterpret_cast<std::uintptr_t>(handle.first)) + " left open");
        return found;
    }

private:
    bool isOpen(HANDLE handle)
    {
        if (access.count(handle))
            return true;
        faults.push_back("a call with a handle that is not open");
        return false;
    }

    HANDLE open(DWORD rights, DWORD pid)
    {
        const bool first = rights == PROCESS_QUERY_LIMITED_INFORMATION;
        if (!first)
            parametersAsked = true;
        if (pid != clientPid) {
            lastError = ERROR_INVALID_PARAMETER;
            return nullptr;
        }
        const DWORD error = first ? process.firstOpenError : process.secondOpenError;
        if (error != 0) {
            lastError = error;
            return nullptr;
        }
        const HANDLE handle = first ? firstHandle : secondHandle;
        if (access.count(handle))
            faults.push_back("a handle opened twice");
        access[handle] = rights;
        return handle;
    }

    BOOL close(HANDLE handle)
    {
        if (access.erase(handle) == 1)
            return TRUE;
        faults.push_back("closed a handle that is not open");
        return FALSE;
    }

    NTSTATUS query(HANDLE handle, ULONG infoClass, PVOID info, ULONG size, PULONG returned)
    {
        if (!isOpen(handle))
            return NTSTATUS(0xC0000008); // STATUS_INVALID_HANDLE
        if (infoClass == processBasicInformation)
            return basicInformation(info, size, returned);
        if (infoClass != processCommandLineInformation) {
            faults.push_back("asked for class " + std::to_string(infoClass));
            return statusInvalidInfoClass;
        }
        const std::size_t question = std::size_t(questions++);
        if (process.lineStatus != statusSuccess)
            return process.lineStatus;
        const std::wstring line =
            quotedLine(process.lines[question < process.lines.size() ? question : process.lines.size() - 1]);
        const std::size_t textSize = line.size() * sizeof(wchar_t);
        const ULONG needed = ULONG(sizeof(UNICODE_STRING) + textSize);
        if (returned)
            *returned = needed;
        if (size < needed)
            return statusInfoLengthMismatch;
        auto *answer = static_cast<UNICODE_STRING *>(info);
        auto *text = reinterpret_cast<wchar_t *>(answer + 1);
        std::memcpy(text, line.data(), textSize);
        answer->Length = USHORT(textSize - (process.oddLength ? 1 : 0));
        answer->MaximumLength = USHORT(textSize);
        answer->Buffer = process.bufferOutside ? const_cast<wchar_t *>(lineElsewhere().data()) : text;
        return statusSuccess;
    }

    NTSTATUS basicInformation(PVOID info, ULONG size, PULONG returned)
    {
        if (process.basicStatus != statusSuccess)
            return process.basicStatus;
        if (size != sizeof(PROCESS_BASIC_INFORMATION))
            return statusInfoLengthMismatch;
        PROCESS_BASIC_INFORMATION basic = {};
        basic.PebBaseAddress = reinterpret_cast<PPEB>(pebAddress);
        basic.UniqueProcessId = clientPid;
        std::memcpy(info, &basic, sizeof(basic));
        if (returned)
            *returned = sizeof(basic);
        return statusSuccess;
    }

    BOOL read(HANDLE handle, LPCVOID address, LPVOID target, SIZE_T size, SIZE_T *copied)
    {
        *copied = 0;
        if (!isOpen(handle) || !(access[handle] & PROCESS_VM_READ)) {
            lastError = ERROR_ACCESS_DENIED;
            return FALSE;
        }
        const auto at = reinterpret_cast<std::uintptr_t>(address);
        const Read which = at == pebAddress + pebParametersOffset ? Read::Peb
            : at == parametersAddress + parametersCommandLineOffset ? Read::Parameters
            : at == textAddress ? Read::Text
                                : Read::None;
        if (which != Read::None && which == process.failingRead) {
            if (process.readError != 0) {
                lastError = process.readError;
                return FALSE;
            }
            *copied = size / 2;
            return TRUE;
        }
        // Only what is mapped can be read.
        auto region = memory.upper_bound(at);
        if (region == memory.begin()) {
            lastError = ERROR_PARTIAL_COPY;
            return FALSE;
        }
        --region;
        const std::uintptr_t offset = at - region->first;
        if (offset > region->second.size() || size > region->second.size() - offset) {
            lastError = ERROR_PARTIAL_COPY;
            return FALSE;
        }
        std::memcpy(target, region->second.data() + offset, size);
        *copied = size;
        return TRUE;
    }

    const Process process;
    std::map<std::uintptr_t, std::vector<unsigned char>> memory;
    std::map<HANDLE, DWORD> access; // the open handles and their rights
    DWORD lastError = 0;
};

struct Row
{
    const char *name;
    Process process;
    // "read", "denied", "failed", or for the open, "open denied", "open failed".
    const char *outcome;
    // How far it went: "query" alone, or on to the "parameters"; "none"
    // when the process was not opened.
    const char *way;
    int questions = 0; // ProcessCommandLineInformation asked; 0: not counted
};

Process answering(std::vector<Arguments> lines)
{
    Process process;
    process.lines = std::move(lines);
    return process;
}

Process answering(NTSTATUS lineStatus)
{
    Process process = answering({clientLine()});
    process.lineStatus = lineStatus;
    return process;
}

// A process on a system that does not know ProcessCommandLineInformation.
Process parametersOnly()
{
    return answering(statusInvalidInfoClass);
}

std::vector<Row> rows()
{
    std::vector<Row> table;
    auto row = [&table](const char *name, Process process, const char *outcome, const char *way,
                        int questions = 0) { table.push_back({name, std::move(process), outcome, way, questions}); };

    // The question, as on Windows 8.1 and later.
    row("the answer fits at once", answering({clientLine()}), "read", "query", 1);
    row("too small, then fits", answering({clientLine(10000)}), "read", "query", 2);
    row("grown between the two calls", answering({clientLine(10000), clientLine(12000)}), "read", "query", 3);
    row("grows at every question: given up", answering({clientLine(9000), clientLine(10000), clientLine(11000),
                                                        clientLine(12000), clientLine(13000), clientLine(14000)}),
        "failed", "query");
    Process odd = answering({clientLine()});
    odd.oddLength = true;
    row("an odd byte length", odd, "failed", "query");
    Process outside = answering({clientLine()});
    outside.bufferOutside = true;
    row("a buffer pointing outside the answer", outside, "failed", "query");
    row("access denied", answering(statusAccessDenied), "denied", "query");
    Process deniedEnded = answering(statusAccessDenied);
    deniedEnded.running = false;
    row("access denied, the process ended", deniedEnded, "failed", "query");
    row("the process is ending", answering(statusProcessIsTerminating), "failed", "query");

    // Where the system does not know the question, the process's parameters.
    row("invalid info class: the parameters", answering(statusInvalidInfoClass), "read", "parameters", 1);
    row("not implemented: the parameters", answering(statusNotImplemented), "read", "parameters", 1);
    row("not supported: the parameters", answering(statusNotSupported), "read", "parameters", 1);
    Process longParameters = parametersOnly();
    longParameters.lines = {clientLine(32000)};
    row("the parameters: a line of 32,000 characters", longParameters, "read", "parameters");

    Process noPid = parametersOnly();
    noPid.knowsPid = false;
    row("the parameters: no process id", noPid, "failed", "query");
    Process secondDenied = parametersOnly();
    secondDenied.secondOpenError = ERROR_ACCESS_DENIED;
    row("the parameters: the second open denied", secondDenied, "denied", "parameters");
    Process secondDeniedEnded = secondDenied;
    secondDeniedEnded.running = false;
    row("the parameters: the second open denied, the process ended", secondDeniedEnded, "failed", "parameters");
    Process secondGone = parametersOnly();
    secondGone.secondOpenError = ERROR_INVALID_PARAMETER;
    row("the parameters: the second open finds it gone", secondGone, "failed", "parameters");
    Process basicDenied = parametersOnly();
    basicDenied.basicStatus = statusAccessDenied;
    row("the parameters: basic information denied", basicDenied, "denied", "parameters");
    Process basicFails = parametersOnly();
    basicFails.basicStatus = statusProcessIsTerminating;
    row("the parameters: basic information fails", basicFails, "failed", "parameters");

    // The memory reads: the PEB, the parameters, the text.
    const struct
    {
        const char *name;
        Read read;
        DWORD error;
        bool running;
        const char *outcome;
    } reads[] = {
        {"the parameters: reading the PEB denied", Read::Peb, ERROR_ACCESS_DENIED, true, "denied"},
        {"the parameters: reading the line denied", Read::Text, ERROR_ACCESS_DENIED, true, "denied"},
        {"the parameters: reading denied, the process ended in between", Read::Parameters, ERROR_ACCESS_DENIED,
         false, "failed"},
        {"the parameters: partial copy", Read::Parameters, ERROR_PARTIAL_COPY, true, "failed"},
        {"the parameters: no access to the address", Read::Text, ERROR_NOACCESS, true, "failed"},
        {"the parameters: fewer bytes copied than asked", Read::Peb, 0, true, "failed"},
    };
    for (const auto &read : reads) {
        Process process = parametersOnly();
        process.failingRead = read.read;
        process.readError = read.error;
        process.running = read.running;
        row(read.name, process, read.outcome, "parameters");
    }
    Process noParameters = parametersOnly();
    noParameters.noParameters = true;
    row("the parameters: none yet", noParameters, "failed", "parameters");
    Process oddParameters = parametersOnly();
    oddParameters.oddParametersLength = true;
    row("the parameters: an odd byte length", oddParameters, "failed", "parameters");

    // The first open, with the right that listing needs.
    Process firstDenied = answering({clientLine()});
    firstDenied.firstOpenError = ERROR_ACCESS_DENIED;
    row("the first open denied", firstDenied, "open denied", "none");
    Process firstGone = answering({clientLine()});
    firstGone.firstOpenError = ERROR_INVALID_PARAMETER;
    row("the first open finds it gone", firstGone, "open failed", "none");
    return table;
}

// The first difference between the arguments read and those expected, for
// the log; empty when there is none. Lengths rather than texts, which may
// hold NULs read from past the line's end.
std::string argumentsDiffer(const Arguments &read, const Arguments &expected)
{
    if (read.size() != expected.size())
        return "read " + std::to_string(read.size()) + " arguments, expected " + std::to_string(expected.size()) + "; ";
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (read[i] != expected[i]) {
            return "argument " + std::to_string(i) + " read with " + std::to_string(read[i].size())
                + " characters, expected '" + utf8(expected[i].substr(0, 60)) + "' ("
                + std::to_string(expected[i].size()) + "); ";
        }
    }
    return std::string();
}

// What went wrong in the row; empty when nothing did.
std::string check(const Row &row)
{
    FakeSystem system(row.process);
    const Win32ProcessCalls calls = system.calls();
    Win32ProcessSource source(calls);

    std::string outcome;
    std::vector<std::wstring> arguments;
    ProcessSource::OpenFailure failure = ProcessSource::OpenFailure::Failed;
    const ProcessSource::Handle handle = source.openProcess(clientPid, failure);
    if (handle == ProcessSource::noProcess) {
        outcome = failure == ProcessSource::OpenFailure::Denied ? "open denied" : "open failed";
    } else {
        outcome = readName(source.commandLine(handle, arguments));
        source.closeProcess(handle);
    }
    const char *way = handle == ProcessSource::noProcess ? "none" : system.parametersAsked ? "parameters" : "query";

    std::string wrong;
    if (outcome != row.outcome)
        wrong += "answered " + outcome + ", expected " + row.outcome + "; ";
    if (std::strcmp(way, row.way) != 0)
        wrong += std::string("went as far as ") + way + ", expected " + row.way + "; ";
    if (row.questions != 0 && system.questions != row.questions)
        wrong += "asked " + std::to_string(system.questions) + " times, expected " + std::to_string(row.questions) + "; ";
    if (outcome == "read")
        wrong += argumentsDiffer(arguments, row.process.lines.back());
    else if (!arguments.empty()) {
        wrong += "arguments given without a read; ";
    }
    for (const std::string &fault : system.handleFaults())
        wrong += fault + "; ";
    return wrong;
}

} // namespace

int main()
{
    int passed = 0;
    int failed = 0;
    for (const Row &row : rows()) {
        const std::string wrong = check(row);
        if (wrong.empty()) {
            std::printf("PASS: %s\n", row.name);
            ++passed;
        } else {
            std::printf("FAIL: %s: %s\n", row.name, wrong.c_str());
            ++failed;
        }
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
