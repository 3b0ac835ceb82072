// Runs the search for clients (LeagueClient.exe, and the client's window
// LeagueClientUx.exe) through the real Windows calls and prints, one per
// line:
//   image: <path>             each image path the system gave, device form
//   device: <drive> <device>  each drive's device name the system gave
//   entry: <path>             each client findClientProcesses() listed
// Given client folders (drive-letter form, no closing backslash), it then
// looks at the clients' windows more closely, and prints for each
// LeagueClientUx.exe that runs, in the system's order:
//   ux: <pid> <path>          its executable, as the system names it
//   read <pid>: <read|denied|failed> <milliseconds> ms
//                             what commandLine() answered, and how long it took
//   argument <pid>: <text>    each argument it gave, the program's name first
//   way <pid>: <query|parameters>  the way readCommandLine() took from
//                             the query, as commandLine() does
//   line <pid>: <text>        the line it read that way
//   parameters <pid>: <read|denied|failed>  readCommandLine() sent to
//                             the process's parameters at once
//   parameters-line <pid>: <text>  the line it read there
// and for each folder, in the order given:
//   credentials: <found <pid> <port> <token>|denied|notfound>
//                             findUxCredentials() for the windows in it
// in UTF-8, so that a script can check the answer. The tokens are the
// tests' own; the program never prints a command line.
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "discovery/executablepaths.h"
#include "discovery/win32processsource.h"
#include "tests/discovery/windows/readname.h"
#include "tests/windows/probes/utf8.h"

namespace {

const std::wstring clientName = L"LeagueClient.exe";
const std::wstring uxName = L"LeagueClientUx.exe";

void printLine(const char *label, const std::wstring &text)
{
    std::printf("%s: %s\n", label, utf8(text).c_str());
}

std::wstring firstString(const wchar_t *buffer, std::size_t length)
{
    return std::wstring(buffer, std::wcslen(buffer) < length ? std::wcslen(buffer) : length);
}

// Passes every call on to Windows and prints what came back.
class ReportingSource : public Win32ProcessSource
{
public:
    std::size_t imageFileName(Handle process, wchar_t *buffer, std::size_t capacity) override
    {
        const std::size_t length = Win32ProcessSource::imageFileName(process, buffer, capacity);
        if (length > 0)
            printLine("image", firstString(buffer, length));
        return length;
    }

    std::size_t dosDeviceName(const wchar_t *driveName, wchar_t *buffer,
                              std::size_t capacity) override
    {
        const std::size_t length = Win32ProcessSource::dosDeviceName(driveName, buffer, capacity);
        if (length > 0)
            printLine("device", std::wstring(driveName) + L' ' + firstString(buffer, length));
        return length;
    }
};

// The executable's path as the system gives it in drive-letter form: the
// window is told apart by it, not by the command line under test.
std::wstring executable(ProcessSource::Handle process)
{
    wchar_t path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (!QueryFullProcessImageNameW(reinterpret_cast<HANDLE>(process), 0, path, &size))
        return L"?";
    return std::wstring(path, size);
}

double milliseconds(const LARGE_INTEGER &from, const LARGE_INTEGER &to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// What each of the clients' windows answers, both ways.
void reportWindows(Win32ProcessSource &source)
{
    std::vector<ProcessEntry> processes;
    if (!source.listProcesses(processes)) {
        std::printf("no process list\n");
        return;
    }
    for (const ProcessEntry &process : processes) {
        if (process.exeFile != uxName)
            continue;
        const unsigned pid = process.pid;
        ProcessSource::OpenFailure failure = ProcessSource::OpenFailure::Failed;
        const ProcessSource::Handle handle = source.openProcess(process.pid, failure);
        if (handle == ProcessSource::noProcess) {
            std::printf("ux: %u not opened (%s)\n", pid,
                        failure == ProcessSource::OpenFailure::Denied ? "denied" : "failed");
            continue;
        }
        std::printf("ux: %u %s\n", pid, utf8(executable(handle)).c_str());

        std::vector<std::wstring> arguments;
        LARGE_INTEGER before, after;
        QueryPerformanceCounter(&before);
        const ProcessSource::CommandLineRead read = source.commandLine(handle, arguments);
        QueryPerformanceCounter(&after);
        std::printf("read %u: %s %.3f ms\n", pid, readName(read), milliseconds(before, after));
        for (const std::wstring &argument : arguments)
            std::printf("argument %u: %s\n", pid, utf8(argument).c_str());

        std::wstring line;
        CommandLineWay taken = CommandLineWay::Query;
        source.readCommandLine(handle, CommandLineWay::Query, line, taken);
        std::printf("way %u: %s\n", pid, taken == CommandLineWay::Query ? "query" : "parameters");
        std::printf("line %u: %s\n", pid, utf8(line).c_str());

        std::wstring parametersLine;
        std::printf("parameters %u: %s\n", pid,
                    readName(source.readCommandLine(handle, CommandLineWay::Parameters,
                                                    parametersLine, taken)));
        std::printf("parameters-line %u: %s\n", pid, utf8(parametersLine).c_str());
        source.closeProcess(handle);
    }
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    ReportingSource source;
    for (const ClientProcesses &client : findClientProcesses(source, clientName, uxName))
        printLine("entry", client.path);
    if (argc < 2)
        return 0;

    // Without the reports of every call: the searches below ask for the
    // same paths again.
    Win32ProcessSource quiet;
    reportWindows(quiet);
    for (int i = 1; i < argc; ++i) {
        const std::wstring folder = argv[i];
        const UxLookup lookup = findUxCredentials(quiet, uxName, [&folder](const std::wstring &path) {
            const std::size_t separator = path.find_last_of(L'\\');
            return separator != std::wstring::npos && path.compare(0, separator, folder) == 0
                && separator == folder.size();
        });
        switch (lookup.outcome) {
        case UxLookup::Outcome::Found:
            std::printf("credentials: found %u %s %s\n", unsigned(lookup.pid),
                        utf8(lookup.credentials.port).c_str(), utf8(lookup.credentials.token).c_str());
            break;
        case UxLookup::Outcome::Denied:
            std::printf("credentials: denied\n");
            break;
        case UxLookup::Outcome::NotFound:
            std::printf("credentials: notfound\n");
            break;
        }
    }
    return 0;
}
