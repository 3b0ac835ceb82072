// findClientPaths("LeagueClient.exe") over this machine's /proc, as the path
// list calls it (LeagueClient.exe, and LeagueClientUx.exe of a client without
// the first), timed in the process. Prints one line per call, then what the last call found:
//   walk <ns>
//   found <number of paths>
//   path <path>              one per path found
//
//   bench-discovery <calls>

#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

#include "discovery/clientdiscovery.h"
#include "measure.h"

int main(int argc, char *argv[])
{
    const int calls = argc > 1 ? std::atoi(argv[1]) : 1;
    QStringList paths;
    for (int i = 0; i < calls; ++i) {
        const std::int64_t start = Measure::nowNs();
        paths = findClientPaths(QStringLiteral("LeagueClient.exe"));
        std::printf("walk %lld\n", static_cast<long long>(Measure::nowNs() - start));
    }
    std::printf("found %d\n", int(paths.size()));
    for (const QString &path : paths)
        std::printf("path %s\n", qPrintable(path));
    return 0;
}
