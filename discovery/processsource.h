#ifndef PROCESSSOURCE_H
#define PROCESSSOURCE_H

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

// One process as the system lists it: the executable's file name, without
// its folder, and the process id.
struct ProcessEntry
{
    std::wstring exeFile;
    std::uint32_t pid = 0;
};

// What the search for client executables needs of the operating system.
// Shaped after the Windows calls it is built on: the caller owns the
// buffers and says how large they are, and a source writes a terminated
// string only when it fits. Plain C++, so that the Windows side also
// builds without Qt.
class ProcessSource
{
public:
    // An opened process; noProcess when it could not be opened.
    using Handle = std::intptr_t;
    static constexpr Handle noProcess = -1;

    virtual ~ProcessSource() = default;

    // Every running process, in the system's order; false when the list
    // could not be taken.
    virtual bool listProcesses(std::vector<ProcessEntry> &entries) = 0;

    // Why a process could not be opened.
    enum class OpenFailure {
        Denied, // the system refused this program the right to open it
        Failed, // gone, or not to be opened for another reason
    };

    // Every handle returned other than noProcess must be closed. On
    // noProcess, `failure` says why.
    virtual Handle openProcess(std::uint32_t pid, OpenFailure &failure) = 0;
    virtual void closeProcess(Handle process) = 0;

    // The executable's full path in the system's device form. Returns its
    // length, or 0 when it cannot be obtained or does not fit.
    virtual std::size_t imageFileName(Handle process, wchar_t *buffer,
                                      std::size_t capacity) = 0;

    // The drive roots ("C:\"), each terminated, the list closed by an empty
    // string. Returns the length without the closing terminator, 0 on
    // failure, or the length needed (unwritten) when the buffer is too small.
    virtual std::size_t logicalDriveStrings(wchar_t *buffer, std::size_t capacity) = 0;

    // The device name that a drive name ("C:") stands for, as the first
    // string in the buffer. Returns the characters written, 0 on failure or
    // when it does not fit.
    virtual std::size_t dosDeviceName(const wchar_t *driveName, wchar_t *buffer,
                                      std::size_t capacity) = 0;

    // How reading a process's command line went.
    enum class CommandLineRead {
        Read,
        Denied, // the system refused this program the right to read it
        Failed, // gone, still starting, or not to be read for another reason
    };

    // The arguments the process was started with, its program's name
    // first. Windows keeps them as one line, split by its own rules
    // (splitWindowsCommandLine); other systems keep them apart.
    virtual CommandLineRead commandLine(Handle process, std::vector<std::wstring> &arguments) = 0;

    // Whether a process of this id runs: it is there and has not ended. One
    // that has ended while something still holds it (a zombie, an open
    // handle) does not run; one this program may not look at does, since
    // the system only refuses what is there. A client killed outright
    // leaves its lockfile behind, naming a process that this tells gone.
    virtual bool processRuns(std::uint32_t pid) = 0;

protected:
    // Writes text and its terminator when both fit, as the system's calls
    // do, and returns the length of text; 0 when the buffer is too small.
    static std::size_t writeTerminated(const std::wstring &text, wchar_t *buffer,
                                       std::size_t capacity)
    {
        if (text.size() >= capacity)
            return 0;
        text.copy(buffer, text.size());
        buffer[text.size()] = L'\0';
        return text.size();
    }
};

#endif
