#ifndef SIMULATEDCLIENT_H
#define SIMULATEDCLIENT_H

#include "tools/recordedrequest.h"
#include "tools/simulatedlobby.h"
#include "tools/simulatedsummoner.h"
#include "tools/tlsserver.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

// A stand-in for the game client's local API: HTTPS on 127.0.0.1 with a
// certificate made at every start, TLS 1.2 only, HTTP/1.1 with keep-alive,
// and Basic authentication as user "riot" with a random password. It
// answers the current-summoner and lobby endpoints and records every
// request it receives.
class SimulatedClient : public QObject
{
    Q_OBJECT

public:
    static inline const QByteArray summonerPath = QByteArrayLiteral("/lol-summoner/v1/current-summoner");
    static inline const QByteArray lobbyPath = QByteArrayLiteral("/lol-lobby/v2/lobby");

    explicit SimulatedClient(QObject *parent = nullptr);

    // Listens on 127.0.0.1 (port 0: one the system picks) with a new
    // certificate and a new password. False when it cannot listen; see
    // errorString().
    bool start(quint16 port = 0);
    QString errorString() const;

    quint16 port() const;
    QString password() const;
    QSslCertificate certificate() const;

    SimulatedSummoner &summoner() { return summonerState; }

    // Fault modes of the answers for one path: held back for `ms`, or cut
    // off halfway through the body.
    void setReplyDelay(const QByteArray &path, int ms);
    void setCutReply(const QByteArray &path, bool cut);

    const QList<RecordedRequest> &requests() const { return record; }
    // Those that carried the right credentials: what a client sent once the
    // challenge was answered.
    QList<RecordedRequest> authorisedRequests() const;
    void clearRequests() { record.clear(); }

signals:
    // Emitted for each request before its answer is written.
    void requestRecorded(const RecordedRequest &request);

private:
    void acceptConnections();
    HttpResponse handle(const HttpRequest &request);
    HttpResponse route(const HttpRequest &request);
    bool isAuthorised(const HttpRequest &request) const;

    TlsServer server;
    QString secret;
    QString startError;
    QSslCertificate serverCertificate;
    SimulatedSummoner summonerState;
    SimulatedLobby lobbyState;
    QHash<QByteArray, int> delays;
    QSet<QByteArray> cutPaths;
    QList<RecordedRequest> record;
};

#endif
