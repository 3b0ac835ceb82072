#include "tools/simulatedclient/streamconnection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslSocket>
#include <QTimer>

namespace {

// WAMP 1.0 message types.
constexpr int subscribeType = 5;
constexpr int unsubscribeType = 6;
constexpr int eventType = 8;

// How long a closing stream waits for the program's answer to its close
// frame.
constexpr int closeWaitMs = 1000;

bool isUtf8(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// The topic of [type, topic] when the message is one of that type; a null
// string when not.
QString topicOf(const QJsonArray &message, int type)
{
    if (message.size() != 2 || message.at(0) != QJsonValue(type) || !message.at(1).isString())
        return QString();
    const QString topic = message.at(1).toString();
    return topic.isEmpty() ? QString() : topic;
}

} // namespace

StreamConnection::StreamConnection(QSslSocket *socket, const QByteArray &pending, int id, QObject *parent)
    : QObject(parent)
    , socket(socket)
    , buffer(pending)
    , streamId(id)
{
    socket->setParent(this);
    connect(socket, &QSslSocket::readyRead, this, &StreamConnection::readFrames);
    // What came with the end of the connection, a close frame say, is read
    // first: a client may write its close frame and close at once.
    connect(socket, &QSslSocket::disconnected, this, [this] {
        readFrames();
        deleteLater();
    });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this] {
        readFrames();
        this->socket->abort();
        deleteLater();
    });
    // What came with the upgrade request is read once the owner listens.
    if (!buffer.isEmpty())
        QMetaObject::invokeMethod(this, &StreamConnection::readFrames, Qt::QueuedConnection);
}

void StreamConnection::sendEvent(const QString &topic, const QJsonObject &event)
{
    if (closing)
        return;
    const QJsonArray message{eventType, topic, event};
    sendFrame(WebSocketFrames::Text, QJsonDocument(message).toJson(QJsonDocument::Compact));
}

void StreamConnection::sendFrame(quint8 opcode, const QByteArray &payload, bool final)
{
    sendBytes(WebSocketFrames::encode(opcode, payload, final));
}

void StreamConnection::sendBytes(const QByteArray &bytes)
{
    if (socket->state() == QAbstractSocket::ConnectedState)
        socket->write(bytes);
}

void StreamConnection::close(quint16 code, const QByteArray &reason)
{
    if (closing)
        return;
    closing = true;
    sendFrame(WebSocketFrames::Close, WebSocketFrames::closePayload(code, reason));
    QTimer::singleShot(closeWaitMs, this, [this] { socket->disconnectFromHost(); });
}

void StreamConnection::readFrames()
{
    buffer.append(socket->readAll());
    WebSocketFrame frame;
    while (!doneReading) {
        switch (reader.take(&buffer, &frame)) {
        case WebSocketFrameReader::Status::Incomplete:
            return;
        case WebSocketFrameReader::Status::Failed:
            fail(reader.failCode(), reader.failReason());
            return;
        case WebSocketFrameReader::Status::Frame:
            handleFrame(frame);
            break;
        }
    }
}

void StreamConnection::handleFrame(const WebSocketFrame &frame)
{
    switch (frame.opcode) {
    case WebSocketFrames::Ping:
        sendFrame(WebSocketFrames::Pong, frame.payload);
        return;
    case WebSocketFrames::Pong:
        return;
    case WebSocketFrames::Close:
        record(RecordedMessage::Kind::Close, frame.payload, false);
        answerClose(frame.payload);
        return;
    case WebSocketFrames::Continuation:
        if (!fragmenting) {
            fail(WebSocketFrames::ProtocolError, "continuation of no message");
            return;
        }
        break;
    default: // text or binary: a message begins
        if (fragmenting) {
            fail(WebSocketFrames::ProtocolError, "a message began inside another");
            return;
        }
        fragmenting = true;
        fragmentedBinary = frame.opcode == WebSocketFrames::Binary;
        fragments.clear();
        break;
    }
    if (fragments.size() + frame.payload.size() > maxMessageBytes) {
        fail(WebSocketFrames::MessageTooBig, "message too large");
        return;
    }
    fragments.append(frame.payload);
    if (!frame.final)
        return;
    fragmenting = false;
    const QByteArray message = fragments;
    fragments.clear();
    if (!fragmentedBinary && !isUtf8(message)) {
        fail(WebSocketFrames::InvalidPayload, "text that is not UTF-8");
        return;
    }
    handleMessage(message, fragmentedBinary);
}

void StreamConnection::handleMessage(const QByteArray &message, bool binary)
{
    const QJsonDocument document = QJsonDocument::fromJson(message);
    if (binary || !document.isArray() || closing) {
        record(RecordedMessage::Kind::Ignored, message, binary);
        return;
    }
    const QJsonArray wamp = document.array();
    const QString subscribed = topicOf(wamp, subscribeType);
    const QString unsubscribed = topicOf(wamp, unsubscribeType);
    if (!subscribed.isNull()) {
        topics.insert(subscribed);
        record(RecordedMessage::Kind::Subscribe, message, false, subscribed);
    } else if (!unsubscribed.isNull()) {
        topics.remove(unsubscribed);
        record(RecordedMessage::Kind::Unsubscribe, message, false, unsubscribed);
    } else {
        record(RecordedMessage::Kind::Ignored, message, false);
    }
}

// The program's close frame: answered with its code, or ours already sent
// is the answer; then the connection ends.
void StreamConnection::answerClose(const QByteArray &payload)
{
    doneReading = true;
    if (!closing)
        sendFrame(WebSocketFrames::Close, payload.left(2));
    closing = true;
    socket->disconnectFromHost();
}

void StreamConnection::fail(quint16 code, const QByteArray &reason)
{
    doneReading = true;
    if (!closing)
        sendFrame(WebSocketFrames::Close, WebSocketFrames::closePayload(code, reason));
    closing = true;
    socket->disconnectFromHost();
}

void StreamConnection::record(RecordedMessage::Kind kind, const QByteArray &message, bool binary, const QString &topic)
{
    RecordedMessage entry;
    entry.stream = streamId;
    entry.kind = kind;
    entry.topic = topic;
    entry.message = message;
    entry.binary = binary;
    emit messageReceived(entry);
}
