#ifndef SIMULATEDCLIENT_H
#define SIMULATEDCLIENT_H

#include "tools/simulatedclient/recordedrequest.h"
#include "tools/simulatedclient/resourceevent.h"
#include "tools/simulatedclient/simulatedbots.h"
#include "tools/simulatedclient/simulatedlobby.h"
#include "tools/simulatedclient/simulatedqueues.h"
#include "tools/simulatedclient/simulatedsummoner.h"
#include "tools/simulatedclient/tlsserver.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QJsonValue;
class QSslSocket;
class StreamConnection;

// A stand-in for the game client's local API: HTTPS on 127.0.0.1 with a
// certificate made at every start, TLS 1.2 only, HTTP/1.1 with keep-alive,
// and Basic authentication as user "riot" with a random password. It
// answers the current-summoner, queue-list, lobby, custom-lobby bot,
// game-flow phase and summoner-by-puuid endpoints and records every request
// it receives. On the same port it opens the client's event stream: a
// WebSocket upgrade of GET / (after the same Basic authorization), then
// WAMP 1.0, with an event for every change of the signed-in summoner, the
// lobby and the game-flow phase to each stream subscribed to its topic.
class SimulatedClient : public QObject
{
    Q_OBJECT

public:
    static inline const QByteArray summonerPath = QByteArrayLiteral("/lol-summoner/v1/current-summoner");
    static inline const QByteArray lobbyPath = QByteArrayLiteral("/lol-lobby/v2/lobby");
    static inline const QByteArray queuesPath = QByteArrayLiteral("/lol-game-queues/v1/queues");
    static inline const QByteArray botsEnabledPath = QByteArrayLiteral("/lol-lobby/v2/lobby/custom/bots-enabled");
    static inline const QByteArray availableBotsPath = QByteArrayLiteral("/lol-lobby/v2/lobby/custom/available-bots");
    static inline const QByteArray addBotPath = QByteArrayLiteral("/lol-lobby/v1/lobby/custom/bots");
    static inline const QByteArray gameflowPhasePath = QByteArrayLiteral("/lol-gameflow/v1/gameflow-phase");
    // Followed by the puuid: GET answers that player's summoner document.
    static inline const QByteArray summonerByPuuidPath = QByteArrayLiteral("/lol-summoner/v2/summoners/puuid/");
    // Where the event stream is opened.
    static inline const QByteArray streamPath = QByteArrayLiteral("/");
    // The topic of every resource's events.
    static inline const QString allEventsTopic = QStringLiteral("OnJsonApiEvent");
    // Who joins each lobby made when setFriendVisits() says so.
    static inline const QString friendRiotId = QStringLiteral("好友小明#0451");

    // The topic of one resource's events: "OnJsonApiEvent" and the path
    // with every '/' written '_'.
    static QString topicOf(const QByteArray &path);

    explicit SimulatedClient(QObject *parent = nullptr);

    // Listens on 127.0.0.1 (port 0: one the system picks) with a new
    // certificate and a new password. False when it cannot listen; see
    // errorString().
    bool start(quint16 port = 0);
    // The two halves of start(), for a client whose API comes up some time
    // after its process: the certificate and the password, then the port.
    bool prepare();
    bool listen(quint16 port);
    QString errorString() const;

    quint16 port() const;
    QString password() const;
    // Another password than the one start() drew, for the tests of what a
    // client may write there.
    void setPassword(const QString &password) { secret = password; }
    QSslCertificate certificate() const;

    SimulatedSummoner &summoner() { return summonerState; }
    SimulatedQueues &queues() { return queueState; }
    SimulatedBots &bots() { return botState; }
    // The current lobby, for a test to make one or seat a friend in it.
    SimulatedLobby &lobby() { return lobbyState; }

    // Fault modes of the answers for one path: held back for `ms`; cut off
    // halfway through the body; the body written one byte every `ms`; a JSON
    // object grown to `bytes` by one more member, "padding", which no client
    // reads; the client's error document with `status` (0: the answer
    // itself); the body left out, whatever the status; the body replaced by
    // `text`, which is no JSON (a null text: the answer's own body).
    void setReplyDelay(const QByteArray &path, int ms);
    void setCutReply(const QByteArray &path, bool cut);
    void setReplyDrip(const QByteArray &path, int ms);
    void setReplySize(const QByteArray &path, int bytes);
    void setReplyStatus(const QByteArray &path, int status);
    void setEmptyReply(const QByteArray &path, bool empty);
    void setReplyText(const QByteArray &path, const QByteArray &text);

    // Fault modes of every exchange: how the TLS handshake goes, and a 401
    // challenge to every request, also to one with the right credentials.
    enum class Handshake {
        Tls12,     // the game client's: TLS 1.2 alone
        Tls13Only, // a version that the program does not offer
        Garbage,   // the ClientHello answered in plain text
        Silent,    // the connection accepted, and never a byte in answer
    };
    void setHandshake(Handshake handshake);
    void setRejectingCredentials(bool rejecting) { rejectingCredentials = rejecting; }

    // TCP connections accepted, whether or not a request came over them.
    int connectionCount() const { return connections; }

