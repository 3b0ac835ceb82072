#ifndef CLIENTWATCHER_H
#define CLIENTWATCHER_H

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "discovery/clientcredentials.h"
#include "discovery/clientdiscovery.h"
#include "discovery/lockfilereader.h"

// Watches the running clients and the one chosen: looks for clients every
// couple of seconds, reads the chosen one's credentials where it keeps them
// whenever its processes or its lockfile change, and says when a run of it
// starts and when that run ends. A run is one start of the client: a
// client started again has a new process, port and password, and is a new
// run. What happens within a run is the ClientSession's.
class ClientWatcher : public QObject
{
    Q_OBJECT

public:
    // Where the chosen client is, as far as its processes and credentials
    // tell.
    enum class State {
        None,       // nothing chosen, or the chosen client does not run
        Gone,       // the chosen client quit
        Starting,   // it runs, its credentials are not where they are read yet
        Denied,     // its window's command line is closed to this program
        Unreadable, // its lockfile is there but cannot be read
        Running,    // a run is under way: its credentials are known
    };

    static constexpr int lookIntervalMs = 2000;
    // A typed path is looked at once the user has stopped typing this long.
    static constexpr int typingPauseMs = 700;

    explicit ClientWatcher(QObject *parent = nullptr);

    // Looks now and every couple of seconds from now on.
    void start();
    bool isStarted() const { return started; }

    // The client to follow: an entry of the list, or a path the user typed.
    void choose(const QString &exePath, bool typed);
    // Looks for clients now, as it does every couple of seconds.
    void lookNow();

    QStringList listedClients() const { return listed; }
    QString exePath() const { return chosenPath; }
    bool isTyped() const { return typed; }
    State state() const { return currentState; }
    // The credentials of the run under way; not found() when none is.
    ClientCredentials credentials() const { return current; }

    // For a press: reads the chosen client's credentials afresh, the
    // lockfile through `reader`, whose box tells the user what failed. A
    // client started again since the last look is a new run; one whose
    // credentials are gone has quit. Nothing may be sent unless the
    // credentials were found.
    ClientCredentials prepareForPress(LockFileReader *reader);

signals:
    // The running clients listed, or the list's choice, changed.
    void listChanged();
    void stateChanged(ClientWatcher::State state);
    // A run of the chosen client begins: everything of the one before, if
    // any, has ended first (runEnded()).
    void runStarted(const ClientCredentials &credentials);
    // The run followed ends: the client quit, started again, or another
    // was chosen. Nothing read of it belongs to what follows.
    void runEnded();

private:
    // What runs of the chosen client, and what its lockfile looks like.
    struct Presence
    {
        QList<quint32> clientPids;
        QList<quint32> uxPids;
        LockFileReader::Stamp lockFile;
        bool operator==(const Presence &other) const
        {
            return clientPids == other.clientPids && uxPids == other.uxPids && lockFile == other.lockFile;
        }
        bool operator!=(const Presence &other) const { return !(*this == other); }
    };

    void look();
    void followChosen(const QList<RunningClient> &clients);
    Presence presenceOf(const QList<RunningClient> &clients) const;
    void take(const ClientCredentials &read);
    void endRun();
    void setState(State state);

    QTimer lookTimer;
    QTimer typingTimer;
    bool started = false;
    bool pressing = false; // a press reads the credentials now

    QStringList listed;
    QString chosenPath;
    bool typed = false;
    Presence presence;
    // What the last read found: the credentials of the run under way, or
    // why there are none.
    ClientCredentials current;
    bool running = false;
    State currentState = State::None;
    bool stateSaid = false; // stateChanged() told of currentState
};

#endif
