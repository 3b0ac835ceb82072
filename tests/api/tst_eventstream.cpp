#include "api/eventstream.h"
#include "api/lobbymanager.h"
#include "logcatcher.h"
#include "tools/simulatedclient/simulatedclient.h"
#include "tools/simulatedclient/websocketframes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <algorithm>

namespace {

const QString lobbyPath = QString::fromLatin1(SimulatedClient::lobbyPath);
const QString phasePath = QString::fromLatin1(SimulatedClient::gameflowPhasePath);

// The resources a lobby view follows, with the type of their data. Made
// when asked for: currentSummonerPath is another file's global.
QList<EventStream::Resource> followedResources()
{
    return {
        {currentSummonerPath, QJsonValue::Object},
        {lobbyPath, QJsonValue::Object},
        {phasePath, QJsonValue::String},
    };
}

const QByteArray practiceToolBody =
    "{\"customGameLobby\":{\"configuration\":{\"gameMode\":\"PRACTICETOOL\",\"mapId\":11,\"mutators\":{\"id\":1},"
    "\"spectatorPolicy\":\"AllAllowed\",\"teamSize\":5},\"lobbyName\":\"测试房间\"},\"isCustom\":true}";

// What a stream said, in order.
struct StreamLog
{
    explicit StreamLog(EventStream *stream)
    {
        QObject::connect(stream, &EventStream::opened, [this] { ++opened; });
        QObject::connect(stream, &EventStream::eventReceived, [this](const ClientEvent &event) { events.append(event); });
        QObject::connect(stream, &EventStream::closed, [this](bool wasOpen, const QString &why) {
            closes.append(qMakePair(wasOpen, why));
        });
    }
    // Waits for one more opened(), or a closed() instead.
    bool waitOpened()
    {
        const int openedBefore = opened;
        const int closesBefore = closes.size();
        return QTest::qWaitFor([&] { return opened > openedBefore || closes.size() > closesBefore; }, 10000)
            && opened == openedBefore + 1;
    }
    bool waitClosed() { return QTest::qWaitFor([this] { return !closes.isEmpty(); }, 20000); }
    bool waitEvents(int count) { return QTest::qWaitFor([&] { return events.size() >= count; }, 10000); }

    int opened = 0;
    QList<ClientEvent> events;
    QList<QPair<bool, QString>> closes;
};

// [8, topic, {data, eventType, uri}] as the client sends it.
QByteArray eventText(const QString &topic, const QJsonValue &data, const QString &type, const QString &uri)
{
    const QJsonObject event{{QStringLiteral("data"), data}, {QStringLiteral("eventType"), type}, {QStringLiteral("uri"), uri}};
    return QJsonDocument(QJsonArray{8, topic, event}).toJson(QJsonDocument::Compact);
}

QByteArray frame(quint8 opcode, const QByteArray &payload, bool final = true)
{
    return WebSocketFrames::encode(opcode, payload, final);
}

QByteArray text(const QByteArray &payload)
{
    return frame(WebSocketFrames::Text, payload);
}

} // namespace

Q_DECLARE_METATYPE(ClientEvent::Type)
Q_DECLARE_METATYPE(QJsonValue::Type)

// The client's event stream against the simulated client, over real TLS
// and WebSocket: it opens, subscribes and passes on the events of the
// resources it follows, and nothing else, whatever the client sends.
class TestEventStream : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void opensAndSubscribes();
    void eachKindOfEventArrives_data();
    void eachKindOfEventArrives();
    void notOpened_data();
    void notOpened();
    void badCredentialsOpenNothing_data();
    void badCredentialsOpenNothing();
    void clientEndsTheStream_data();
    void clientEndsTheStream();
    void hostileMessagesChangeNothing_data();
    void hostileMessagesChangeNothing();
    void odderFramesStillCarryEvents_data();
    void odderFramesStillCarryEvents();
    void brokenFramingClosesTheStream_data();
    void brokenFramingClosesTheStream();
    void closeSaysNothing_data();
    void closeSaysNothing();
    void passwordIsNeverLogged();

