#include "api/lobbymanager.h"
#include "logcatcher.h"
#include "tools/simulatedclient/simulatedclient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QTcpServer>
#include <QtTest>

#include <limits>

namespace {

enum class Operation { Summoner, Queue, PracticeTool, Json };

constexpr qint32 maxInt = std::numeric_limits<qint32>::max();
constexpr qint32 minInt = std::numeric_limits<qint32>::min();

// What one LobbyManager emitted, in order, and the URL of each finished
// reply.
struct Recorder
{
    QStringList events;
    QList<SummonerInfo> infos;
    QStringList results;
    QList<QUrl> urls;
    QList<QList<ClientQueue>> queues;
    QList<ClientReply> failures;
    int requestFailures = 0;

    explicit Recorder(LobbyManager *manager)
    {
        QObject::connect(manager, &LobbyManager::summonerInfo, manager, [this](const SummonerInfo &info) {
            events.append(QStringLiteral("summonerInfo"));
            infos.append(info);
        });
        QObject::connect(manager, &HttpManager::result, manager, [this](const QString &text) {
            events.append(QStringLiteral("result"));
            results.append(text);
        });
        QObject::connect(manager, &HttpManager::requestFailed, manager, [this] { ++requestFailures; });
        QObject::connect(manager, &LobbyManager::queuesRead, manager, [this](RequestTag tag, const QList<ClientQueue> &list) {
            events.append(QStringLiteral("queuesRead %1/%2").arg(tag.client).arg(tag.sequence));
            queues.append(list);
        });
        QObject::connect(manager, &LobbyManager::queuesFailed, manager, [this](const ClientReply &failure) {
            events.append(QStringLiteral("queuesFailed %1/%2").arg(failure.tag.client).arg(failure.tag.sequence));
            failures.append(failure);
        });
        // Connected after the manager's own handler, which only schedules
        // the reply's deletion.
        QObject::connect(manager, &QNetworkAccessManager::finished, manager,
                         [this](QNetworkReply *reply) { urls.append(reply->url()); });
    }

    // Runs the event loop until `count` results came, and a little longer
    // for any signal that should not come.
    bool waitForResults(int count)
    {
        const bool arrived = QTest::qWaitFor([&] { return results.size() >= count; }, 10000);
        QTest::qWait(50);
        return arrived;
    }
    // The same for the answers to queue-list requests.
    bool waitForQueueAnswers(int count)
    {
        const bool arrived = QTest::qWaitFor([&] { return queues.size() + failures.size() >= count; }, 10000);
        QTest::qWait(50);
        return arrived;
    }
};

void perform(LobbyManager *manager, Operation operation, const QString &text, int number)
{
    switch (operation) {
    case Operation::Summoner:
        manager->requestSummonerInfo();
        break;
    case Operation::Queue:
        manager->createLobbyFromQueueId(quint16(number));
        break;
    case Operation::PracticeTool:
        manager->createPracticeToolLobby(text, quint8(number));
        break;
    case Operation::Json:
        manager->createLobbyFromJson(text);
        break;
    }
}

QByteArray practiceToolBody(const QByteArray &escapedName, int teamSize)
{
    return "{\"customGameLobby\":{\"configuration\":{\"gameMode\":\"PRACTICETOOL\",\"gameMutator\":\"\","
           "\"gameServerRegion\":\"\",\"mapId\":11,\"mutators\":{\"id\":1},\"spectatorPolicy\":\"AllAllowed\","
           "\"teamSize\":" + QByteArray::number(teamSize) + "},\"lobbyName\":\"" + escapedName
        + "\",\"lobbyPassword\":null},\"isCustom\":true}";
}

void compareInfo(const SummonerInfo &info, const QString &name, const QList<int> &numbers)
{
    QCOMPARE(info.displayName, name);
    QCOMPARE((QList<int>{info.summonerId, info.summonerLevel, info.xpSinceLastLevel, info.xpUntilNextLevel}), numbers);
}

} // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(SimulatedSummoner::Reply)
Q_DECLARE_METATYPE(SimulatedQueues::Reply)

