#ifndef CHOSENCLIENT_H
#define CHOSENCLIENT_H

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "api/botfiller.h"
#include "api/lobbymanager.h"
#include "discovery/clientcredentials.h"
#include "discovery/clientdiscovery.h"
#include "discovery/lockfilereader.h"

class QWidget;

// The client the window shows, followed by itself: the running clients are
// looked for every couple of seconds, the chosen one's credentials are read
// where it keeps them whenever its processes or its lockfile change, and
// its summoner is read as soon as its API answers. Automatic work only
// reads, and only while there is something to wait for: once the summoner
// is read, nothing goes to the client until a press or a change.
//
// Every request carries a tag of the client's run and of its place among
// requests of its kind; an answer that another run or a later request of
// its kind has overtaken is dropped here, so that nothing on screen
// changes for it.
class ChosenClient : public QObject
{
    Q_OBJECT

public:
    // Where the window is with the chosen client, beyond the answers to
    // presses.
    enum class Phase {
        None,       // nothing chosen, or the chosen client does not run
        Gone,       // the chosen client quit
        Starting,   // it runs, its credentials are not where they are read yet
        Denied,     // its window's command line is closed to this program
        Reading,    // its summoner is asked for
        Connecting, // its API refuses connections yet: asked again, spaced out
        SigningIn,  // its API says nobody is signed in yet: asked again
        Ready,      // its summoner is read
        Failed,     // the read failed otherwise; a press may try again
    };
    enum class Kind { Summoner, Queues, Lobby, Bots, BotDifficulties };

    static constexpr int lookIntervalMs = 2000;
    // A typed path is looked at once the user has stopped typing this long.
    static constexpr int typingPauseMs = 700;
    // Waits between automatic reads: doubled from the first to the last.
    static constexpr int firstRetryMs = 1000;
    static constexpr int lastRetryMs = 10000;

    explicit ChosenClient(QObject *parent = nullptr);
    ~ChosenClient() override;

    // Following begins when `window` has painted its first frame, which
    // waits for none of it.
    void followOnceShown(QWidget *window);

    // The client to show: an entry of the list, or a path the user typed.
    void choose(const QString &exePath, bool typed);
    // Looks for clients now, as it does every couple of seconds.
    void lookNow();

    QStringList listedClients() const { return listed; }
    QString exePath() const { return chosenPath; }
    bool isTyped() const { return typed; }
    Phase phase() const { return currentPhase; }

    // For a press: reads the chosen client's credentials afresh and hands
    // them to the client API. A client started again since the last look
    // is taken as a new run (runChanged()); one whose credentials are gone
    // has quit. Nothing may be sent unless the credentials were found.
    ClientCredentials prepareForPress();
    // The summoner, asked for by a press.
    void readSummoner();
    // The client API, made at the first need: making a network access
    // manager loads the TLS configuration, which the first frame need not
    // wait for.
    LobbyManager *api();
    // The tag of a new request of `kind` to the client followed now.
    RequestTag nextTag(Kind kind);
    // Fills the empty seats of the client's custom lobby with bots of that
    // difficulty (none: the easiest on offer); and reads only which
    // difficulties are on offer.
    void fillBots(const QString &difficulty);
    void readBotDifficulties();

signals:
    // The running clients listed, or the list's choice, changed.
    void listChanged();
    // The client followed is another one, or the same started again, or
    // none: nothing read of the one before belongs to it.
    void runChanged();
    void phaseChanged(Phase phase);
    // Answers of the client followed now to the latest request of their
    // kind. A summoner read that the window asked for by itself comes only
    // when it ends the waiting: read, or failed for a reason that waiting
    // does not mend.
    void summonerAnswered(const ClientAnswer &answer, bool automatic);
    void lobbyAnswered(const ClientAnswer &answer);
    void queuesRead(const QList<ClientQueue> &queues);
    void queuesFailed(const QueueListFailure &failure);
    void botsFilled(const BotFillResult &result);
    void botDifficultiesRead(const QList<BotDifficulty> &difficulties);
    void botDifficultiesFailed(const ClientReply &reply);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What runs of the chosen client, and what its lockfile looks like.
    struct Presence
    {
        QList<quint32> clientPids;
        QList<quint32> uxPids;
        LockFileReader::Stamp lockFile;
        bool running() const { return !clientPids.isEmpty() || !uxPids.isEmpty() || lockFile.size >= 0; }
        bool operator==(const Presence &other) const
        {
            return clientPids == other.clientPids && uxPids == other.uxPids && lockFile == other.lockFile;
        }
        bool operator!=(const Presence &other) const { return !(*this == other); }
    };

    void start();
    void look();
    void followChosen(const QList<RunningClient> &clients);
    Presence presenceOf(const QList<RunningClient> &clients) const;
    void takeCredentials(const ClientCredentials &read);
    void startRun(const ClientCredentials &read);
    void endRun(Phase phase);
    void newRun();
    void readAutomatically();
    void sendSummonerRead(bool automatic);
    void waitAndRetry(Phase phase);
    void setPhase(Phase phase);
    bool isCurrent(RequestTag tag, Kind kind) const;
    void onAnswered(const ClientAnswer &answer);
    void onSummonerAnswered(const ClientAnswer &answer);

    BotFiller *bots();

    LobbyManager *lobbyManager = nullptr;
    BotFiller *botFiller = nullptr;
    QTimer lookTimer;
    QTimer typingTimer;
    QTimer retryTimer;
    bool started = false;
    QWidget *shownWindow = nullptr;

    QStringList listed;
    QString chosenPath;
    bool typed = false;
    Presence presence;
    ClientCredentials credentials;
    Phase currentPhase = Phase::None;
    bool phaseSaid = false; // phaseChanged() told of currentPhase
    int retryMs = firstRetryMs;

    // The run followed now; each request's place among those of its kind.
    int run = 0;
    QHash<int, int> latest;
    bool summonerPending = false;
    bool summonerAutomatic = false;
};

#endif
