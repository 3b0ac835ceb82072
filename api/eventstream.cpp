#include "api/eventstream.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <algorithm>

#include "api/apiaddress.h"

namespace {

// WAMP 1.0 message types.
constexpr int wampSubscribe = 5;
constexpr int wampEvent = 8;

// How long a stream closed by close() waits for the client's answer to its
// close frame before the connection is dropped.
constexpr int closeWaitMs = 1000;

bool typeOf(const QJsonValue &name, ClientEvent::Type *type)
{
    if (name == QJsonValue(QStringLiteral("Create")))
        *type = ClientEvent::Type::Create;
    else if (name == QJsonValue(QStringLiteral("Update")))
        *type = ClientEvent::Type::Update;
    else if (name == QJsonValue(QStringLiteral("Delete")))
        *type = ClientEvent::Type::Delete;
    else
        return false;
    return true;
}

QString typeName(ClientEvent::Type type)
{
    switch (type) {
    case ClientEvent::Type::Create:
        return QStringLiteral("Create");
    case ClientEvent::Type::Delete:
        return QStringLiteral("Delete");
    case ClientEvent::Type::Update:
        break;
    }
    return QStringLiteral("Update");
}

void drop(const char *why)
{
    qDebug().noquote() << "event stream: message dropped:" << why;
}

} // namespace

QString EventStream::topicOf(const QString &resourcePath)
{
    return QStringLiteral("OnJsonApiEvent") + QString(resourcePath).replace(QLatin1Char('/'), QLatin1Char('_'));
}

EventStream::EventStream(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<ClientEvent>();
    openTimer.setSingleShot(true);
    openTimer.setInterval(openTimeoutMs);
    connect(&openTimer, &QTimer::timeout, this, [this] {
        finish(QStringLiteral("the client did not open the stream within %1 ms").arg(openTimer.interval()));
    });
}

EventStream::~EventStream()
{
    detach();
}

void EventStream::open(const QString &port, const QString &password, const QList<Resource> &resources)
{
    detach();
    const int attemptNow = ++attempt;
    const int number = apiPortNumber(port);
    if (number < 0 || !isSendablePassword(password)) {
        const QString why = number < 0 ? QStringLiteral("no port to open the stream on")
                                       : QStringLiteral("the password has characters outside printable ASCII");
        // From the event loop, as every other outcome of open().
        QMetaObject::invokeMethod(this, [this, attemptNow, why] {
            if (attempt == attemptNow)
                emit closed(false, why);
        }, Qt::QueuedConnection);
        return;
    }

    byTopic.clear();
    for (const Resource &resource : resources)
        byTopic.insert(topicOf(resource.path), resource);
    errorText.clear();

    socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket->setMaxAllowedIncomingFrameSize(maxMessageBytes);
    socket->setMaxAllowedIncomingMessageSize(maxMessageBytes);
    // As for the API's requests.
    socket->setSslConfiguration(clientTlsConfiguration());
    connect(socket, &QWebSocket::connected, this, &EventStream::subscribe);
    connect(socket, &QWebSocket::textMessageReceived, this, &EventStream::readMessage);
    // Binary messages carry no events: nothing listens to them.
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, &EventStream::noteError);
    // Qt may say why only after it said disconnected(): a refused
    // connection's error comes second. The close is told from the event
    // loop, once both are in.
    connect(socket, &QWebSocket::disconnected, this, [this, attemptNow] {
        QMetaObject::invokeMethod(this, [this, attemptNow] {
            if (attempt == attemptNow)
                finish(closeText());
        }, Qt::QueuedConnection);
    });

    QUrl url;
    url.setScheme(QStringLiteral("wss"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(number);
    url.setPath(QStringLiteral("/"));
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", basicAuthorization(password));
    qDebug().noquote() << "event stream: opening on port" << number;
    openTimer.start();
    socket->open(request);
}

void EventStream::close()
{
    ++attempt; // a refusal still queued is not said either
    detach();
}

// Subscriptions first, then opened(): what changes from then on comes as
// events, and what the owner reads now is no older than the first.
void EventStream::subscribe()
{
    openTimer.stop();
    for (auto it = byTopic.cbegin(); it != byTopic.cend(); ++it) {
        const QJsonArray message{wampSubscribe, it.key()};
        socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }
    subscribed = true;
    qDebug().noquote() << "event stream: open," << byTopic.size() << "topics";
    emit opened();
}

void EventStream::readMessage(const QString &message)
{
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8());
    const QJsonArray wamp = document.array();
    if (!document.isArray() || wamp.size() != 3 || wamp.at(0) != QJsonValue(wampEvent)) {
        drop("not an event");
        return;
    }
    const auto resource = byTopic.constFind(wamp.at(1).toString());
    if (!wamp.at(1).isString() || resource == byTopic.cend()) {
        drop("a topic not subscribed to");
        return;
    }
    const QJsonObject payload = wamp.at(2).toObject();
    ClientEvent event;
    event.uri = resource->path;
    if (payload.value(QStringLiteral("uri")) != QJsonValue(resource->path)) {
        drop("a uri other than the topic's");
        return;
    }
    if (!typeOf(payload.value(QStringLiteral("eventType")), &event.type)) {
        drop("an unknown event type");
        return;
    }
    // A resource deleted has no data, whatever came.
    if (event.type != ClientEvent::Type::Delete) {
        event.data = payload.value(QStringLiteral("data"));
        if (resource->type != QJsonValue::Undefined && event.data.type() != resource->type) {
            drop("data of another type");
            return;
        }
    }
    qDebug().noquote() << "event stream:" << event.uri << typeName(event.type);
    emit eventReceived(event);
}

// While it opens, any error ends the stream; once open, the close that
// follows says more, and ends it.
void EventStream::noteError()
{
    errorText = socket->errorString();
    if (!subscribed || socket->state() == QAbstractSocket::UnconnectedState)
        finish(errorText);
}

void EventStream::finish(const QString &why)
{
    if (!socket)
        return;
    const bool wasOpen = subscribed;
    detach();
    qDebug().noquote() << "event stream: closed:" << why;
    emit closed(wasOpen, why);
}

// The socket leaves, saying nothing more to this object; an open one sends
// its close frame first, and goes once answered.
void EventStream::detach()
{
    openTimer.stop();
    subscribed = false;
    if (!socket)
        return;
    QWebSocket *leaving = socket;
    socket = nullptr;
    leaving->disconnect(this);
    if (leaving->state() == QAbstractSocket::ConnectedState) {
        connect(leaving, &QWebSocket::disconnected, leaving, &QObject::deleteLater);
        QTimer::singleShot(closeWaitMs, leaving, &QObject::deleteLater);
        leaving->close();
    } else {
        leaving->abort();
        leaving->deleteLater();
    }
}

// Why the stream closed: before it opened, the error; once open, the code
// and reason of the close frame, or the error that came without one.
QString EventStream::closeText() const
{
    if (!subscribed) {
        const QString error = errorText.isEmpty() ? socket->errorString() : errorText;
        return error.isEmpty() ? QStringLiteral("the connection closed before the stream opened") : error;
    }
    const QWebSocketProtocol::CloseCode code = socket->closeCode();
    const QString reason = socket->closeReason();
    if (!errorText.isEmpty() && code == QWebSocketProtocol::CloseCodeNormal && reason.isEmpty())
        return errorText;
    QString text = QStringLiteral("the stream closed with code %1").arg(int(code));
    if (!reason.isEmpty())
        text += QStringLiteral(" (%1)").arg(reason.left(200));
    return text;
}