// How a queue-list request is to go wrong, beyond the list's own replies.
enum class QueueFault { None, ServerError, Refused, Hanging, Cut };
Q_DECLARE_METATYPE(QueueFault)

class TestLobbyManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void requestsGoToTheirUrlWithTheirBody_data();
    void requestsGoToTheirUrlWithTheirBody();
    void summonerReplyIsDecoded_data();
    void summonerReplyIsDecoded();
    void summonerReplyIsRecognisedByUrlNotByOrder();
    void failedRequestsEndInAnEmptyResult_data();
    void failedRequestsEndInAnEmptyResult();
    void queueListNeverReachesTheResult_data();
    void queueListNeverReachesTheResult();
    void queueAnswersCarryTheTagOfTheirClient();
    void credentialsCannotBendTheUrl_data();
    void credentialsCannotBendTheUrl();

private:

    QScopedPointer<SimulatedClient> server;
};

void TestLobbyManager::init()
{
    server.reset(new SimulatedClient);
    QVERIFY2(server->start(), qPrintable(server->errorString()));
}

void TestLobbyManager::requestsGoToTheirUrlWithTheirBody_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");

    const QByteArray summoner = SimulatedClient::summonerPath;
    const QByteArray lobby = SimulatedClient::lobbyPath;
    QTest::newRow("current summoner") << Operation::Summoner << QString() << 0 << summoner << QByteArray() << 200;
    QTest::newRow("queue 420") << Operation::Queue << QString() << 420 << lobby << QByteArray("{\"queueId\":420}") << 200;
    QTest::newRow("queue 0") << Operation::Queue << QString() << 0 << lobby << QByteArray("{\"queueId\":0}") << 400;
    QTest::newRow("queue 65535") << Operation::Queue << QString() << 65535 << lobby << QByteArray("{\"queueId\":65535}") << 400;
    QTest::newRow("practice tool") << Operation::PracticeTool << QStringLiteral("Vantorel 5v5") << 5 << lobby
                                   << practiceToolBody("Vantorel 5v5", 5) << 200;
    QTest::newRow("practice tool, Chinese name") << Operation::PracticeTool << QStringLiteral("测试房间") << 5 << lobby
                                                 << practiceToolBody("测试房间", 5) << 200;
    QTest::newRow("practice tool, quote and backslash") << Operation::PracticeTool << QStringLiteral("a\"b\\c") << 5 << lobby
                                                        << practiceToolBody("a\\\"b\\\\c", 5) << 200;
    QTest::newRow("practice tool, team size 255") << Operation::PracticeTool << QString() << 255 << lobby
                                                  << practiceToolBody("", 255) << 200;
    const QString withAccent = QStringLiteral("{\"gameCustomization\":{\"note\":\"é\"},\"queueId\":450}");
    QTest::newRow("JSON text with é") << Operation::Json << withAccent << 0 << lobby << withAccent.toUtf8() << 200;
    QTest::newRow("text that is no JSON") << Operation::Json << QStringLiteral("队列") << 0 << lobby << QByteArray("队列") << 400;
}

void TestLobbyManager::requestsGoToTheirUrlWithTheirBody()
{
    QFETCH(Operation, operation);
    QFETCH(QString, text);
    QFETCH(int, number);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);

    LobbyManager manager;
    Recorder recorder(&manager);
    // The second pair replaces the first for both URLs.
    manager.setCredentials(QStringLiteral("1"), QStringLiteral("stale"));
    manager.setCredentials(QString::number(server->port()), server->password());
    perform(&manager, operation, text, number);
    QVERIFY(recorder.waitForResults(1));

    const QString url = QStringLiteral("https://riot:%1@127.0.0.1:%2%3")
                            .arg(server->password(), QString::number(server->port()), QString::fromLatin1(path));
    QCOMPARE(recorder.urls, QList<QUrl>{QUrl(url)});
    QCOMPARE(recorder.urls.first().toString(), url);

    const QList<RecordedRequest> seen = server->authorisedRequests();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().request.method, QByteArray(operation == Operation::Summoner ? "GET" : "POST"));
    QCOMPARE(seen.first().request.target, path);
    QCOMPARE(seen.first().request.body, body);
    QCOMPARE(seen.first().status, status);

    // Only the summoner reply is decoded, whatever a lobby reply holds.
    const bool summoner = operation == Operation::Summoner;
    QCOMPARE(recorder.events, summoner ? (QStringList{"summonerInfo", "result"}) : QStringList{"result"});
    const QJsonObject answer = QJsonDocument::fromJson(recorder.results.first().toUtf8()).object();
    if (status != 200)
        QCOMPARE(answer.value(QStringLiteral("httpStatus")).toInt(), status);
    else
        QVERIFY(answer.contains(summoner ? QStringLiteral("puuid") : QStringLiteral("partyId")));
}

