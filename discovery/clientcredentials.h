#ifndef CLIENTCREDENTIALS_H
#define CLIENTCREDENTIALS_H

#include <QString>

// The port and password of a client's local API, or why there are none.
struct ClientCredentials
{
    enum class Outcome {
        Found,
        NoClient,           // no lockfile, and no window of the client with credentials on its command line
        LockfileUnopenable, // the lockfile is there but cannot be opened
        LockfileMalformed,  // the lockfile is not "name:pid:port:password:protocol"
        CommandLineDenied,  // no lockfile, and the window's command line may not be read
    };
    enum class Source {
        Lockfile,    // Riot's client keeps one in its folder
        CommandLine, // the Chinese servers' client keeps none: its window's
    };

    Outcome outcome = Outcome::NoClient;
    Source source = Source::Lockfile;
    QString port;
    QString password;
    // The lockfile's process id, or the window's: a client started again
    // has a new one even should its port and password be the same.
    QString pid;

    bool found() const { return outcome == Outcome::Found; }
    // What the box of a press says when none were found; empty when found.
    QString failureText() const;
    // The same run of the same client.
    bool sameAs(const ClientCredentials &other) const
    {
        return outcome == other.outcome && source == other.source && port == other.port
            && password == other.password && pid == other.pid;
    }
};

// The credentials of the client whose LeagueClient.exe is `exePath` (as the
// list shows it or the user typed it): from the lockfile in its folder when
// there is one, else from the command line of a LeagueClientUx.exe that runs
// from that folder. Reads files and the process list; shows nothing.
ClientCredentials readClientCredentials(const QString &exePath);

#endif
