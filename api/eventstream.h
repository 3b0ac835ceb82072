#ifndef EVENTSTREAM_H
#define EVENTSTREAM_H

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QTimer>

class QWebSocket;

// One change of a resource of the client, as its event stream tells it.
struct ClientEvent
{
    enum class Type { Create, Update, Delete };
    QString uri; // the resource's path, "/lol-lobby/v2/lobby"
    Type type = Type::Update;
    QJsonValue data; // the resource as its GET answers it; null on Delete
};
Q_DECLARE_METATYPE(ClientEvent)

// The game client's event stream: a WebSocket on the API's own port
// (wss://127.0.0.1:port/, the same Basic authorization), WAMP 1.0 on it.
// Once open it subscribes to the topic of each resource it was given, and
// then says opened(): the client sends nothing of what changed before, so
// the owner reads the current state with GET at that moment, and follows
// the events from then on. Messages that are not events of those
// resources, of the type each resource has, are dropped.
class EventStream : public QObject
{
    Q_OBJECT

public:
    // One resource to follow, and the JSON type of its data on Create and
    // Update (QJsonValue::Undefined: any); an event whose data is of
    // another type is dropped.
    struct Resource
    {
        QString path;
        QJsonValue::Type type = QJsonValue::Undefined;
    };

    // A frame or message longer than this closes the stream (code 1009).
    // The largest event of the resources followed, a lobby of ten with its
    // teams, is some 30 KB; a few MB leave room for a client that grows
    // its documents, and bound what one message can take of memory.
    static constexpr quint64 maxMessageBytes = 4 << 20;
    // A stream not open this long after open() is given up: a client that
    // takes the connection and never answers the upgrade.
    static constexpr int openTimeoutMs = 15000;

    // "OnJsonApiEvent" and the path with every '/' written '_'.
    static QString topicOf(const QString &resourcePath);

    explicit EventStream(QObject *parent = nullptr);
    ~EventStream() override;

    // Opens wss://127.0.0.1:port/ with the Basic authorization (riot,
    // password) in a header, never in the URL, closing silently a stream
    // opened before. A port that is not a whole number from 1 to 65535, or
    // a password with a character outside printable ASCII, opens nothing:
    // closed(false, …) follows, from the event loop.
    void open(const QString &port, const QString &password, const QList<Resource> &resources);
    // Closes the stream; no signal follows.
    void close();
    // Another time-out than openTimeoutMs, for the next open().
    void setOpenTimeout(int ms) { openTimer.setInterval(ms); }
    // Open and subscribed.
    bool isOpen() const { return subscribed; }

signals:
    // Open and subscribed: read the current state now.
    void opened();
    void eventReceived(const ClientEvent &event);
    // It could not open (wasOpen false) or it closed, mostly the client's
    // doing: a stop, an update, a message too large. `why` carries no
    // credentials.
    void closed(bool wasOpen, const QString &why);

private:
    void subscribe();
    void readMessage(const QString &message);
    void noteError();
    void finish(const QString &why);
    void detach();
    QString closeText() const;

    QWebSocket *socket = nullptr;
    QTimer openTimer;
    QHash<QString, Resource> byTopic;
    QString errorText;
    bool subscribed = false;
    int attempt = 0; // to tell a refusal queued by open() from a later stream
};

#endif
