#ifndef PROCFSPROCESSSOURCE_H
#define PROCFSPROCESSSOURCE_H

#include "discovery/processsource.h"

// The processes of this Linux machine, read from /proc. A process's name is
// the file name of its executable and its image path is the executable's
// absolute path. There are no drive letters, so paths come back as they are.
//
// When a process's executable cannot be read (another user's process),
// its name is taken from the first word of its command line instead, as a
// Windows snapshot names processes that this program may not open; such a
// process then yields an empty path.
//
// Names are kept from one list to the next, for the processes still there,
// and read again only as a process may have changed its program: a list
// reads the names of new processes (see ProcessCache in the source).
class ProcfsProcessSource : public ProcessSource
{
public:
    bool listProcesses(std::vector<ProcessEntry> &entries) override;
    // The handle is a descriptor of the process's /proc folder: it stays
    // bound to that process even when its id is reused.
    Handle openProcess(std::uint32_t pid, OpenFailure &failure) override;
    void closeProcess(Handle process) override;
    std::size_t imageFileName(Handle process, wchar_t *buffer, std::size_t capacity) override;
    std::size_t logicalDriveStrings(wchar_t *buffer, std::size_t capacity) override;
    std::size_t dosDeviceName(const wchar_t *driveName, wchar_t *buffer,
                              std::size_t capacity) override;
    // From the process's cmdline file, its arguments apart, each ended by
    // a NUL.
    CommandLineRead commandLine(Handle process, std::vector<std::wstring> &arguments) override;
    // From the process's status file: there, a process of its own rather
    // than a thread of another (whose ids open /proc folders too), and
    // neither a zombie nor dead. A status this program may not read is of
    // a process that is there.
    bool processRuns(std::uint32_t pid) override;
};

#endif
