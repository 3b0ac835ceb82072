#ifndef EXECUTABLEPATHS_H
#define EXECUTABLEPATHS_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "discovery/commandline.h"

class ProcessSource;

// The processes of one client, found by the folder they run from.
struct ClientProcesses
{
    std::wstring path;                     // of clientName in the client's folder
    std::vector<std::uint32_t> clientPids; // processes named clientName
    std::vector<std::uint32_t> uxPids;     // processes named uxName, the client's window
};

// The clients that run, in the order in which the source lists their first
// process, with the processes behind each. A process named clientName
// (compared case-sensitively) gives its client by its own path, in
// drive-letter form; one named uxName, the client's window, which runs from
// the same folder, gives it by the path of clientName beside it. So a client
// of which both run is listed once, and one of which only the window runs
// is listed all the same.
//
// A process that cannot be opened or read, or whose drive mapping breaks
// off at a drive without a device name, gives the empty path, which all
// such processes share; one whose volume no drive letter stands for keeps
// the device form. A name of 50 or more characters matches nothing.
std::vector<ClientProcesses> findClientProcesses(ProcessSource &source, const std::wstring &clientName,
                                                 const std::wstring &uxName);

// What the processes named uxName that run from a client's folder say of
// the client's API.
struct UxLookup
{
    enum class Outcome {
        Found,    // credentials, from the command line of process `pid`
        Denied,   // one of them runs there, and its command line may not be read;
                  // or one of that name, wherever it runs, may not be opened at all
        NotFound, // none runs there, or none was started with credentials
    };
    Outcome outcome = Outcome::NotFound;
    UxCredentials credentials;
    std::uint32_t pid = 0;
};

// Looks at the processes named uxName whose executable's path (drive-letter
// form) `inFolder` accepts, in the source's order, and takes the
// credentials of the first whose command line carries them. Command lines
// are read of those processes alone. Without credentials, the answer is
// Denied when the system refused this program the command line of one of
// them, or refused to open any process named uxName: the path of a process
// that cannot be opened is unknown, so it may run from the folder.
UxLookup findUxCredentials(ProcessSource &source, const std::wstring &uxName,
                           const std::function<bool(const std::wstring &exePath)> &inFolder);

#endif