void TestLobbyManager::summonerReplyIsDecoded_data()
{
    QTest::addColumn<SimulatedSummoner::Reply>("reply");
    QTest::addColumn<QByteArray>("raw"); // answered instead of the reply mode
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("numbers"); // id, level, xp since, xp until

    using Reply = SimulatedSummoner::Reply;
    const QList<int> documentNumbers{1965283017, 147, 1320, 2976};
    const QList<int> zeros{0, 0, 0, 0};
    QTest::newRow("today's document") << Reply::Document << QByteArray() << QStringLiteral("云顶小白#48213") << documentNumbers;
    QTest::newRow("no name at all") << Reply::NoName << QByteArray() << QString() << documentNumbers;
    QTest::newRow("displayName wins") << Reply::Document
                                      << QByteArray("{\"displayName\":\"Faker\",\"gameName\":\"G\",\"tagLine\":\"T\",\"summonerId\":1}")
                                      << QStringLiteral("Faker") << QList<int>{1, 0, 0, 0};
    QTest::newRow("missing displayName, empty tagLine") << Reply::Document << QByteArray("{\"gameName\":\"G\",\"tagLine\":\"\"}")
                                                        << QStringLiteral("G") << zeros;
    QTest::newRow("null displayName, no tagLine") << Reply::Document << QByteArray("{\"displayName\":null,\"gameName\":\"G\"}")
                                                  << QStringLiteral("G") << zeros;
    QTest::newRow("gameName not a string") << Reply::Document << QByteArray("{\"displayName\":\"\",\"gameName\":5,\"tagLine\":\"T\"}")
                                           << QString() << zeros;
    QTest::newRow("displayName a number") << Reply::Document
                                          << QByteArray("{\"displayName\":42,\"summonerId\":7,\"summonerLevel\":30,"
                                                        "\"xpSinceLastLevel\":1,\"xpUntilNextLevel\":2}")
                                          << QString() << QList<int>{7, 30, 1, 2};
    QTest::newRow("wrong types leave defaults") << Reply::Document
                                                << QByteArray("{\"displayName\":\"A\",\"summonerId\":\"123\",\"summonerLevel\":null,"
                                                              "\"xpSinceLastLevel\":true,\"xpUntilNextLevel\":[1]}")
                                                << QStringLiteral("A") << zeros;
    QTest::newRow("fractions round") << Reply::Document
                                     << QByteArray("{\"displayName\":\"A\",\"summonerId\":3,\"summonerLevel\":29.6,"
                                                   "\"xpSinceLastLevel\":0.4,\"xpUntilNextLevel\":2.5}")
                                     << QStringLiteral("A") << QList<int>{3, 30, 0, 3};
    QTest::newRow("extra keys ignored") << Reply::Document
                                        << QByteArray("{\"extra\":{\"summonerId\":9},\"displayName\":\"A\",\"accountId\":99,\"summonerId\":5}")
                                        << QStringLiteral("A") << QList<int>{5, 0, 0, 0};
    QTest::newRow("beyond 32 bits saturates") << Reply::Document
                                              << QByteArray("{\"displayName\":\"A\",\"summonerId\":2380482637917888,"
                                                            "\"summonerLevel\":-5000000000,\"xpSinceLastLevel\":1e300,"
                                                            "\"xpUntilNextLevel\":2147483647}")
                                              << QStringLiteral("A") << QList<int>{maxInt, minInt, maxInt, maxInt};
    QTest::newRow("array") << Reply::EmptyArray << QByteArray() << QString() << zeros;
    QTest::newRow("invalid JSON") << Reply::InvalidJson << QByteArray() << QString() << zeros;
    QTest::newRow("empty body") << Reply::EmptyBody << QByteArray() << QString() << zeros;
    QTest::newRow("error document") << Reply::Document
                                    << QByteArray("{\"errorCode\":\"RPC_ERROR\",\"httpStatus\":404,\"implementationDetails\":{},"
                                                  "\"message\":\"No summoner\"}")
                                    << QString() << zeros;
}

