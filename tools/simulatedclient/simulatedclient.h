#ifndef SIMULATEDCLIENT_H
#define SIMULATEDCLIENT_H

#include "tools/simulatedclient/recordedrequest.h"
#include "tools/simulatedclient/simulatedbots.h"
#include "tools/simulatedclient/simulatedlobby.h"
#include "tools/simulatedclient/simulatedqueues.h"
#include "tools/simulatedclient/simulatedsummoner.h"
#include "tools/simulatedclient/tlsserver.h"

#include <QHash>
#include <QList>
#include <QObject>

class QSslSocket;

// A stand-in for the game client's local API: HTTPS on 127.0.0.1 with a
// certificate made at every start, TLS 1.2 only, HTTP/1.1 with keep-alive,
// and Basic authentication as user "riot" with a random password. It
// answers the current-summoner, queue-list, lobby and custom-lobby bot
// endpoints and records every request it receives.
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

    const QList<RecordedRequest> &requests() const { return record; }
    // Those that carried the right credentials: what a client sent once the
    // challenge was answered.
    QList<RecordedRequest> authorisedRequests() const;
    void clearRequests() { record.clear(); }

signals:
    // Emitted for each request before its answer is written.
    void requestRecorded(const RecordedRequest &request);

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
};

#endif
