#ifndef CLIENTSESSION_H
#define CLIENTSESSION_H

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

#include "api/botfiller.h"
#include "api/clientqueues.h"
#include "api/clientreply.h"
#include "api/lobby.h"
#include "api/lobbymanager.h"
#include "api/summonerinfo.h"
#include "discovery/clientcredentials.h"

class EventStream;
struct ClientEvent;
class QJsonObject;

// One run of the chosen client, from the moment its credentials are known
// until it quits or starts again: its API and event stream, the requests
// sent to it and their answers, the summoner signed in and whether lobbies
// may be created for it, the lobby it is in and its game's phase.
// Everything it knows belongs to this run alone; the window shows it and
// keeps no copy.
//
// The client tells every change on its event stream: the session follows
// the summoner, the lobby and the game's phase there, and asks the client
// nothing while nothing changes. A client whose stream cannot be opened is
// followed as before it had one: its summoner is read, and read again,
// spaced out, while it starts and until somebody signs in.
//
// Every request carries a tag of its place among the requests of its kind;
// an answer that a later request of its kind, or an event, has overtaken
// is left aside here, so nothing on screen changes for it.
class ClientSession : public QObject
{
    Q_OBJECT

public:
    // Where the summoner's read stands.
    enum class Phase {
        Reading,    // asked for
        Connecting, // the API refuses connections yet: asked again, spaced out
        SigningIn,  // nobody is signed in yet
        Ready,      // read
        Failed,     // the read failed otherwise; a press may try again
    };
    // Connecting or SigningIn: what the read met mends itself.
    static bool isWaiting(Phase phase);
    // What is known of the client's lobby.
    enum class LobbyState {
        Unknown, // not read yet, or not followed: the stream is not open
        None,    // the client is in no lobby
        Known,   // lobby() holds it
    };
    enum class Kind { Summoner, Queues, Lobby, Bots, BotOffer };

    // Waits between automatic reads, and between attempts to open the
    // stream again: doubled from the first to the last.
    static constexpr int firstRetryMs = 1000;
    static constexpr int lastRetryMs = 10000;
    // A client that answers requests but refuses the stream is asked for
    // it this many times in all, this far apart at first.
    static constexpr int streamAttempts = 3;
    static constexpr int refusedStreamRetryMs = 10000;
    // What the stream follows is read when it opens; a read that brings no
    // answer is made this many times in all.
    static constexpr int initialReadAttempts = 3;

    // `run` numbers the runs followed, for the tags and the log.
    ClientSession(const ClientCredentials &credentials, int run, QObject *parent = nullptr);
    ~ClientSession() override;

    // Opens the event stream and reads the summoner, and goes on by itself
    // from there.
    void start();
    // The run is over: nothing more is sent, and nothing more is said.
    void end();

    Phase phase() const { return currentPhase; }
    // The summoner as read last: a default record before any read, or
    // after a read that found nobody; without a name (and with nothing but
    // its id) when the client named none.
    SummonerInfo summoner() const { return currentSummoner; }
    // Lobbies may be created once a summoner with an id has been read.
    bool canCreate() const { return currentSummoner.summonerId != 0; }
    // Counts the summoner's changes: what was shown for an earlier count
    // has been overtaken.
    int summonerGeneration() const { return summonerChanges; }
    bool isStreamOpen() const;
    LobbyState lobbyState() const { return currentLobbyState; }
    // The lobby the client is in, when lobbyState() is Known.
    const ClientLobby &lobby() const { return currentLobby; }
    // Riot IDs by puuid, of the people seen in lobbies of this run, and
    // champions' names by id, as the client's bot list names them.
    const QHash<QString, QString> &riotIds() const { return riotIdsByPuuid; }
    const QHash<int, QString> &championNames() const { return championNamesById; }
    // The game's phase as the client names it ("Lobby", "ChampSelect");
    // empty while not known.
    QString gameflowPhase() const { return currentGameflowPhase; }
    bool isFilling() const;
    // The seconds after which a request with no byte moving is given up.
    int timeoutSeconds() const;
    void setTransferTimeout(int ms);