void TestLobbyManager::summonerReplyIsDecoded()
{
    QFETCH(SimulatedSummoner::Reply, reply);
    QFETCH(QByteArray, raw);
    QFETCH(QString, name);
    QFETCH(QList<int>, numbers);
    server->summoner().setReply(reply);
    server->summoner().setRawBody(raw);

    LobbyManager manager;
    Recorder recorder(&manager);
    manager.setCredentials(QString::number(server->port()), server->password());
    manager.requestSummonerInfo();
    QVERIFY(recorder.waitForResults(1));

    QCOMPARE(recorder.events, (QStringList{"summonerInfo", "result"}));
    compareInfo(recorder.infos.first(), name, numbers);
    QCOMPARE(recorder.results.first(), QString::fromUtf8(server->summoner().body()));
}

void TestLobbyManager::summonerReplyIsRecognisedByUrlNotByOrder()
{
    server->setReplyDelay(SimulatedClient::summonerPath, 1500);
    LobbyManager manager;
    Recorder recorder(&manager);
    manager.setCredentials(QString::number(server->port()), server->password());
    manager.requestSummonerInfo();
    manager.createLobbyFromQueueId(420);
    QVERIFY(recorder.waitForResults(2));

    QCOMPARE(recorder.events, (QStringList{"result", "summonerInfo", "result"}));
    QVERIFY(recorder.results.at(0).contains(QStringLiteral("partyId")));
    QCOMPARE(recorder.results.at(1), QString::fromUtf8(server->summoner().body()));
    QCOMPARE(recorder.infos.first().summonerLevel, 147);
}

void TestLobbyManager::failedRequestsEndInAnEmptyResult_data()
{
    QTest::addColumn<bool>("credentials"); // those of a port where nobody listens
    QTest::addColumn<Operation>("operation");
    QTest::newRow("summoner before credentials") << false << Operation::Summoner;
    QTest::newRow("lobby before credentials") << false << Operation::Queue;
    QTest::newRow("summoner, connection refused") << true << Operation::Summoner;
    QTest::newRow("lobby, connection refused") << true << Operation::PracticeTool;
}

void TestLobbyManager::failedRequestsEndInAnEmptyResult()
{
    QFETCH(bool, credentials);
    QFETCH(Operation, operation);

    LobbyManager manager;
    Recorder recorder(&manager);
    if (credentials) {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        manager.setCredentials(QString::number(closed.serverPort()), QStringLiteral("pw"));
    }
    perform(&manager, operation, QStringLiteral("name"), 5);
    QVERIFY(recorder.waitForResults(1));

    QCOMPARE(recorder.results, QStringList{QString()});
    if (operation == Operation::Summoner) {
        QCOMPARE(recorder.events, (QStringList{"summonerInfo", "result"}));
        compareInfo(recorder.infos.first(), QString(), {0, 0, 0, 0});
    } else {
        QCOMPARE(recorder.events, QStringList{"result"});
    }
    // Without a port, nothing goes anywhere: not to the scheme's default
    // port of the loopback address either.
    if (!credentials)
        QVERIFY(recorder.urls.first().isEmpty());
    QVERIFY(server->requests().isEmpty());
}