private:
    // Opens the stream on the server and waits until the server has seen
    // every subscription.
    bool openStream(EventStream *stream, StreamLog *log);

    QScopedPointer<SimulatedClient> server;
};

void TestEventStream::init()
{
    server.reset(new SimulatedClient);
    QVERIFY2(server->start(), qPrintable(server->errorString()));
}

bool TestEventStream::openStream(EventStream *stream, StreamLog *log)
{
    stream->open(QString::number(server->port()), server->password(), followedResources());
    return log->waitOpened()
        && QTest::qWaitFor([this] { return server->subscribedTopics().size() == followedResources().size(); }, 10000);
}

void TestEventStream::opensAndSubscribes()
{
    EventStream stream;
    StreamLog log(&stream);
    QVERIFY(!stream.isOpen());
    QVERIFY(openStream(&stream, &log));
    QVERIFY(stream.isOpen());

    QStringList topics;
    for (const EventStream::Resource &resource : followedResources())
        topics.append(SimulatedClient::topicOf(resource.path.toLatin1()));
    topics.sort();
    QCOMPARE(server->subscribedTopics(), topics);
    QCOMPARE(EventStream::topicOf(lobbyPath), QStringLiteral("OnJsonApiEvent_lol-lobby_v2_lobby"));
    // One upgrade, with the credentials at the first try, and nothing else
    // over the stream but the subscriptions.
    QCOMPARE(server->requests().size(), 1);
    const RecordedRequest upgrade = server->requests().first();
    QVERIFY(upgrade.upgrade);
    QVERIFY(upgrade.authorised);
    QCOMPARE(upgrade.status, 101);
    QCOMPARE(upgrade.request.target, QByteArray("/"));
    QCOMPARE(server->streamMessages().size(), followedResources().size());
    for (const RecordedMessage &message : server->streamMessages())
        QCOMPARE(message.kind, RecordedMessage::Kind::Subscribe);
    QVERIFY(log.closes.isEmpty());
}

void TestEventStream::eachKindOfEventArrives_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<ClientEvent::Type>("type");
    QTest::addColumn<QJsonValue::Type>("dataType");

    using Type = ClientEvent::Type;
    QTest::newRow("summoner signs in") << "sign-in" << currentSummonerPath << Type::Create << QJsonValue::Object;
    QTest::newRow("summoner changes") << "switch" << currentSummonerPath << Type::Update << QJsonValue::Object;
    QTest::newRow("summoner signs out") << "sign-out" << currentSummonerPath << Type::Delete << QJsonValue::Null;
    QTest::newRow("lobby made") << "make" << lobbyPath << Type::Create << QJsonValue::Object;
    QTest::newRow("lobby changes") << "join" << lobbyPath << Type::Update << QJsonValue::Object;
    QTest::newRow("lobby left") << "leave" << lobbyPath << Type::Delete << QJsonValue::Null;
    QTest::newRow("phase moves") << "phase" << phasePath << Type::Update << QJsonValue::String;
}