    // Presses.
    void readSummoner();
    void createLobbyFromJson(const QString &json);
    void createLobbyFromQueueId(quint16 queueId);
    void createPracticeToolLobby(const QString &lobbyName);
    // Fills the empty seats of the client's custom lobby with bots of that
    // difficulty (none: the easiest on offer). False when nothing was sent:
    // a fill is under way already, or the lobby followed has no seat for a
    // bot, which botsFilled() has said.
    bool fillBots(const QString &difficulty);

signals:
    void phaseChanged(ClientSession::Phase phase);
    // The answer to the latest summoner read, with the summoner already
    // taken from it. A read the session made by itself is told of only
    // when it ends the waiting: read, or failed for a reason that waiting
    // does not mend.
    void summonerAnswered(const ClientReply &reply, bool pressed);
    // The client told of a change of the summoner by itself: `news` when
    // it is another summoner, or none, or a name where there was none,
    // rather than a level or experience gained.
    void summonerChanged(bool news);
    void lobbyAnswered(const ClientReply &reply, std::optional<int> askedQueue);
    void queuesRead(const QList<ClientQueue> &queues);
    void queuesFailed(const ClientReply &reply);
    void botsFilled(const BotFillResult &result);
    void fillingChanged(bool filling);
    void botDifficultiesRead(const QList<BotDifficulty> &difficulties);
    void botDifficultiesFailed(const ClientReply &reply);
    // What lobby(), lobbyState(), riotIds() or championNames() hold changed.
    void lobbyChanged();
    void gameflowPhaseChanged();

private:
    void openStream();
    void onStreamOpened();
    void onStreamClosed(bool wasOpen);
    void streamRefused();
    void onEvent(const ClientEvent &event);
    void onSummonerEvent(const ClientEvent &event);
    void onLobbyEvent(const ClientEvent &event);
    bool isAnotherLobby(const ClientEvent &event, const ClientLobby &lobby) const;
    void readAutomatically();
    void sendSummonerRead(bool pressed);
    void onSummonerAnswered(const ClientReply &reply);
    void readAgain(const ClientReply &reply, const SummonerInfo &info);
    void onLobbyAnswered(const ClientReply &reply, std::optional<int> askedQueue);
    void sendLobby(const std::function<void(RequestTag)> &send);
    void readLobby(int attempt = 0);
    void readGameflowPhase(int attempt = 0);
    void retryRead(const std::function<void()> &read, int attempt);
    void get(const QString &path, const std::function<void(const ClientReply &)> &answered);
    void setLobby(LobbyState state, const ClientLobby &lobby = ClientLobby());
    void learnNames();
    void learnRiotId(const QJsonObject &summoner);
    bool nameChampion(int championId, const QString &name);
    void readRiotId(const QString &puuid);
    void readBotOffer();
    void takeBotOffer(const QList<AvailableBot> &bots);
    std::optional<BotFillResult::Outcome> fillRefusal() const;
    void waitAndRetry(Phase phase);
    void setPhase(Phase phase);
    void setSummoner(const SummonerInfo &info);
    RequestTag nextTag(Kind kind);
    bool isCurrent(RequestTag tag, Kind kind) const;
    BotFiller *bots();

    const int run;
    const ClientCredentials credentials;
    LobbyManager *api;
    EventStream *stream;
    BotFiller *botFiller = nullptr;
    QTimer retryTimer;
    QTimer streamTimer;
    bool ended = false;

    Phase currentPhase = Phase::Reading;
    bool phaseSaid = false; // phaseChanged() told of currentPhase
    int retryMs = firstRetryMs;
    SummonerInfo currentSummoner;
    int summonerChanges = 0;
    bool summonerPending = false;
    bool summonerPressed = false;
    int summonerEventsAtRead = 0;
    int summonerEvents = 0;

    // The stream: how often it was refused although the API answered, and
    // the wait before it is opened again after the client closed it.
    bool apiAnswered = false;
    int streamRefusals = 0;
    int streamRetryMs = firstRetryMs;

    LobbyState currentLobbyState = LobbyState::Unknown;
    ClientLobby currentLobby;
    int lobbyEvents = 0;
    int lobbyEventsAtPress = 0; // lobbyEvents when the last lobby press was sent
    QString currentGameflowPhase;
    int gameflowEvents = 0;
    QHash<QString, QString> riotIdsByPuuid;
    QSet<QString> riotIdsAsked;
    QHash<int, QString> championNamesById;
    bool botOfferAsked = false;

    // Each request's place among those of its kind.
    QHash<int, int> latest;
};

#endif