void TestLobbyManager::queueListNeverReachesTheResult_data()
{
    QTest::addColumn<SimulatedQueues::Reply>("reply");
    QTest::addColumn<QueueFault>("fault");
    QTest::addColumn<int>("read");   // queues read; -1: the list failed
    QTest::addColumn<int>("status"); // of a failure
    QTest::addColumn<QNetworkReply::NetworkError>("error");

    using Reply = SimulatedQueues::Reply;
    const int listed = QJsonDocument::fromJson(SimulatedQueues().answer().body).array().size();
    QTest::newRow("today's list") << Reply::List << QueueFault::None << listed << 0 << QNetworkReply::NoError;
    QTest::newRow("older client: 404") << Reply::Missing << QueueFault::None << -1 << 404
                                       << QNetworkReply::ContentNotFoundError;
    QTest::newRow("garbage") << Reply::Garbage << QueueFault::None << -1 << 200 << QNetworkReply::NoError;
    QTest::newRow("error status") << Reply::List << QueueFault::ServerError << -1 << 500
                                  << QNetworkReply::InternalServerError;
    QTest::newRow("connection refused") << Reply::List << QueueFault::Refused << -1 << 0
                                        << QNetworkReply::ConnectionRefusedError;
    QTest::newRow("time-out") << Reply::List << QueueFault::Hanging << -1 << 0 << QNetworkReply::OperationCanceledError;
    QTest::newRow("cut halfway") << Reply::List << QueueFault::Cut << -1 << 200 << QNetworkReply::RemoteHostClosedError;
}

// The list is for the queue panel: it comes back decoded, or with the
// reason it could not be read, and never as a result for the result pane.
void TestLobbyManager::queueListNeverReachesTheResult()
{
    QFETCH(SimulatedQueues::Reply, reply);
    QFETCH(QueueFault, fault);
    QFETCH(int, read);
    QFETCH(int, status);
    QFETCH(QNetworkReply::NetworkError, error);
    server->queues().setReply(reply);
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    QString port = QString::number(server->port());
    switch (fault) {
    case QueueFault::ServerError:
        server->setReplyStatus(SimulatedClient::queuesPath, 500);
        break;
    case QueueFault::Refused:
        port = QString::number(closed.serverPort());
        closed.close();
        break;
    case QueueFault::Hanging:
        server->setReplyDelay(SimulatedClient::queuesPath, 5000);
        break;
    case QueueFault::Cut:
        server->setCutReply(SimulatedClient::queuesPath, true);
        break;
    case QueueFault::None:
        break;
    }

    LogCatcher log;
    log.watchFor(server->password());
    LobbyManager manager;
    manager.setTransferTimeout(300);
    Recorder recorder(&manager);
    manager.setCredentials(port, server->password());
    manager.requestQueues({7, 3});
    QVERIFY(recorder.waitForQueueAnswers(1));

    QCOMPARE(recorder.events, QStringList{read >= 0 ? QStringLiteral("queuesRead 7/3") : QStringLiteral("queuesFailed 7/3")});
    QCOMPARE(recorder.requestFailures, 0);
    QCOMPARE(recorder.urls.first().path(), QStringLiteral("/lol-game-queues/v1/queues"));
    if (read >= 0) {
        QCOMPARE(recorder.queues.first().size(), read);
    } else {
        const ClientReply failure = recorder.failures.first();
        QCOMPARE(failure.httpStatus, status);
        QCOMPARE(failure.error, error);
        QCOMPARE(failure.errorText.isEmpty(), error == QNetworkReply::NoError);
    }
    QVERIFY(!log.leaked());
}