// Each event carries the resource as its GET answers it.
void TestEventStream::eachKindOfEventArrives()
{
    QFETCH(QString, action);
    QFETCH(QString, uri);
    QFETCH(ClientEvent::Type, type);
    QFETCH(QJsonValue::Type, dataType);
    if (action == QLatin1String("sign-in"))
        server->summoner().setSignedIn(false);
    if (action == QLatin1String("join") || action == QLatin1String("leave"))
        QCOMPARE(server->lobby().create(practiceToolBody).status, 200);
    EventStream stream;
    StreamLog log(&stream);
    QVERIFY(openStream(&stream, &log));

    if (action == QLatin1String("sign-in"))
        QVERIFY(server->signIn());
    else if (action == QLatin1String("switch"))
        QVERIFY(server->switchSummoner(QStringLiteral("新账号#7777"), 4015052131));
    else if (action == QLatin1String("sign-out"))
        QVERIFY(server->signOut());
    else if (action == QLatin1String("make"))
        QCOMPARE(server->lobby().create(practiceToolBody).status, 200);
    else if (action == QLatin1String("join"))
        QVERIFY(!server->letJoin(SimulatedClient::friendRiotId).isNull());
    else if (action == QLatin1String("leave"))
        QVERIFY(server->leaveLobby());
    else
        QVERIFY(server->setGameflowPhase(QStringLiteral("ChampSelect")));
    QVERIFY(log.waitEvents(1));
    QTest::qWait(100); // and nothing more for that resource

    const QList<ClientEvent> events = log.events;
    const auto found = std::find_if(events.cbegin(), events.cend(), [&uri](const ClientEvent &e) { return e.uri == uri; });
    QVERIFY(found != events.cend());
    QCOMPARE(std::count_if(events.cbegin(), events.cend(), [&uri](const ClientEvent &e) { return e.uri == uri; }), 1);
    QCOMPARE(found->type, type);
    QCOMPARE(found->data.type(), dataType);
    if (uri == currentSummonerPath && type != ClientEvent::Type::Delete)
        QCOMPARE(found->data.toObject(), server->summoner().document());
    if (uri == lobbyPath && type != ClientEvent::Type::Delete)
        QCOMPARE(found->data.toObject(), QJsonDocument::fromJson(server->lobby().current().body).object());
    if (uri == phasePath)
        QCOMPARE(found->data.toString(), QStringLiteral("ChampSelect"));
    QVERIFY(log.closes.isEmpty());
}

void TestEventStream::notOpened_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("why"); // part of it
    QTest::newRow("wrong password") << "password" << "401";
    QTest::newRow("401 to every request") << "reject" << "401";
    QTest::newRow("client without a stream") << "refuse" << "404";
    QTest::newRow("nothing listens") << "stopped" << "refused";
    QTest::newRow("upgrade never answered") << "delay" << "did not open";
    QTest::newRow("TLS never answered") << "silent" << "did not open";
}

void TestEventStream::notOpened()
{
    QFETCH(QString, fault);
    QFETCH(QString, why);
    QString password = server->password();
    const quint16 port = server->port();
    if (fault == QLatin1String("password"))
        password = QStringLiteral("wrong-password");
    if (fault == QLatin1String("reject"))
        server->setRejectingCredentials(true);
    if (fault == QLatin1String("refuse"))
        server->setStreamRefused(true);
    if (fault == QLatin1String("stopped"))
        server.reset();
    if (fault == QLatin1String("delay"))
        server->setReplyDelay(SimulatedClient::streamPath, 60000);
    if (fault == QLatin1String("silent"))
        server->setHandshake(SimulatedClient::Handshake::Silent);

    EventStream stream;
    stream.setOpenTimeout(1000);
    StreamLog log(&stream);
    stream.open(QString::number(port), password, followedResources());
    QVERIFY(log.waitClosed());
    QTest::qWait(100);

    QCOMPARE(log.opened, 0);
    QCOMPARE(log.closes.size(), 1);
    QCOMPARE(log.closes.first().first, false);
    QVERIFY2(log.closes.first().second.contains(why), qPrintable(log.closes.first().second));
    QVERIFY(!log.closes.first().second.contains(password));
    QVERIFY(!stream.isOpen());
    if (!server)
        return;
    QCOMPARE(server->openStreamCount(), 0);
    QVERIFY(server->streamMessages().isEmpty());
    // The upgrade was asked for once, and answered as the fault says.
    if (fault == QLatin1String("password") || fault == QLatin1String("reject") || fault == QLatin1String("refuse")) {
        QCOMPARE(server->requests().size(), 1);
        QVERIFY(server->requests().first().upgrade);
        QCOMPARE(server->requests().first().status, fault == QLatin1String("refuse") ? 404 : 401);
    }
}

