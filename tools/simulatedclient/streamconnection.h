#ifndef STREAMCONNECTION_H
#define STREAMCONNECTION_H

#include "tools/simulatedclient/recordedrequest.h"
#include "tools/simulatedclient/websocketframes.h"

#include <QObject>
#include <QSet>
#include <QString>

class QJsonObject;
class QSslSocket;

// The server's side of one event stream once its upgrade is answered: a
// WebSocket over the connection's TLS socket, and WAMP 1.0 on it. The
// program subscribes to a topic with [5, topic] and ends the subscription
// with [6, topic]; every other message is ignored and recorded as such. The
// stream says nothing until it is told to send. It deletes itself, and the
// socket, once the connection is closed.
class StreamConnection : public QObject
{
    Q_OBJECT

public:
    // A message of the program's beyond this closes the stream with 1009:
    // it sends only subscriptions, a few dozen bytes each.
    static constexpr int maxMessageBytes = 64 * 1024;

    // Takes over the socket, and the bytes already read past the upgrade
    // request.
    StreamConnection(QSslSocket *socket, const QByteArray &pending, int id, QObject *parent = nullptr);

    bool isSubscribed(const QString &topic) const { return topics.contains(topic); }
    const QSet<QString> &subscriptions() const { return topics; }
    // A close frame has gone out or come in: nothing more is sent.
    bool isClosing() const { return closing; }

    // [8, topic, event] as one text frame.
    void sendEvent(const QString &topic, const QJsonObject &event);
    // Anything, as it stands: for a test of what the program makes of
    // frames no client sends.
    void sendFrame(quint8 opcode, const QByteArray &payload, bool final = true);
    void sendBytes(const QByteArray &bytes);
    // A close frame with the code, as a client that shuts down or updates
    // sends it; the connection ends when the program answers it, or a
    // second later.
    void close(quint16 code, const QByteArray &reason = QByteArray());

signals:
    void messageReceived(const RecordedMessage &message);

private:
    void readFrames();
    void handleFrame(const WebSocketFrame &frame);
    void handleMessage(const QByteArray &message, bool binary);
    void answerClose(const QByteArray &payload);
    void fail(quint16 code, const QByteArray &reason);
    void record(RecordedMessage::Kind kind, const QByteArray &message, bool binary, const QString &topic = QString());

    QSslSocket *socket;
    WebSocketFrameReader reader{maxMessageBytes};
    QByteArray buffer;
    QByteArray fragments; // of a message still coming
    bool fragmenting = false;
    bool fragmentedBinary = false;
    bool closing = false;
    bool doneReading = false; // after the program's close frame, or a frame that failed
    QSet<QString> topics;
    int streamId;
};

#endif
