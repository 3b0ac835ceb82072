#ifndef CLIENTSESSION_H
#define CLIENTSESSION_H

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

#include "api/botfiller.h"
#include "api/clientqueues.h"
#include "api/clientreply.h"
#include "api/lobbymanager.h"
#include "api/summonerinfo.h"
#include "discovery/clientcredentials.h"

// One run of the chosen client, from the moment its credentials are known
// until it quits or starts again: its API, the requests sent to it and
// their answers, the summoner signed in and whether lobbies may be created
// for it. Everything it knows belongs to this run alone; the window shows
// it and keeps no copy.
//
// Every request carries a tag of its place among the requests of its kind;
// an answer that a later request of its kind has overtaken is left aside
// here, so nothing on screen changes for it.
class ClientSession : public QObject
{
    Q_OBJECT

public:
    // Where the summoner's read stands.
    enum class Phase {
        Reading,    // asked for
        Connecting, // the API refuses connections yet: asked again, spaced out
        SigningIn,  // the API says nobody is signed in yet: asked again
        Ready,      // read
        Failed,     // the read failed otherwise; a press may try again
    };
    enum class Kind { Summoner, Queues, Lobby, Bots, BotDifficulties };

    // Waits between automatic reads: doubled from the first to the last.
    static constexpr int firstRetryMs = 1000;
    static constexpr int lastRetryMs = 10000;

    // `run` numbers the runs followed, for the tags and the log.
    ClientSession(const ClientCredentials &credentials, int run, QObject *parent = nullptr);
    ~ClientSession() override;

    // Reads the summoner, and goes on by itself from there.
    void start();
    // The run is over: nothing more is sent, and nothing more is said.
    void end();

    Phase phase() const { return currentPhase; }
    // The summoner as read last: a default record before any read, or
    // after a read that found nobody; without a name (and with nothing but
    // its id) when the client's answer named none.
    SummonerInfo summoner() const { return currentSummoner; }
    // Lobbies may be created once a summoner with an id has been read.
    bool canCreate() const { return currentSummoner.summonerId != 0; }
    // Counts the summoner's changes: what was shown for an earlier count
    // has been overtaken.
    int summonerGeneration() const { return summonerChanges; }
    bool isFilling() const;
    // The seconds after which a request with no byte moving is given up.
    int timeoutSeconds() const;
    void setTransferTimeout(int ms) { api->setTransferTimeout(ms); }

    // Presses.
    void readSummoner();
    void createLobbyFromJson(const QString &json);
    void createLobbyFromQueueId(quint16 queueId);
    void createPracticeToolLobby(const QString &lobbyName);
    // Fills the empty seats of the client's custom lobby with bots of that
    // difficulty (none: the easiest on offer). False, with nothing sent,
    // while a fill is under way.
    bool fillBots(const QString &difficulty);

signals:
    void phaseChanged(ClientSession::Phase phase);
    // The answer to the latest summoner read, with the summoner already
    // taken from it. A read the session made by itself is told of only
    // when it ends the waiting: read, or failed for a reason that waiting
    // does not mend.
    void summonerAnswered(const ClientReply &reply, bool pressed);
    void lobbyAnswered(const ClientReply &reply, std::optional<int> askedQueue);
    void queuesRead(const QList<ClientQueue> &queues);
    void queuesFailed(const ClientReply &reply);
    void botsFilled(const BotFillResult &result);
    void fillingChanged(bool filling);
    void botDifficultiesRead(const QList<BotDifficulty> &difficulties);
    void botDifficultiesFailed(const ClientReply &reply);

private:
    void readAutomatically();
    void sendSummonerRead(bool pressed);
    void onSummonerAnswered(const ClientReply &reply);
    void onLobbyAnswered(const ClientReply &reply, std::optional<int> askedQueue);
    void sendLobby(const std::function<void(RequestTag)> &send);
    void readBotDifficulties();
    void waitAndRetry(Phase phase);
    void setPhase(Phase phase);
    void setSummoner(const SummonerInfo &info);
    RequestTag nextTag(Kind kind);
    bool isCurrent(RequestTag tag, Kind kind) const;
    BotFiller *bots();

    const int run;
    LobbyManager *api;
    BotFiller *botFiller = nullptr;
    QTimer retryTimer;
    bool ended = false;

    Phase currentPhase = Phase::Reading;
    bool phaseSaid = false; // phaseChanged() told of currentPhase
    int retryMs = firstRetryMs;
    SummonerInfo currentSummoner;
    int summonerChanges = 0;
    bool summonerPending = false;
    bool summonerPressed = false;
    // Each request's place among those of its kind.
    QHash<int, int> latest;
};

#endif