void TestEventStream::badCredentialsOpenNothing_data()
{
    QTest::addColumn<QString>("port"); // "<port>": the server's
    QTest::addColumn<QString>("password"); // "<password>": the server's
    QTest::newRow("port 0") << "0" << "<password>";
    QTest::newRow("port 65536") << "65536" << "<password>";
    QTest::newRow("signed port") << "+<port>" << "<password>";
    QTest::newRow("hexadecimal port") << "0x50" << "<password>";
    QTest::newRow("no port") << "" << "<password>";
    QTest::newRow("password beyond ASCII") << "<port>" << QStringLiteral("pässword");
    QTest::newRow("password with a line break") << "<port>" << "pass\r\nX-Injected: 1";
}

// Nothing reaches the client, and the refusal comes from the event loop,
// not from inside open().
void TestEventStream::badCredentialsOpenNothing()
{
    QFETCH(QString, port);
    QFETCH(QString, password);
    port.replace(QStringLiteral("<port>"), QString::number(server->port()));
    password.replace(QStringLiteral("<password>"), server->password());
    EventStream stream;
    StreamLog log(&stream);
    stream.open(port, password, followedResources());
    QVERIFY(log.closes.isEmpty());
    QVERIFY(log.waitClosed());
    QTest::qWait(200);

    QCOMPARE(log.closes.size(), 1);
    QCOMPARE(log.closes.first().first, false);
    QCOMPARE(log.opened, 0);
    QCOMPARE(server->connectionCount(), 0);
}

void TestEventStream::clientEndsTheStream_data()
{
    QTest::addColumn<bool>("stops"); // the client stops; else it closes the streams
    QTest::addColumn<QString>("why");
    QTest::newRow("closed, as at an update") << false << "1001";
    QTest::newRow("client stops") << true << "";
}

// The owner hears of it, once, as a stream that was open; and can open
// another.
void TestEventStream::clientEndsTheStream()
{
    QFETCH(bool, stops);
    QFETCH(QString, why);
    EventStream stream;
    StreamLog log(&stream);
    QVERIFY(openStream(&stream, &log));
    if (stops)
        server.reset();
    else
        QCOMPARE(server->closeStreams(1001, "restarting"), 1);
    QVERIFY(log.waitClosed());
    QTest::qWait(100);

    QCOMPARE(log.closes.size(), 1);
    QCOMPARE(log.closes.first().first, true);
    QVERIFY2(log.closes.first().second.contains(why), qPrintable(log.closes.first().second));
    QVERIFY(!stream.isOpen());
    if (stops)
        return;
    QVERIFY(QTest::qWaitFor([this] { return server->openStreamCount() == 0; }, 5000));
    QVERIFY(openStream(&stream, &log));
    QVERIFY(server->setGameflowPhase(QStringLiteral("Matchmaking")));
    QVERIFY(log.waitEvents(1));
}

