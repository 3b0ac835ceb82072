#ifndef CLIENTCREDENTIALS_H
#define CLIENTCREDENTIALS_H

#include <QString>

// The port and password of a client's local API, or why there are none.
struct ClientCredentials
{
    enum class Outcome {
        Found,
        NoClient,           // no lockfile (or one left behind, whose process no longer runs),
                            // and no window of the client with credentials on its command line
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
    // Why the lockfile cannot be opened, in the system's words, for the
    // window's line (LockfileUnopenable); the box keeps failureText().
    QString lockfileError;
    // The press's LockFileReader has shown this failure's box: the window
    // shows none of its own. False when the reader has not (found, or not
    // the lockfile's failure, or a lockfile read whose process has ended).
    bool failureShown = false;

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

class LockFileReader;

// The credentials of the client whose LeagueClient.exe is `exePath` (as the
// list shows it or the user typed it): from the lockfile in its folder when
// there is one whose process runs, else from the command line of a
// LeagueClientUx.exe that runs from that folder. A lockfile whose pid field
// is not a whole number cannot be checked, and is taken as it is.
//
// For a press, `reader` reads the lockfile and shows the box of its
// failure (failureShown); without one, for the window's own looks, nothing
// is shown.
ClientCredentials readClientCredentials(const QString &exePath, LockFileReader *reader = nullptr);

#endif
