#ifndef WIN32PROCESSSOURCE_H
#define WIN32PROCESSSOURCE_H

#include <string>

#include "discovery/processsource.h"

struct Win32ProcessCalls;

// The two ways in which commandLine() comes by a line.
enum class CommandLineWay {
    Query,      // the system's answer to ProcessCommandLineInformation
    Parameters, // the process's own parameters, read from its memory
};

// The processes and drives of this Windows machine, through the Toolhelp
// snapshot and the kernel's path calls. Windows only; needs no Qt.
class Win32ProcessSource : public ProcessSource
{
public:
    // Opens processes and reads their command lines through the system's
    // calls, or through `calls`, which must outlive the source.
    Win32ProcessSource();
    explicit Win32ProcessSource(const Win32ProcessCalls &calls);

    bool listProcesses(std::vector<ProcessEntry> &entries) override;
    Handle openProcess(std::uint32_t pid, OpenFailure &failure) override;
    void closeProcess(Handle process) override;
    std::size_t imageFileName(Handle process, wchar_t *buffer, std::size_t capacity) override;
    std::size_t logicalDriveStrings(wchar_t *buffer, std::size_t capacity) override;
    std::size_t dosDeviceName(const wchar_t *driveName, wchar_t *buffer,
                              std::size_t capacity) override;
    // Asks the system for the line (ProcessCommandLineInformation, Windows
    // 8.1 and later), and where it does not know that question (older
    // Windows, wine 8) reads it from the process's parameters in its
    // memory, which needs more rights of the process than the question.
    CommandLineRead commandLine(Handle process, std::vector<std::wstring> &arguments) override;
    // Opened with the limited right and SYNCHRONIZE, it runs while a wait
    // for it times out at once; where only the limited right is granted,
    // while its exit code says STILL_ACTIVE. Refused even that, it is there.
    bool processRuns(std::uint32_t pid) override;

    // commandLine() before the splitting: the line as the process holds
    // it, and in `taken` the way that gave the answer, whatever the answer.
    // From Query it goes on to Parameters where the system does not know
    // the question, as commandLine() does; from Parameters it goes there
    // at once. For the probes and tests, which must tell which way ran and
    // try the second where the first works.
    CommandLineRead readCommandLine(Handle process, CommandLineWay from, std::wstring &line,
                                    CommandLineWay &taken);

private:
    const Win32ProcessCalls &calls;
};

#endif