    // The state, told to every open stream. Each returns false, changing
    // nothing and telling nothing, when there is nothing to do.
    // The summoner signs in: Create of the current summoner.
    bool signIn();
    // The summoner signs out, leaving the lobby first if there is one:
    // Delete of the current summoner.
    bool signOut();
    // Another account ("name#tag", and its summoner id, both taken as
    // given) in place of the current one, as a switch of accounts without a
    // restart: the lobby is left, then Update of the current summoner when
    // one is signed in (or nothing until signIn()).
    bool switchSummoner(const QString &riotId, qint64 summonerId);
    // A person ("name#tag") joins the lobby: its puuid, or a null string
    // when they cannot (see SimulatedLobby::addPerson()). Update of the
    // lobby. A person joins as the same puuid and summoner id every time.
    QString letJoin(const QString &riotId, int teamId = 0);
    // That person leaves: Update of the lobby.
    bool letLeave(const QString &riotId);
    // DELETE /lol-lobby/v2/lobby, from the client's own side.
    bool leaveLobby();
    // Update of the game-flow phase to any text. Making a lobby moves it to
    // "Lobby", leaving one to "None"; it starts at "None".
    bool setGameflowPhase(const QString &phase);
    QString gameflowPhase() const { return phase; }
    // The friend (friendRiotId) joins each lobby made, `joinAfterMs` after
    // it was made, and leaves `leaveAfterMs` after joining (-1: stays);
    // -1 for joinAfterMs: no more visits.
    void setFriendVisits(int joinAfterMs, int leaveAfterMs = -1);

    // The event stream. With `refused`, an upgrade is answered as by a
    // client without a stream: 404 with the client's error document, as
    // any other path it has no endpoint for. Streams already open stay.
    void setStreamRefused(bool refused) { streamRefused = refused; }
    int openStreamCount() const;
    // The topics subscribed to on the open streams, each once, sorted.
    QStringList subscribedTopics() const;
    // One event of any resource to the streams subscribed to its topic or
    // to allEventsTopic: [8, topic, {"data", "eventType", "uri"}], once for
    // each such topic.
    void publish(const QByteArray &uri, ResourceEvent type, const QJsonValue &data);
    // Events go out this long after the change that made them (0: at
    // once, before the answer of the request that made it), as a busy
    // client's may come after that answer. In the order they were made.
    void setEventDelay(int ms) { eventDelayMs = ms; }
    // Every open stream is closed with a close frame of this code, as when
    // the client updates or shuts down; the number closed. (A client that
    // crashes sends no close frame: stop this object instead.)
    int closeStreams(quint16 code = 1001, const QByteArray &reason = QByteArray());
    // Faults, to every open stream: one frame as given (any opcode, any
    // payload, final or not, a length of several MB), or bytes as they
    // stand (a frame header of one's own making, say).
    void sendStreamFrame(quint8 opcode, const QByteArray &payload, bool final = true);
    void sendStreamBytes(const QByteArray &bytes);
    // What the program sent over its streams.
    const QList<RecordedMessage> &streamMessages() const { return messages; }

    const QList<RecordedRequest> &requests() const { return record; }
    // Those that carried the right credentials: what a client sent once the
    // challenge was answered.
    QList<RecordedRequest> authorisedRequests() const;
    void clearRequests() { record.clear(); }

signals:
    // Emitted for each request before its answer is written.
    void requestRecorded(const RecordedRequest &request);
    void streamMessageRecorded(const RecordedMessage &message);
    // A person joined or left by setFriendVisits(), for the program to say.
    void friendCame(const QString &riotId);
    void friendWent(const QString &riotId);

private:
    struct ReplyFaults
    {
        int delayMs = 0;
        bool cut = false;
        int dripMs = 0;
        int size = 0;
        int status = 0;
        bool empty = false;
        QByteArray text;
    };

    void acceptConnections();
    void answerInPlainText(QSslSocket *socket);
    static void neverAnswer(QSslSocket *socket);
    HttpResponse handle(const HttpRequest &request);
    HttpResponse route(const HttpRequest &request);
    void applyFaults(const ReplyFaults &faults, HttpResponse *response) const;
    bool isAuthorised(const HttpRequest &request) const;
    HttpResponse upgrade(const HttpRequest &request);
    void openStream(QSslSocket *socket, const QByteArray &pending);
    QList<StreamConnection *> openStreams() const;
    HttpResponse summonerByPuuid(const QByteArray &path) const;
    void lobbyChanged(SimulatedLobby::Change change);
    void publishSummoner(ResourceEvent type);
    void scheduleFriend();

    TlsServer server;
    QString secret;
    QString startError;
    QSslCertificate serverCertificate;
    SimulatedSummoner summonerState;
    SimulatedQueues queueState;
    SimulatedBots botState;
    SimulatedLobby lobbyState; // after the states it refers to
    QHash<QByteArray, ReplyFaults> faults;
    Handshake handshake = Handshake::Tls12;
    bool rejectingCredentials = false;
    int connections = 0;
    QList<RecordedRequest> record;
    QString phase = QStringLiteral("None");
    bool streamRefused = false;
    int streamsOpened = 0;
    QList<QPointer<StreamConnection>> streams;
    QList<RecordedMessage> messages;
    int eventDelayMs = 0;
    int friendJoinMs = -1;
    int friendLeaveMs = -1;
};

#endif
