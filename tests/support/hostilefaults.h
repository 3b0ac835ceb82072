#ifndef HOSTILEFAULTS_H
#define HOSTILEFAULTS_H

#include "tools/simulatedclient.h"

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
