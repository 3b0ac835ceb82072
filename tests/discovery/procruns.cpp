// Says for each process id given whether ProcfsProcessSource finds that it
// runs, and how opening its status file went for this program, one line
// each:
//   <pid> runs|gone <"readable" or the system's reason>
// tst_clientdiscovery runs it as another user, in a mount namespace whose
// /proc hides other users' processes, to see a process that may not be
// looked at.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "discovery/procfsprocesssource.h"

int main(int argc, char *argv[])
{
    ProcfsProcessSource source;
    for (int i = 1; i < argc; ++i) {
        const auto pid = std::uint32_t(std::strtoul(argv[i], nullptr, 10));
        const std::string status = "/proc/" + std::to_string(pid) + "/status";
        const int file = open(status.c_str(), O_RDONLY | O_CLOEXEC);
        const char *opened = file >= 0 ? "readable" : std::strerror(errno);
        if (file >= 0)
            close(file);
        std::printf("%u %s %s\n", unsigned(pid), source.processRuns(pid) ? "runs" : "gone", opened);
    }
    return 0;
}