// Two clients asked one after the other, the first answering last: each
// answer comes back with the mark it was asked with, and its own list.
void TestLobbyManager::queueAnswersCarryTheTagOfTheirClient()
{
    SimulatedClient other;
    QVERIFY(other.start());
    other.queues().setList(R"([{"id":4242,"name":"B","description":"","queueAvailability":"Available"}])");
    server->setReplyDelay(SimulatedClient::queuesPath, 1000);

    LobbyManager manager;
    Recorder recorder(&manager);
    manager.setCredentials(QString::number(server->port()), server->password());
    manager.requestQueues({1, 1});
    manager.setCredentials(QString::number(other.port()), other.password());
    manager.requestQueues({2, 2});
    manager.requestSummonerInfo();
    QVERIFY(recorder.waitForQueueAnswers(2));

    // The summoner and the second list may come back in either order.
    QCOMPARE(recorder.events.last(), QStringLiteral("queuesRead 1/1"));
    QStringList events = recorder.events;
    events.sort();
    QCOMPARE(events, (QStringList{"queuesRead 1/1", "queuesRead 2/2", "result", "summonerInfo"}));
    QCOMPARE(recorder.queues.first().size(), 1);
    QCOMPARE(recorder.queues.first().first().id, 4242);
    QVERIFY(recorder.queues.last().size() > 1);
}

void TestLobbyManager::credentialsCannotBendTheUrl_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("port"); // %1: the client's
    QTest::addColumn<bool>("sent");

    const QString port = QStringLiteral("%1");
    QTest::newRow("percent-encoded A") << QStringLiteral("ab%41cd") << port << true;
    QTest::newRow("fragment mark") << QStringLiteral("ab#cd") << port << true;
    QTest::newRow("slash") << QStringLiteral("ab/cd") << port << true;
    QTest::newRow("at sign") << QStringLiteral("ab@cd") << port << true;
    QTest::newRow("another host and path") << QStringLiteral("x@h:1/") << port << true;
    QTest::newRow("query mark and blank") << QStringLiteral("a?b c") << port << true;
    // Basic authentication would send them altered.
    QTest::newRow("no-break space") << QStringLiteral("ab\u00a0cd") << port << false;
    QTest::newRow("ideographic space") << QStringLiteral("ab\u3000cd") << port << false;
    QTest::newRow("line break") << QStringLiteral("ab\ncd") << port << false;
    QTest::newRow("a port with a host after it") << QStringLiteral("pw") << QStringLiteral("%1@h") << false;
    QTest::newRow("a port with a path after it") << QStringLiteral("pw") << QStringLiteral("%1/x") << false;
    QTest::newRow("a port in another form") << QStringLiteral("pw") << QStringLiteral("+%1") << false;
    QTest::newRow("port 0") << QStringLiteral("pw") << QStringLiteral("0") << false;
    QTest::newRow("port 65536") << QStringLiteral("pw") << QStringLiteral("65536") << false;
}

// Whatever a lockfile or a command line holds, the request goes to the
// loopback address and the port given, with the password unaltered, or
// nowhere.
void TestLobbyManager::credentialsCannotBendTheUrl()
{
    QFETCH(QString, password);
    QFETCH(QString, port);
    QFETCH(bool, sent);
    server->setPassword(password);

    LogCatcher log;
    log.watchFor(password);
    LobbyManager manager;
    Recorder recorder(&manager);
    manager.setCredentials(port.contains(QLatin1String("%1")) ? port.arg(server->port()) : port, password);
    manager.requestSummonerInfo();
    manager.createLobbyFromQueueId(420);
    QVERIFY(recorder.waitForResults(2));

    for (const QUrl &url : qAsConst(recorder.urls)) {
        QCOMPARE(url.isEmpty(), !sent);
        if (sent) {
            QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
            QCOMPARE(url.port(), int(server->port()));
            QCOMPARE(url.password(), password);
        }
    }
    // Both arrived, past the challenge, with the password as it stands.
    const QList<RecordedRequest> seen = server->authorisedRequests();
    QCOMPARE(seen.size(), sent ? 2 : 0);
    if (sent) {
        QCOMPARE(seen.at(0).request.target, SimulatedClient::summonerPath);
        QCOMPARE(seen.at(1).request.target, SimulatedClient::lobbyPath);
        QCOMPARE(recorder.infos.first().summonerLevel, 147);
    }
    QVERIFY(!log.leaked());
}

QTEST_MAIN(TestLobbyManager)
#include "tst_lobbymanager.moc"