void TestEventStream::hostileMessagesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes"); // frames as they go out

    const QString lobbyTopic = EventStream::topicOf(lobbyPath);
    const QString phaseTopic = EventStream::topicOf(phasePath);
    const QJsonObject lobby{{QStringLiteral("partyId"), QStringLiteral("x")}};
    QTest::newRow("text that is no JSON") << text("Lobby");
    QTest::newRow("empty text") << text("");
    QTest::newRow("JSON object") << text(R"({"data":"Lobby","eventType":"Update","uri":"/lol-gameflow/v1/gameflow-phase"})");
    QTest::newRow("JSON string") << text("\"Lobby\"");
    QTest::newRow("empty array") << text("[]");
    QTest::newRow("two members") << text("[8,\"" + phaseTopic.toUtf8() + "\"]");
    QTest::newRow("four members") << text(eventText(phaseTopic, "Lobby", "Update", phasePath).replace("}]", "},1]"));
    QTest::newRow("WAMP welcome") << text("[0,\"v59mbCGDXZ7WTyxB\",1,\"Autobahn/0.5.1\"]");
    QTest::newRow("unknown opcode") << text(eventText(phaseTopic, "Lobby", "Update", phasePath).replace("[8,", "[99,"));
    QTest::newRow("opcode as text") << text(eventText(phaseTopic, "Lobby", "Update", phasePath).replace("[8,", "[\"8\","));
    QTest::newRow("opcode 8.5") << text(eventText(phaseTopic, "Lobby", "Update", phasePath).replace("[8,", "[8.5,"));
    QTest::newRow("topic not subscribed") << text(eventText(QStringLiteral("OnJsonApiEvent_lol-chat_v1_me"), lobby, "Update", QStringLiteral("/lol-chat/v1/me")));
    QTest::newRow("every resource's topic") << text(eventText(QStringLiteral("OnJsonApiEvent"), "Lobby", "Update", phasePath));
    QTest::newRow("topic a number") << text(R"([8,5,{"data":"Lobby","eventType":"Update","uri":"/lol-gameflow/v1/gameflow-phase"}])");
    QTest::newRow("uri of another resource") << text(eventText(phaseTopic, lobby, "Update", lobbyPath));
    QTest::newRow("uri missing") << text(eventText(phaseTopic, "Lobby", "Update", phasePath).replace(",\"uri\":\"/lol-gameflow/v1/gameflow-phase\"", ""));
    QTest::newRow("event not an object") << text("[8,\"" + phaseTopic.toUtf8() + "\",\"Lobby\"]");
    QTest::newRow("unknown event type") << text(eventText(phaseTopic, "Lobby", "Modify", phasePath));
    QTest::newRow("event type in lower case") << text(eventText(phaseTopic, "Lobby", "update", phasePath));
    QTest::newRow("no event type") << text(eventText(phaseTopic, "Lobby", "Update", phasePath).replace("\"eventType\":\"Update\",", ""));
    QTest::newRow("lobby as a string") << text(eventText(lobbyTopic, "Lobby", "Update", lobbyPath));
    QTest::newRow("lobby as an array") << text(eventText(lobbyTopic, QJsonArray{lobby}, "Create", lobbyPath));
    QTest::newRow("lobby without data") << text(eventText(lobbyTopic, lobby, "Update", lobbyPath).replace("\"data\":{\"partyId\":\"x\"},", ""));
    QTest::newRow("phase as an object") << text(eventText(phaseTopic, lobby, "Update", phasePath));
    QTest::newRow("phase as a number") << text(eventText(phaseTopic, 3, "Update", phasePath));
    QTest::newRow("binary frame with an event") << frame(WebSocketFrames::Binary, eventText(phaseTopic, "Lobby", "Update", phasePath));
    QTest::newRow("nested 100,000 deep") << text("[8,\"" + phaseTopic.toUtf8() + "\"," + QByteArray(100000, '[') + QByteArray(100000, ']') + "]");
    QTest::newRow("a thousand bad messages") << text("nonsense").repeated(1000);
    QTest::newRow("ping") << frame(WebSocketFrames::Ping, "are you there");
    QTest::newRow("pong not asked for") << frame(WebSocketFrames::Pong, "here");
}

// Each is followed by a good event, which must arrive alone, on a stream
// that stays open.
void TestEventStream::hostileMessagesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    EventStream stream;
    StreamLog log(&stream);
    QVERIFY(openStream(&stream, &log));
    server->sendStreamBytes(bytes);
    QVERIFY(server->setGameflowPhase(QStringLiteral("ChampSelect")));
    QVERIFY(log.waitEvents(1));
    QTest::qWait(100);

    QCOMPARE(log.events.size(), 1);
    QCOMPARE(log.events.first().uri, phasePath);
    QCOMPARE(log.events.first().data, QJsonValue(QStringLiteral("ChampSelect")));
    QVERIFY(log.closes.isEmpty());
    QVERIFY(stream.isOpen());
}

