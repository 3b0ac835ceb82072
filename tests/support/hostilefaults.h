#ifndef HOSTILEFAULTS_H
#define HOSTILEFAULTS_H

#include "tools/simulatedclient/simulatedclient.h"

#include <QMetaType>
#include <QTimer>

// The hostile answers of the simulated game client that the program is put
// through, one row of a test table each.
enum class Fault {
    Huge,        // a 64 MB body
    Drip,        // a short body, one byte every 50 ms
    Cut,         // the connection closed halfway through the body
    Tls13Only,   // a handshake in a TLS version that the program does not offer
    Garbage,     // the ClientHello answered in plain text
    InvalidUtf8, // a byte 0xFF in the summoner document
    Nul,         // a NUL byte in the summoner document
    Deep,        // arrays nested 100,000 deep in the summoner document
    Reject,      // 401 also to the right password
    ServerError, // 500 with the client's error document
};
Q_DECLARE_METATYPE(Fault)

constexpr int hugeBodySize = 64 << 20;
constexpr int dripIntervalMs = 50;
// A summoner document of a few dozen bytes, so that dripping it takes two
// seconds or so.
const QByteArray drippedSummoner = QByteArrayLiteral("{\"displayName\":\"滴水\",\"summonerLevel\":30}");

// Puts the fault on the answers for `path`, or on every exchange.
inline void applyFault(SimulatedClient *server, Fault fault, const QByteArray &path)
{
    switch (fault) {
    case Fault::Huge:
        server->setReplySize(path, hugeBodySize);
        break;
    case Fault::Drip:
        server->summoner().setRawBody(drippedSummoner);
        server->setReplyDrip(path, dripIntervalMs);
        break;
    case Fault::Cut:
        server->setCutReply(path, true);
        break;
    case Fault::Tls13Only:
        server->setHandshake(SimulatedClient::Handshake::Tls13Only);
        break;
    case Fault::Garbage:
        server->setHandshake(SimulatedClient::Handshake::Garbage);
        break;
    case Fault::InvalidUtf8:
        server->summoner().setReply(SimulatedSummoner::Reply::InvalidUtf8);
        break;
    case Fault::Nul:
        server->summoner().setReply(SimulatedSummoner::Reply::NulByte);
        break;
    case Fault::Deep:
        server->summoner().setReply(SimulatedSummoner::Reply::DeepNesting);
        break;
    case Fault::Reject:
        server->setRejectingCredentials(true);
        break;
    case Fault::ServerError:
        server->setReplyStatus(path, 500);
        break;
    }
}

// What a result is to hold, of the last answer the client sent.
enum class Shown {
    Whole,   // all of it
    Half,    // the half that was sent before the connection was closed
    Nothing, // no answer came
    Given,   // the text of the row
};
Q_DECLARE_METATYPE(Shown)

// The requests that arrived for `path`, in order; for every path when it
// is empty. The window follows a summoner read with a request for the
// queue list, which the checks of the summoner exchange leave aside.
inline QList<RecordedRequest> requestsFor(const SimulatedClient &server, const QByteArray &path)
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &entry : server.requests()) {
        if (path.isEmpty() || entry.request.path() == path)
            found.append(entry);
    }
    return found;
}

// The text of the last answer the client sent, whole or the half that went
// out before a cut; the row's own text for Shown::Given.
inline QString expectedText(const SimulatedClient &server, Shown shown, const QString &given,
                            const QByteArray &path = QByteArray())
{
    if (shown == Shown::Given)
        return given;
    const QList<RecordedRequest> requests = requestsFor(server, path);
    const QByteArray answer = requests.isEmpty() ? QByteArray() : requests.last().answer;
    return QString::fromUtf8(shown == Shown::Half ? answer.left(answer.size() / 2) : answer);
}

// The statuses of the requests that arrived, in order.
inline QList<int> statusesArrived(const SimulatedClient &server, const QByteArray &path = QByteArray())
{
    QList<int> statuses;
    for (const RecordedRequest &entry : requestsFor(server, path))
        statuses.append(entry.status);
    return statuses;
}

// Qt sends a request without credentials first, and again with those of the
// URL once the client asks for them: only the second may carry them, also
// when the client refuses them.
inline bool credentialsOnSecondAlone(const SimulatedClient &server, const QByteArray &path = QByteArray())
{
    const QList<RecordedRequest> requests = requestsFor(server, path);
    for (int i = 0; i < requests.size(); ++i) {
        if (requests.at(i).authorised != (i == 1))
            return false;
    }
    return true;
}

// The summoner document as the client sends it, and where its "gameName"
// text starts: the byte faults go there.
inline QString summonerDocument()
{
    return QString::fromUtf8(SimulatedSummoner().body());
}
inline int gameNameAt(const QString &document)
{
    const QString start = QStringLiteral("\"gameName\":\"");
    return document.indexOf(start) + start.size();
}

// Counts the ticks of a 10 ms timer: a slow or big exchange must leave the
// event loop turning, so the ticks go on while it runs.
class LoopTicker
{
public:
    LoopTicker()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { ++count; });
        timer.start(10);
    }
    int ticks() const { return count; }

private:
    QTimer timer;
    int count = 0;
};

#endif