void TestEventStream::odderFramesStillCarryEvents_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ClientEvent::Type>("type");
    QTest::addColumn<QJsonValue>("data");

    const QString topic = EventStream::topicOf(phasePath);
    const QByteArray event = eventText(topic, "Lobby", "Update", phasePath);
    using Type = ClientEvent::Type;
    QTest::newRow("in three fragments") << frame(WebSocketFrames::Text, event.left(5), false)
            + frame(WebSocketFrames::Continuation, event.mid(5, 20), false) + frame(WebSocketFrames::Continuation, event.mid(25))
                                        << Type::Update << QJsonValue("Lobby");
    QTest::newRow("a ping between fragments") << frame(WebSocketFrames::Text, event.left(5), false) + frame(WebSocketFrames::Ping, "x")
            + frame(WebSocketFrames::Continuation, event.mid(5))
                                              << Type::Update << QJsonValue("Lobby");
    QTest::newRow("more members than three") << text(QByteArray(event).replace("{\"data\"", "{\"extra\":[1,2],\"data\"")) << Type::Update
                                             << QJsonValue("Lobby");
    // A deleted resource has no data, whatever the client sends with it.
    QTest::newRow("delete with data") << text(eventText(topic, "Lobby", "Delete", phasePath)) << Type::Delete
                                      << QJsonValue(QJsonValue::Null);
    QTest::newRow("delete without data") << text(eventText(topic, "x", "Delete", phasePath).replace("\"data\":\"x\",", ""))
                                         << Type::Delete << QJsonValue(QJsonValue::Null);
}

void TestEventStream::odderFramesStillCarryEvents()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ClientEvent::Type, type);
    QFETCH(QJsonValue, data);
    EventStream stream;
    StreamLog log(&stream);
    QVERIFY(openStream(&stream, &log));
    server->sendStreamBytes(bytes);
    QVERIFY(log.waitEvents(1));
    QTest::qWait(100);

    QCOMPARE(log.events.size(), 1);
    QCOMPARE(log.events.first().uri, phasePath);
    QCOMPARE(log.events.first().type, type);
    QCOMPARE(log.events.first().data, data);
    QVERIFY(stream.isOpen());
}

void TestEventStream::brokenFramingClosesTheStream_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why"); // part of it

    const QByteArray megabyte(1 << 20, 'x');
    const QByteArray event = eventText(EventStream::topicOf(phasePath), "Lobby", "Update", phasePath);
    QTest::newRow("one frame of 8 MB") << text("[" + QByteArray(8 << 20, '1') + "]") << "1009";
    QTest::newRow("8 MB announced, never sent") << frame(WebSocketFrames::Text, QByteArray(8 << 20, ' ')).left(100) << "1009";
    QByteArray fragments = frame(WebSocketFrames::Text, megabyte, false);
    for (int i = 0; i < 5; ++i)
        fragments += frame(WebSocketFrames::Continuation, megabyte, i == 4);
    QTest::newRow("6 MB in fragments of 1 MB") << fragments << "1009";
    QTest::newRow("text that is not UTF-8") << text("[8,\"\xff\xfe\"]") << "1007";
    QTest::newRow("reserved opcode") << frame(0x3, event) << "1002";
    QTest::newRow("continuation of nothing") << frame(WebSocketFrames::Continuation, event) << "1002";
}

// What Qt does past its checks: it closes the stream, the owner hears of
// it and opens another, which works.
void TestEventStream::brokenFramingClosesTheStream()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    EventStream stream;
    StreamLog log(&stream);
    QVERIFY(openStream(&stream, &log));
    server->sendStreamBytes(bytes);
    QVERIFY(log.waitClosed());

    QVERIFY(log.events.isEmpty());
    QCOMPARE(log.closes.size(), 1);
    QCOMPARE(log.closes.first().first, true);
    QVERIFY2(log.closes.first().second.contains(why), qPrintable(log.closes.first().second));

    QVERIFY(QTest::qWaitFor([this] { return server->openStreamCount() == 0; }, 5000));
    QVERIFY(openStream(&stream, &log));
    QVERIFY(server->setGameflowPhase(QStringLiteral("Matchmaking")));
    QVERIFY(log.waitEvents(1));
    QCOMPARE(log.events.first().data, QJsonValue(QStringLiteral("Matchmaking")));
}

void TestEventStream::closeSaysNothing_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("open") << "open";
    QTest::newRow("while opening") << "opening";
    QTest::newRow("after a refused open()") << "refused";
    QTest::newRow("by another open()") << "reopen";
}

void TestEventStream::closeSaysNothing()
{
    QFETCH(QString, when);
    EventStream stream;
    StreamLog log(&stream);
    if (when == QLatin1String("open") || when == QLatin1String("reopen"))
        QVERIFY(openStream(&stream, &log));
    if (when == QLatin1String("opening"))
        stream.open(QString::number(server->port()), server->password(), followedResources());
    if (when == QLatin1String("refused"))
        stream.open(QStringLiteral("0"), server->password(), followedResources());

    if (when == QLatin1String("reopen")) {
        QVERIFY(openStream(&stream, &log));
        QCOMPARE(log.opened, 2);
    } else {
        stream.close();
    }
    QVERIFY(!stream.isOpen() || when == QLatin1String("reopen"));
    QTest::qWait(1500);
    QVERIFY(log.closes.isEmpty());

    if (when == QLatin1String("open") || when == QLatin1String("reopen")) {
        // The client saw a close frame, 1000, and the stream went.
        QCOMPARE(server->openStreamCount(), when == QLatin1String("reopen") ? 1 : 0);
        const auto isClose = [](const RecordedMessage &message) { return message.kind == RecordedMessage::Kind::Close; };
        const QList<RecordedMessage> &messages = server->streamMessages();
        QCOMPARE(std::count_if(messages.cbegin(), messages.cend(), isClose), 1);
        QCOMPARE(std::find_if(messages.cbegin(), messages.cend(), isClose)->message.left(2), QByteArray("\x03\xe8", 2));
    }
}

namespace {

QStringList logged;

void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logged.append(message);
}

} // namespace

void TestEventStream::passwordIsNeverLogged()
{
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    QScopedPointer<LogCatcher> catcher(new LogCatcher); // passes each message on to collect()
    LogCatcher &log = *catcher;
    const QString encoded = QString::fromLatin1(("riot:" + server->password().toLatin1()).toBase64());
    log.watchFor(server->password());
    log.watchFor(encoded);
    EventStream stream;
    StreamLog streamLog(&stream);
    QVERIFY(openStream(&stream, &streamLog));
    QCOMPARE(server->lobby().create(practiceToolBody).status, 200);
    QVERIFY(streamLog.waitEvents(2));
    QCOMPARE(server->closeStreams(), 1);
    QVERIFY(streamLog.waitClosed());
    // Refused, and Qt's words for it logged.
    server->setRejectingCredentials(true);
    stream.open(QString::number(server->port()), server->password(), followedResources());
    QVERIFY(QTest::qWaitFor([&] { return streamLog.closes.size() == 2; }, 10000));
    const bool leaked = log.leaked();
    const bool eventLine = log.carries(QStringLiteral("event stream: /lol-lobby/v2/lobby Create"));
    catcher.reset();
    qInstallMessageHandler(previous);

    QVERIFY(!leaked);
    for (const auto &close : qAsConst(streamLog.closes)) {
        QVERIFY(!close.second.contains(server->password()));
        QVERIFY(!close.second.contains(encoded));
    }
    // An event is one short line, not the lobby.
    QVERIFY(eventLine);
    QVERIFY(logged.filter(QStringLiteral("partyId")).isEmpty());
    QVERIFY(logged.size() >= 5);
}

QTEST_MAIN(TestEventStream)
#include "tst_eventstream.moc"
