#include "rawhttps.h"
#include "tools/simulatedclient/clientlockfile.h"
#include "tools/simulatedclient/jsonschemavalidator.h"
#include "tools/simulatedclient/simulatedclient.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray practiceToolBody =
    "{\"customGameLobby\":{\"configuration\":{\"gameMode\":\"PRACTICETOOL\",\"gameMutator\":\"\",\"gameServerRegion\":\"\","
    "\"mapId\":11,\"mutators\":{\"id\":1},\"spectatorPolicy\":\"AllAllowed\",\"teamSize\":5},\"lobbyName\":\"测试房间\","
    "\"lobbyPassword\":null},\"isCustom\":true}";

// The practice-tool body with one part of its configuration replaced.
QByteArray practiceToolWith(const QByteArray &from, const QByteArray &to)
{
    QByteArray body = practiceToolBody;
    return body.replace(from, to);
}

// A bot to add, in the body the client's schema has had since 2024.
QByteArray botBody(int championId, const QByteArray &difficulty, const QByteArray &teamId)
{
    return "{\"championId\":" + QByteArray::number(championId) + ",\"botDifficulty\":\"" + difficulty
        + "\",\"teamId\":\"" + teamId + "\",\"position\":\"\",\"botUuid\":\"\"}";
}

QJsonObject gameConfigOf(const RawResponse &response)
{
    return response.json().value(QStringLiteral("gameConfig")).toObject();
}

// The members of LolGameQueuesQueue in the client's types for 16.14; the
// real answer carries every one of them in every entry.
const QStringList queueMembers{
    "allowablePremadeSizes", "areFreeChampionsAllowed", "assetMutator", "category", "championsRequiredToPlay",
    "description", "detailedDescription", "gameMode", "gameSelectCategory", "gameSelectModeGroup",
    "gameSelectPriority", "gameTypeConfig", "hidePlayerPosition", "id", "isBotHonoringAllowed", "isCustom",
    "isEnabled", "isLimitedTimeQueue", "isRanked", "isSkillTreeQueue", "isTeamBuilderManaged", "isVisible",
    "lastToggledOffTime", "lastToggledOnTime", "mapId", "maxDivisionForPremadeSize2", "maxLobbySpectatorCount",
    "maxTierForPremadeSize2", "maximumParticipantListSize", "minLevel", "minimumParticipantListSize", "name",
    "numPlayersPerTeam", "numberOfTeamsInLobby", "pickMode", "queueAvailability", "queueRewards",
    "removalFromGameAllowed", "removalFromGameDelayMinutes", "shortName", "showPositionSelector",
    "showQuickPlaySlotSelection", "spectatorEnabled", "teamVoiceEnabled", "type"};

// The queue numbers of the window's fixed list.
const QList<int> fixedQueueIds{400, 420, 430, 440, 450, 700, 830, 840, 850, 1090, 1100, 1110, 2000, 2010, 2020,
                               600, 610, 860, 900, 910, 920, 930, 990, 1000, 1010, 1020, 1030, 1040, 1050, 1060,
                               1070, 1200};

} // namespace

Q_DECLARE_METATYPE(SimulatedSummoner::Reply)
Q_DECLARE_METATYPE(SimulatedQueues::Reply)
Q_DECLARE_METATYPE(QSsl::SslProtocol)
Q_DECLARE_METATYPE(SimulatedClient::Handshake)
Q_DECLARE_METATYPE(SimulatedBots::Offer)

class TestSimulatedClient : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void authenticationIsRequired_data();
    void authenticationIsRequired();
    void speaksOnlyTls12_data();
    void speaksOnlyTls12();
    void everyStartMakesANewIdentity();
    void keepAliveAnswersInRequestOrder();
    void requestSplitAcrossReadsIsReassembled();
    void unframableRequestIsRefusedAndClosed_data();
    void unframableRequestIsRefusedAndClosed();
    void cutReplyEndsMidBody();
    void lobbyBodiesAreCheckedAgainstTheSchema_data();
    void lobbyBodiesAreCheckedAgainstTheSchema();
    void queueListIsTodaysClients();
    void queueListReplies_data();
    void queueListReplies();
    void lobbyFollowsTheQueueList();
    void anotherQueueListDecidesTheLobby();
    void otherRequestsGetErrorDocuments_data();
    void otherRequestsGetErrorDocuments();
    void lobbyCarriesItsTeams_data();
    void lobbyCarriesItsTeams();
    void botListFollowsTheOffer_data();
    void botListFollowsTheOffer();
    void botsTakeTheirSeats();
    void botAddIsRefused_data();
    void botAddIsRefused();
    void bigAnswerIsStreamedInRequestOrder();
    void paddedAnswerKeepsItsMembers_data();
    void paddedAnswerKeepsItsMembers();
    void drippedAnswerComesByteByByte();
    void errorFaultsAnswerTheErrorDocument_data();
    void errorFaultsAnswerTheErrorDocument();
    void handshakeFaults_data();
    void handshakeFaults();
    void garbageHandshakeAnswersInPlainText();
    void summonerReplies_data();
    void summonerReplies();
    void lockFileIsWrittenAndRemoved();

private:
    QList<RawResponse> exchange(const QByteArray &bytes, int count = 1);
    QByteArray auth() const { return basic("riot", server->password()); }

    QScopedPointer<SimulatedClient> server;
};

void TestSimulatedClient::init()
{
    server.reset(new SimulatedClient);
    QVERIFY2(server->start(), qPrintable(server->errorString()));
}

QList<RawResponse> TestSimulatedClient::exchange(const QByteArray &bytes, int count)
{
    RawClient client;
    if (!client.connectTo(server->port()))
        return {};
    client.send(bytes);
    return client.read(count);
}

void TestSimulatedClient::authenticationIsRequired_data()
{
    QTest::addColumn<QByteArray>("authorization"); // "<password>" stands for the right one
    QTest::addColumn<int>("status");
    QTest::newRow("none") << QByteArray() << 401;
    QTest::newRow("wrong password") << basic("riot", QStringLiteral("nope")) << 401;
    QTest::newRow("wrong user") << QByteArray("user:<password>") << 401;
    QTest::newRow("other scheme") << QByteArray("Bearer riot:<password>") << 401;
    QTest::newRow("right") << QByteArray("riot:<password>") << 200;
    QTest::newRow("scheme in lower case") << QByteArray("basic riot:<password>") << 200;
}

void TestSimulatedClient::authenticationIsRequired()
{
    QFETCH(QByteArray, authorization);
    QFETCH(int, status);
    if (authorization.contains("<password>")) {
        const QByteArray credentials = authorization.mid(authorization.indexOf(' ') + 1).replace("<password>", server->password().toLatin1());
        const QByteArray scheme = authorization.contains(' ') ? authorization.left(authorization.indexOf(' ')) : QByteArray("Basic");
        authorization = scheme + ' ' + credentials.toBase64();
    }

    const QList<RawResponse> responses = exchange(request("GET", SimulatedClient::summonerPath, authorization));
    QCOMPARE(responses.size(), 1);
    QCOMPARE(server->requests().size(), 1);
    QCOMPARE(server->requests().first().authorised, status == 200);
    QVERIFY(server->requests().first().request.header("Authorization").isNull());
    if (status == 200) {
        QCOMPARE(responses.first().status, 200);
        return;
    }
    verifyErrorDocument(responses.first(), 401);
    QCOMPARE(responses.first().header("WWW-Authenticate"), QByteArray("Basic realm=\"RiotRemoting\""));
    QCOMPARE(responses.first().json().value(QStringLiteral("errorCode")).toString(), QStringLiteral("RPC_ERROR"));
}

void TestSimulatedClient::speaksOnlyTls12_data()
{
    QTest::addColumn<QSsl::SslProtocol>("offered");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("TLS 1.2") << QSsl::TlsV1_2 << true;
    QTest::newRow("TLS 1.2 or later") << QSsl::TlsV1_2OrLater << true;
    QTest::newRow("TLS 1.3 only") << QSsl::TlsV1_3OrLater << false;
}

void TestSimulatedClient::speaksOnlyTls12()
{
    QFETCH(QSsl::SslProtocol, offered);
    QFETCH(bool, accepted);
    RawClient client;
    QCOMPARE(client.connectTo(server->port(), offered), accepted);
    if (accepted) {
        QCOMPARE(client.socket.sessionProtocol(), QSsl::TlsV1_2);
        QCOMPARE(client.socket.peerCertificate(), server->certificate());
    }
}

void TestSimulatedClient::everyStartMakesANewIdentity()
{
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 freePort = probe.serverPort();
    probe.close();
    SimulatedClient second;
    QVERIFY2(second.start(freePort), qPrintable(second.errorString()));
    QCOMPARE(second.port(), freePort);

    QVERIFY(second.certificate() != server->certificate());
    QVERIFY(second.password() != server->password());
    const QRegularExpression urlSafe(QStringLiteral("^[A-Za-z0-9_-]{22}$"));
    for (const SimulatedClient *client : {server.data(), &second}) {
        QVERIFY(urlSafe.match(client->password()).hasMatch());
        const QSslCertificate certificate = client->certificate();
        QVERIFY(certificate.isSelfSigned());
        QCOMPARE(certificate.subjectInfo(QSslCertificate::CommonName), QStringList{"127.0.0.1"});
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QVERIFY(certificate.effectiveDate() <= now && now <= certificate.expiryDate());
    }
}

void TestSimulatedClient::keepAliveAnswersInRequestOrder()
{
    // The first answer is held back; the ones behind it must wait for it.
    server->setReplyDelay(SimulatedClient::summonerPath, 200);
    RawClient client;
    QVERIFY(client.connectTo(server->port()));
    client.send(request("GET", SimulatedClient::summonerPath, auth())
                + request("POST", SimulatedClient::lobbyPath, auth(), "{\"queueId\":420}")
                + request("GET", "/lol-nothing/v1/here", auth()));
    const QList<RawResponse> responses = client.read(3);

    QCOMPARE(responses.size(), 3);
    QCOMPARE(responses.at(0).body, server->summoner().body());
    QCOMPARE(responses.at(1).json().value(QStringLiteral("gameConfig")).toObject().value(QStringLiteral("queueId")).toInt(), 420);
    QCOMPARE(responses.at(2).status, 404);
    QCOMPARE(client.socket.state(), QAbstractSocket::ConnectedState);

    client.send(request("GET", SimulatedClient::summonerPath, auth(), QByteArray(), "Connection: close\r\n"));
    const QList<RawResponse> last = client.read(1);
    QCOMPARE(last.size(), 1);
    QCOMPARE(last.first().header("Connection"), QByteArray("close"));
    QVERIFY(client.waitForClose());
}

void TestSimulatedClient::requestSplitAcrossReadsIsReassembled()
{
    RawClient client;
    QVERIFY(client.connectTo(server->port()));
    const QByteArray bytes = request("POST", SimulatedClient::lobbyPath, auth(), practiceToolBody);
    for (int i = 0; i < bytes.size(); i += 7) {
        client.send(bytes.mid(i, 7));
        QTest::qWait(1);
    }
    const QList<RawResponse> responses = client.read(1);

    QCOMPARE(responses.size(), 1);
    QCOMPARE(responses.first().status, 200);
    QCOMPARE(server->requests().size(), 1);
    QCOMPARE(server->requests().first().request.body, practiceToolBody);
}

void TestSimulatedClient::unframableRequestIsRefusedAndClosed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::newRow("no request line") << QByteArray("hello\r\n\r\n") << 400;
    QTest::newRow("bad Content-Length") << QByteArray("POST /lol-lobby/v2/lobby HTTP/1.1\r\nContent-Length: 1x\r\n\r\n{}") << 400;
    QTest::newRow("chunked body") << QByteArray("POST /lol-lobby/v2/lobby HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n") << 501;
}

void TestSimulatedClient::unframableRequestIsRefusedAndClosed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    RawClient client;
    QVERIFY(client.connectTo(server->port()));
    client.send(bytes);
    const QList<RawResponse> responses = client.read(1);

    QCOMPARE(responses.size(), 1);
    verifyErrorDocument(responses.first(), status);
    QVERIFY(client.waitForClose());
}

void TestSimulatedClient::cutReplyEndsMidBody()
{
    server->setCutReply(SimulatedClient::summonerPath, true);
    RawClient client;
    QVERIFY(client.connectTo(server->port()));
    client.send(request("GET", SimulatedClient::summonerPath, auth()));

    QVERIFY(client.waitForClose());
    QVERIFY(client.read(1).isEmpty());
    const QByteArray whole = server->summoner().body();
    QVERIFY(client.buffer.contains("Content-Length: " + QByteArray::number(whole.size())));
    QVERIFY(client.buffer.endsWith(whole.left(whole.size() / 2)));
}

void TestSimulatedClient::bigAnswerIsStreamedInRequestOrder()
{
    const int size = 3 << 20;
    server->setReplySize(SimulatedClient::summonerPath, size);
    RawClient client;
    QVERIFY(client.connectTo(server->port()));
    client.send(request("GET", SimulatedClient::summonerPath, auth())
                + request("POST", SimulatedClient::lobbyPath, auth(), "{\"queueId\":420}"));
    const QList<RawResponse> responses = client.read(2);

    QCOMPARE(responses.size(), 2);
    QCOMPARE(responses.at(0).body.size(), size);
    QCOMPARE(responses.at(0).body, server->requests().first().answer);
    QCOMPARE(responses.at(1).json().value(QStringLiteral("gameConfig")).toObject().value(QStringLiteral("queueId")).toInt(), 420);
}

void TestSimulatedClient::paddedAnswerKeepsItsMembers_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("padded");
    QTest::newRow("summoner") << QByteArray("GET") << SimulatedClient::summonerPath << (1 << 20) << true;
    QTest::newRow("lobby") << QByteArray("POST") << SimulatedClient::lobbyPath << 5000 << true;
    QTest::newRow("already longer") << QByteArray("GET") << SimulatedClient::summonerPath << 100 << false;
}

void TestSimulatedClient::paddedAnswerKeepsItsMembers()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(int, size);
    QFETCH(bool, padded);
    server->setReplySize(path, size);
    const QByteArray body = method == "POST" ? QByteArray("{\"queueId\":420}") : QByteArray();
    const QList<RawResponse> responses = exchange(request(method, path, auth(), body));

    QCOMPARE(responses.size(), 1);
    QCOMPARE(responses.first().status, 200);
    QJsonObject answer = responses.first().json();
    if (!padded) {
        QCOMPARE(responses.first().body, server->summoner().body());
        return;
    }
    QCOMPARE(responses.first().body.size(), size);
    const QString padding = answer.take(QStringLiteral("padding")).toString();
    QVERIFY(!padding.isEmpty());
    QCOMPARE(padding, QString(padding.size(), QLatin1Char('x')));
    if (path == SimulatedClient::summonerPath)
        QCOMPARE(answer, server->summoner().document());
    else
        QCOMPARE(answer.value(QStringLiteral("gameConfig")).toObject().value(QStringLiteral("queueId")).toInt(), 420);
}

void TestSimulatedClient::drippedAnswerComesByteByByte()
{
    const QByteArray body = "{\"a\":\"滴\"}";
    server->summoner().setRawBody(body);
    server->setReplyDrip(SimulatedClient::summonerPath, 5);
    RawClient client;
    QVERIFY(client.connectTo(server->port()));
    int reads = 0;
    QObject::connect(&client.socket, &QSslSocket::readyRead, [&reads] { ++reads; });
    client.send(request("GET", SimulatedClient::summonerPath, auth()));
    const QList<RawResponse> responses = client.read(1);

    QCOMPARE(responses.size(), 1);
    QCOMPARE(responses.first().body, body);
    // The head comes at once, then the body byte by byte: in as many reads,
    // or a few less when a busy machine lets two bytes meet in one.
    QVERIFY2(reads > body.size() / 2 && reads <= 1 + body.size(), qPrintable(QString::number(reads)));
}

void TestSimulatedClient::errorFaultsAnswerTheErrorDocument_data()
{
    QTest::addColumn<bool>("rejecting"); // else a status of 500
    QTest::addColumn<int>("status");
    QTest::newRow("500") << false << 500;
    QTest::newRow("401 to the right password") << true << 401;
}

void TestSimulatedClient::errorFaultsAnswerTheErrorDocument()
{
    QFETCH(bool, rejecting);
    QFETCH(int, status);
    if (rejecting)
        server->setRejectingCredentials(true);
    else
        server->setReplyStatus(SimulatedClient::summonerPath, status);
    const QList<RawResponse> responses = exchange(request("GET", SimulatedClient::summonerPath, auth()));

    QCOMPARE(responses.size(), 1);
    verifyErrorDocument(responses.first(), status);
    QCOMPARE(responses.first().header("WWW-Authenticate").isNull(), !rejecting);
    QCOMPARE(server->requests().size(), 1);
    QVERIFY(server->requests().first().authorised);
    QCOMPARE(server->requests().first().status, status);
}

void TestSimulatedClient::handshakeFaults_data()
{
    QTest::addColumn<SimulatedClient::Handshake>("handshake");
    QTest::addColumn<QSsl::SslProtocol>("offered");
    QTest::addColumn<bool>("accepted");
    using Handshake = SimulatedClient::Handshake;
    QTest::newRow("TLS 1.3 only, 1.2 offered") << Handshake::Tls13Only << QSsl::TlsV1_2 << false;
    QTest::newRow("TLS 1.3 only, 1.3 offered") << Handshake::Tls13Only << QSsl::TlsV1_3OrLater << true;
    QTest::newRow("plain text") << Handshake::Garbage << QSsl::TlsV1_2OrLater << false;
}

void TestSimulatedClient::handshakeFaults()
{
    QFETCH(SimulatedClient::Handshake, handshake);
    QFETCH(QSsl::SslProtocol, offered);
    QFETCH(bool, accepted);
    server->setHandshake(handshake);
    RawClient client;
    QCOMPARE(client.connectTo(server->port(), offered), accepted);
    QCOMPARE(server->connectionCount(), 1);
    if (accepted)
        QCOMPARE(client.socket.sessionProtocol(), QSsl::TlsV1_3);
}

void TestSimulatedClient::garbageHandshakeAnswersInPlainText()
{
    server->setHandshake(SimulatedClient::Handshake::Garbage);
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), server->port());
    QVERIFY(socket.waitForConnected(10000));
    socket.write("\x16\x03\x01 a ClientHello, say");
    QByteArray answer;
    QVERIFY(QTest::qWaitFor([&] {
        answer += socket.readAll();
        return answer.endsWith("This is no TLS.\n");
    }, 10000));
    QVERIFY(answer.startsWith("HTTP/1.1 400 Bad Request\r\n"));
    QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
}

void TestSimulatedClient::lobbyBodiesAreCheckedAgainstTheSchema_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason"); // part of the error message

    QTest::newRow("queue") << QByteArray("{\"queueId\":420}") << 200 << QString();
    QTest::newRow("practice tool") << practiceToolBody << 200 << QString();
    QTest::newRow("custom lobby with a password and no legacy member")
        << practiceToolWith("\"gameMutator\":\"\",", "").replace("null", "\"secret\"") << 200 << QString();
    QTest::newRow("typed JSON with every top member")
        << QByteArray("{\"queueId\":450,\"isCustom\":false,\"gameCustomization\":{\"note\":\"é\"}}") << 200 << QString();

    QTest::newRow("not JSON") << QByteArray("queueId=420") << 400 << QStringLiteral("JSON");
    QTest::newRow("array") << QByteArray("[{\"queueId\":420}]") << 400 << QStringLiteral("$: expected an object");
    QTest::newRow("neither queue nor custom lobby") << QByteArray("{\"isCustom\":false}") << 400 << QStringLiteral("queueId");
    QTest::newRow("unknown queue") << QByteArray("{\"queueId\":12345}") << 400 << QStringLiteral("Queue 12345");
    QTest::newRow("queue as text") << QByteArray("{\"queueId\":\"420\"}") << 400 << QStringLiteral("$.queueId");
    QTest::newRow("queue with a fraction") << QByteArray("{\"queueId\":420.5}") << 400 << QStringLiteral("$.queueId");
    QTest::newRow("queue beyond int32") << QByteArray("{\"queueId\":4294967716}") << 400 << QStringLiteral("$.queueId: out of range");
    QTest::newRow("unknown member") << QByteArray("{\"queueId\":420,\"lobbyType\":\"x\"}") << 400 << QStringLiteral("$.lobbyType: unknown member");
    QTest::newRow("isCustom as text") << QByteArray("{\"queueId\":420,\"isCustom\":\"yes\"}") << 400 << QStringLiteral("$.isCustom");
    QTest::newRow("customization value not text") << QByteArray("{\"queueId\":420,\"gameCustomization\":{\"k\":1}}") << 400 << QStringLiteral("$.gameCustomization.k");
    QTest::newRow("no team size") << practiceToolWith(",\"teamSize\":5", "") << 400 << QStringLiteral("teamSize");
    QTest::newRow("spectator policy out of enum") << practiceToolWith("AllAllowed", "Everyone") << 400 << QStringLiteral("spectatorPolicy");
    QTest::newRow("legacy member not text") << practiceToolWith("\"gameMutator\":\"\"", "\"gameMutator\":0") << 400 << QStringLiteral("gameMutator");
    QTest::newRow("password a number") << practiceToolWith("null", "0") << 400 << QStringLiteral("lobbyPassword");
    QTest::newRow("mutators without id") << practiceToolWith("{\"id\":1}", "{}") << 400 << QStringLiteral("mutators: missing member id");
    QTest::newRow("mutators with unknown member") << practiceToolWith("{\"id\":1}", "{\"id\":1,\"x\":1}") << 400 << QStringLiteral("mutators.x: unknown member");
    QTest::newRow("no lobby name") << practiceToolWith("\"lobbyName\":\"测试房间\",", "") << 400 << QStringLiteral("lobbyName");
}

void TestSimulatedClient::lobbyBodiesAreCheckedAgainstTheSchema()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, reason);
    const QList<RawResponse> responses = exchange(request("POST", SimulatedClient::lobbyPath, auth(), body));

    QCOMPARE(responses.size(), 1);
    if (status != 200) {
        verifyErrorDocument(responses.first(), status);
        const QString message = responses.first().json().value(QStringLiteral("message")).toString();
        QVERIFY2(message.contains(reason), qPrintable(message));
        return;
    }
    QCOMPARE(responses.first().status, 200);
    const QJsonObject gameConfig = responses.first().json().value(QStringLiteral("gameConfig")).toObject();
    const QJsonObject sent = QJsonDocument::fromJson(body).object();
    if (sent.contains(QStringLiteral("customGameLobby")))
        QCOMPARE(gameConfig.value(QStringLiteral("customLobbyName")),
                 sent.value(QStringLiteral("customGameLobby")).toObject().value(QStringLiteral("lobbyName")));
    else
        QCOMPARE(gameConfig.value(QStringLiteral("queueId")), sent.value(QStringLiteral("queueId")));
}

void TestSimulatedClient::queueListIsTodaysClients()
{
    const QList<RawResponse> responses = exchange(request("GET", SimulatedClient::queuesPath, auth()));
    QCOMPARE(responses.size(), 1);
    QCOMPARE(responses.first().status, 200);
    QCOMPARE(responses.first().header("Content-Type"), QByteArray("application/json"));
    const QJsonArray list = QJsonDocument::fromJson(responses.first().body).array();
    QVERIFY(list.size() >= 30);

    QSet<QString> availabilities;
    QSet<int> ids;
    int chineseNames = 0;
    int hidden = 0;
    int newOffered = 0;
    for (const QJsonValue &value : list) {
        const QJsonObject queue = value.toObject();
        QCOMPARE(queue.keys(), queueMembers);
        const int id = queue.value(QStringLiteral("id")).toInt();
        QVERIFY2(!ids.contains(id), qPrintable(QString::number(id)));
        ids << id;
        const QString availability = queue.value(QStringLiteral("queueAvailability")).toString();
        availabilities << availability;
        chineseNames += queue.value(QStringLiteral("name")).toString().contains(QRegularExpression(QStringLiteral("\\p{Han}")));
        hidden += !queue.value(QStringLiteral("isVisible")).toBool();
        newOffered += !fixedQueueIds.contains(id) && SimulatedQueues::isOffered(queue);
    }
    QCOMPARE(availabilities, (QSet<QString>{"Available", "PlatformDisabled", "DoesntMeetRequirements"}));
    QVERIFY(chineseNames >= list.size() - 1); // one disabled queue has no name, as in the real answer
    QVERIFY(hidden >= 1);
    QVERIFY(newOffered >= 5);
    // The queues the other tests make lobbies for.
    for (const int id : {400, 420, 430, 450})
        QVERIFY(SimulatedQueues::isOffered(server->queues().queue(id)));
}

void TestSimulatedClient::queueListReplies_data()
{
    QTest::addColumn<SimulatedQueues::Reply>("reply");
    QTest::addColumn<QByteArray>("list"); // served instead of the default one, if not null
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("array"); // the body is a JSON array

    using Reply = SimulatedQueues::Reply;
    QTest::newRow("list") << Reply::List << QByteArray() << 200 << true;
    QTest::newRow("no endpoint") << Reply::Missing << QByteArray() << 404 << false;
    QTest::newRow("garbage") << Reply::Garbage << QByteArray() << 200 << false;
    QTest::newRow("another list, as it stands") << Reply::List << QByteArray("[ {\"id\": 4242} ]") << 200 << true;
    QTest::newRow("another file, not JSON") << Reply::List << QByteArray("queues?") << 200 << false;
}

void TestSimulatedClient::queueListReplies()
{
    QFETCH(SimulatedQueues::Reply, reply);
    QFETCH(QByteArray, list);
    QFETCH(int, status);
    QFETCH(bool, array);
    server->queues().setReply(reply);
    if (!list.isNull())
        server->queues().setList(list);
    const QList<RawResponse> responses = exchange(request("GET", SimulatedClient::queuesPath, auth())
                                                  + request("POST", SimulatedClient::queuesPath, auth(), "{}"), 2);

    QCOMPARE(responses.size(), 2);
    if (status == 200) {
        QCOMPARE(responses.first().status, 200);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(responses.first().body, &error);
        QCOMPARE(error.error == QJsonParseError::NoError && document.isArray(), array);
        if (!list.isNull())
            QCOMPARE(responses.first().body, list);
        // Only read.
        verifyErrorDocument(responses.at(1), 405);
    } else {
        // Unknown to an older client, whatever the method.
        verifyErrorDocument(responses.first(), status);
        verifyErrorDocument(responses.at(1), status);
    }
}

// Every queue of the list is asked for over one connection: those offered
// make a lobby of their own map and mode, the others are refused with the
// client's error document, saying why.
void TestSimulatedClient::lobbyFollowsTheQueueList()
{
    const QJsonArray list = QJsonDocument::fromJson(server->queues().answer().body).array();
    RawClient client;
    QVERIFY(client.connectTo(server->port()));
    for (const QJsonValue &queue : list) {
        const QByteArray body = QStringLiteral("{\"queueId\":%1}").arg(queue.toObject().value(QStringLiteral("id")).toInt()).toUtf8();
        client.send(request("POST", SimulatedClient::lobbyPath, auth(), body));
    }
    const QList<RawResponse> responses = client.read(list.size());

    QCOMPARE(responses.size(), list.size());
    int offered = 0;
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject queue = list.at(i).toObject();
        const QString id = QString::number(queue.value(QStringLiteral("id")).toInt());
        if (SimulatedQueues::isOffered(queue)) {
            ++offered;
            QCOMPARE(responses.at(i).status, 200);
            const QJsonObject gameConfig = responses.at(i).json().value(QStringLiteral("gameConfig")).toObject();
            QCOMPARE(gameConfig.value(QStringLiteral("queueId")), queue.value(QStringLiteral("id")));
            QCOMPARE(gameConfig.value(QStringLiteral("mapId")), queue.value(QStringLiteral("mapId")));
            QCOMPARE(gameConfig.value(QStringLiteral("gameMode")), queue.value(QStringLiteral("gameMode")));
            QCOMPARE(gameConfig.value(QStringLiteral("allowablePremadeSizes")).toArray().size(),
                     queue.value(QStringLiteral("allowablePremadeSizes")).toArray().last().toInt());
        } else {
            verifyErrorDocument(responses.at(i), 400);
            const QJsonObject error = responses.at(i).json();
            QCOMPARE(error.value(QStringLiteral("errorCode")).toString(), QStringLiteral("INVALID_QUEUE"));
            const QString message = error.value(QStringLiteral("message")).toString();
            QVERIFY2(message.startsWith(QStringLiteral("Queue %1 is not available: ").arg(id)), qPrintable(message));
            const QString availability = queue.value(QStringLiteral("queueAvailability")).toString();
            QVERIFY2(message.contains(availability == QLatin1String("Available") ? QStringLiteral("isVisible") : availability),
                     qPrintable(message));
        }
    }
    QVERIFY(offered > 0 && offered < list.size());
}

void TestSimulatedClient::anotherQueueListDecidesTheLobby()
{
    server->queues().setList(R"([{"id":4242,"queueAvailability":"Available","mapId":11,"gameMode":"CLASSIC",)"
                             R"("allowablePremadeSizes":[1,2]},{"id":450,"queueAvailability":"Available","isEnabled":false}])");
    const QList<RawResponse> responses = exchange(request("POST", SimulatedClient::lobbyPath, auth(), "{\"queueId\":4242}")
                                                  + request("POST", SimulatedClient::lobbyPath, auth(), "{\"queueId\":420}")
                                                  + request("POST", SimulatedClient::lobbyPath, auth(), "{\"queueId\":450}"), 3);

    QCOMPARE(responses.size(), 3);
    QCOMPARE(responses.at(0).status, 200);
    QCOMPARE(responses.at(0).json().value(QStringLiteral("gameConfig")).toObject().value(QStringLiteral("maxLobbySize")).toInt(), 2);
    verifyErrorDocument(responses.at(1), 400);
    QVERIFY(responses.at(1).json().value(QStringLiteral("message")).toString().endsWith(QStringLiteral("Queue 420 is not available.")));
    verifyErrorDocument(responses.at(2), 400);
    QVERIFY(responses.at(2).json().value(QStringLiteral("message")).toString().contains(QStringLiteral("isEnabled is false")));
}

void TestSimulatedClient::otherRequestsGetErrorDocuments_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    QTest::newRow("unknown path") << QByteArray("GET") << QByteArray("/lol-nothing/v1/here") << 404;
    QTest::newRow("no lobby yet") << QByteArray("GET") << SimulatedClient::lobbyPath << 404;
    QTest::newRow("summoner by POST") << QByteArray("POST") << SimulatedClient::summonerPath << 405;
    QTest::newRow("lobby by PUT") << QByteArray("PUT") << SimulatedClient::lobbyPath << 405;
    QTest::newRow("bots-enabled by POST") << QByteArray("POST") << SimulatedClient::botsEnabledPath << 405;
    QTest::newRow("available bots by POST") << QByteArray("POST") << SimulatedClient::availableBotsPath << 405;
    QTest::newRow("add bot by GET") << QByteArray("GET") << SimulatedClient::addBotPath << 405;
}

void TestSimulatedClient::otherRequestsGetErrorDocuments()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    const QList<RawResponse> responses = exchange(request(method, path, auth(), method == "GET" ? QByteArray() : "{}"));
    QCOMPARE(responses.size(), 1);
    verifyErrorDocument(responses.first(), status);
}

void TestSimulatedClient::lobbyCarriesItsTeams_data()
{
    QTest::addColumn<QByteArray>("body"); // of the lobby made; null: none
    QTest::addColumn<bool>("custom");
    QTest::addColumn<int>("teamSize");

    QTest::newRow("no lobby") << QByteArray() << false << 0;
    QTest::newRow("practice tool") << practiceToolBody << true << 5;
    QTest::newRow("practice tool, 1v1") << practiceToolWith("\"teamSize\":5", "\"teamSize\":1") << true << 1;
    QTest::newRow("queue") << QByteArray("{\"queueId\":420}") << false << 2;
}

void TestSimulatedClient::lobbyCarriesItsTeams()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, custom);
    QFETCH(int, teamSize);
    const QByteArray create = body.isNull() ? QByteArray() : request("POST", SimulatedClient::lobbyPath, auth(), body);
    const QList<RawResponse> responses = exchange(create + request("GET", SimulatedClient::lobbyPath, auth()), body.isNull() ? 1 : 2);
    QCOMPARE(responses.size(), body.isNull() ? 1 : 2);

    if (body.isNull()) {
        verifyErrorDocument(responses.last(), 404);
        QCOMPARE(responses.last().json().value(QStringLiteral("errorCode")).toString(), QStringLiteral("RPC_ERROR"));
        QCOMPARE(responses.last().json().value(QStringLiteral("message")).toString(), QStringLiteral("LOBBY_NOT_FOUND"));
        return;
    }
    // The lobby made is the lobby read.
    QCOMPARE(responses.last().status, 200);
    QCOMPARE(responses.last().json(), responses.first().json());
    const QJsonObject gameConfig = gameConfigOf(responses.last());
    QCOMPARE(gameConfig.value(QStringLiteral("isCustom")).toBool(), custom);
    QCOMPARE(gameConfig.value(QStringLiteral("maxTeamSize")).toInt(), teamSize);
    const QJsonArray team100 = gameConfig.value(QStringLiteral("customTeam100")).toArray();
    QCOMPARE(gameConfig.value(QStringLiteral("customTeam200")), QJsonValue(QJsonArray()));
    if (!custom) {
        QCOMPARE(team100, QJsonArray());
        return;
    }
    // The local member sits on team 100, as a person.
    QCOMPARE(team100.size(), 1);
    const QJsonObject member = team100.first().toObject();
    QCOMPARE(member.value(QStringLiteral("summonerId")), server->summoner().document().value(QStringLiteral("summonerId")));
    QCOMPARE(member.value(QStringLiteral("isBot")), QJsonValue(false));
    QCOMPARE(member.value(QStringLiteral("teamId")).toInt(), 100);
    QCOMPARE(responses.last().json().value(QStringLiteral("localMember")).toObject(), member);
}

void TestSimulatedClient::botListFollowsTheOffer_data()
{
    QTest::addColumn<SimulatedBots::Offer>("offer");
    QTest::addColumn<QByteArray>("lobby"); // the body of the lobby made first; null: none
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("difficulties"); // of the active bots, each offered by enough of them for a 5v5
    QTest::addColumn<bool>("someInactive");

    using Offer = SimulatedBots::Offer;
    const QStringList live{"RSINTRO", "RSBEGINNER", "RSINTERMEDIATE"};
    QTest::newRow("live servers, no lobby") << Offer::Default << QByteArray() << true << live << true;
    QTest::newRow("live servers, queue lobby") << Offer::Default << QByteArray("{\"queueId\":420}") << true << live << true;
    QTest::newRow("live servers, practice tool") << Offer::Default << practiceToolBody << true << live << true;
    QTest::newRow("Tencent") << Offer::Tencent << practiceToolBody << true << QStringList{"EASY"} << true;
    QTest::newRow("disabled") << Offer::Disabled << practiceToolBody << false << QStringList() << false;
}

void TestSimulatedClient::botListFollowsTheOffer()
{
    QFETCH(SimulatedBots::Offer, offer);
    QFETCH(QByteArray, lobby);
    QFETCH(bool, enabled);
    QFETCH(QStringList, difficulties);
    QFETCH(bool, someInactive);
    server->bots().setOffer(offer);
    const QByteArray create = lobby.isNull() ? QByteArray() : request("POST", SimulatedClient::lobbyPath, auth(), lobby);
    const QList<RawResponse> responses = exchange(create + request("GET", SimulatedClient::botsEnabledPath, auth())
                                                      + request("GET", SimulatedClient::availableBotsPath, auth()),
                                                  lobby.isNull() ? 2 : 3);
    QCOMPARE(responses.size(), lobby.isNull() ? 2 : 3);

    // A bare JSON boolean.
    const RawResponse &enabledAnswer = responses.at(responses.size() - 2);
    QCOMPARE(enabledAnswer.status, 200);
    QCOMPARE(enabledAnswer.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(enabledAnswer.body, QByteArray(enabled ? "true" : "false"));

    const RawResponse &listAnswer = responses.last();
    QCOMPARE(listAnswer.status, 200);
    QCOMPARE(listAnswer.header("Content-Type"), QByteArray("application/json"));
    const QJsonArray list = QJsonDocument::fromJson(listAnswer.body).array();
    const JsonSchemaValidator schema = JsonSchemaValidator::botSchema();
    QHash<QString, int> offeredBy;
    QSet<int> ids;
    int inactive = 0;
    for (const QJsonValue &value : list) {
        const QJsonObject bot = value.toObject();
        QCOMPARE(bot.keys(), (QStringList{"active", "botDifficulties", "id", "name"}));
        QVERIFY(bot.value(QStringLiteral("active")).isBool());
        const int id = bot.value(QStringLiteral("id")).toInt();
        QVERIFY2(id > 0 && !ids.contains(id), qPrintable(QString::number(id)));
        ids << id;
        QVERIFY(bot.value(QStringLiteral("name")).toString().contains(QRegularExpression(QStringLiteral("^\\p{Han}+$"))));
        for (const QJsonValue &difficulty : bot.value(QStringLiteral("botDifficulties")).toArray()) {
            const QString problem = schema.validate(difficulty, QStringLiteral("LolLobbyLobbyBotDifficulty"));
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            if (bot.value(QStringLiteral("active")).toBool())
                ++offeredBy[difficulty.toString()];
        }
        inactive += !bot.value(QStringLiteral("active")).toBool();
    }
    QStringList offered = offeredBy.keys();
    offered.sort();
    difficulties.sort();
    QCOMPARE(offered, difficulties);
    for (const QString &difficulty : qAsConst(difficulties))
        QVERIFY2(offeredBy.value(difficulty) >= 9, qPrintable(difficulty));
    QCOMPARE(inactive > 0, someInactive);
}

// A 5v5 practice lobby filled over one connection: four bots beside the
// local member, five on the other team, one in the body of before 2024.
void TestSimulatedClient::botsTakeTheirSeats()
{
    const QList<int> champions{1, 3, 11, 12, 15, 17, 18, 19, 21};
    QByteArray bytes = request("POST", SimulatedClient::lobbyPath, auth(), practiceToolBody);
    for (int i = 0; i < champions.size(); ++i) {
        const QByteArray team = i < 4 ? "100" : "200";
        const QByteArray body = i == 8 ? "{\"botDifficulty\":\"RSINTERMEDIATE\",\"championId\":21,\"teamId\":\"200\"}"
                                       : botBody(champions.at(i), "RSINTERMEDIATE", team);
        bytes += request("POST", SimulatedClient::addBotPath, auth(), body);
    }
    bytes += request("POST", SimulatedClient::addBotPath, auth(), botBody(22, "RSINTRO", "200"))
        + request("GET", SimulatedClient::lobbyPath, auth());
    const QList<RawResponse> responses = exchange(bytes, 12);
    QCOMPARE(responses.size(), 12);

    for (int i = 1; i <= 9; ++i) {
        QCOMPARE(responses.at(i).status, 204);
        QVERIFY(responses.at(i).body.isEmpty());
        QVERIFY(responses.at(i).header("Content-Length").isNull());
    }
    verifyErrorDocument(responses.at(10), 400);
    QVERIFY(responses.at(10).json().value(QStringLiteral("message")).toString().contains(QStringLiteral("full")));

    const QJsonObject gameConfig = gameConfigOf(responses.last());
    QCOMPARE(gameConfig.value(QStringLiteral("isLobbyFull")), QJsonValue(true));
    const QJsonArray team100 = gameConfig.value(QStringLiteral("customTeam100")).toArray();
    const QJsonArray team200 = gameConfig.value(QStringLiteral("customTeam200")).toArray();
    QCOMPARE(team100.size(), 5);
    QCOMPARE(team200.size(), 5);
    QSet<QString> uuids;
    for (int i = 0; i < champions.size(); ++i) {
        const QJsonObject bot = i < 4 ? team100.at(i + 1).toObject() : team200.at(i - 4).toObject();
        QCOMPARE(bot.value(QStringLiteral("isBot")), QJsonValue(true));
        QCOMPARE(bot.value(QStringLiteral("botChampionId")).toInt(), champions.at(i));
        QCOMPARE(bot.value(QStringLiteral("botDifficulty")).toString(), QStringLiteral("RSINTERMEDIATE"));
        QCOMPARE(bot.value(QStringLiteral("teamId")).toInt(), i < 4 ? 100 : 200);
        QCOMPARE(bot.value(QStringLiteral("summonerName")), server->bots().bot(champions.at(i)).value(QStringLiteral("name")));
        uuids << bot.value(QStringLiteral("botUuid")).toString();
    }
    QCOMPARE(uuids.size(), champions.size());
    QVERIFY(!uuids.contains(QString()));
}

void TestSimulatedClient::botAddIsRefused_data()
{
    QTest::addColumn<SimulatedBots::Offer>("offer");
    QTest::addColumn<QByteArray>("lobby");  // the body of the lobby made first; null: none
    QTest::addColumn<bool>("person");       // a person joins team 200
    QTest::addColumn<QByteArray>("before"); // a bot added first, which joins
    QTest::addColumn<int>("limit");         // of bots added; -1: none
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason"); // part of the message

    using Offer = SimulatedBots::Offer;
    const QByteArray practice = practiceToolBody;
    const QByteArray oneAgainstOne = practiceToolWith("\"teamSize\":5", "\"teamSize\":1");
    const QByteArray annie = botBody(1, "RSINTRO", "200");
    QTest::newRow("no lobby") << Offer::Default << QByteArray() << false << QByteArray() << -1 << annie << 404
                              << QStringLiteral("LOBBY_NOT_FOUND");
    QTest::newRow("queue lobby") << Offer::Default << QByteArray("{\"queueId\":420}") << false << QByteArray() << -1 << annie
                                 << 400 << QStringLiteral("custom game lobby");
    QTest::newRow("bots disabled") << Offer::Disabled << practice << false << QByteArray() << -1 << annie << 403
                                   << QStringLiteral("not enabled");
    QTest::newRow("own team full") << Offer::Default << oneAgainstOne << false << QByteArray() << -1
                                   << botBody(1, "RSINTRO", "100") << 400 << QStringLiteral("Team 100 is full");
    QTest::newRow("other team full of a person") << Offer::Default << oneAgainstOne << true << QByteArray() << -1 << annie
                                                 << 400 << QStringLiteral("Team 200 is full");
    QTest::newRow("other team full of a bot") << Offer::Default << oneAgainstOne << false << annie << -1
                                              << botBody(3, "RSINTRO", "200") << 400 << QStringLiteral("Team 200 is full");
    QTest::newRow("unknown champion") << Offer::Default << practice << false << QByteArray() << -1
                                      << botBody(9999, "RSINTRO", "200") << 400 << QStringLiteral("No bot for champion 9999");
    QTest::newRow("inactive bot") << Offer::Default << practice << false << QByteArray() << -1
                                  << botBody(13, "RSINTRO", "200") << 400 << QStringLiteral("not active");
    QTest::newRow("difficulty that bot lacks") << Offer::Default << practice << false << QByteArray() << -1
                                               << botBody(10, "RSINTERMEDIATE", "200") << 400
                                               << QStringLiteral("does not play at difficulty RSINTERMEDIATE");
    QTest::newRow("difficulty of another server") << Offer::Tencent << practice << false << QByteArray() << -1
                                                  << botBody(1, "RSINTRO", "200") << 400
                                                  << QStringLiteral("does not play at difficulty RSINTRO");
    QTest::newRow("champion already on the other team") << Offer::Default << practice << false << annie << -1
                                                         << botBody(1, "RSBEGINNER", "100") << 400
                                                         << QStringLiteral("Champion 1 is already in the lobby");
    QTest::newRow("limit reached") << Offer::Default << practice << false << annie << 1 << botBody(3, "RSINTRO", "100")
                                   << 500 << QStringLiteral("Simulated failure");
    QTest::newRow("limit of none") << Offer::Default << practice << false << QByteArray() << 0 << annie << 500
                                   << QStringLiteral("Simulated failure");

    QTest::newRow("team 300") << Offer::Default << practice << false << QByteArray() << -1 << botBody(1, "RSINTRO", "300")
                              << 400 << QStringLiteral("$.teamId");
    QTest::newRow("team as a number") << Offer::Default << practice << false << QByteArray() << -1
                                      << QByteArray("{\"championId\":1,\"botDifficulty\":\"RSINTRO\",\"teamId\":200}") << 400
                                      << QStringLiteral("$.teamId: expected a string");
    QTest::newRow("difficulty no client knows") << Offer::Default << practice << false << QByteArray() << -1
                                                << botBody(1, "NIGHTMARE", "200") << 400 << QStringLiteral("$.botDifficulty");
    QTest::newRow("champion as text") << Offer::Default << practice << false << QByteArray() << -1
                                      << QByteArray("{\"championId\":\"1\",\"botDifficulty\":\"RSINTRO\",\"teamId\":\"200\"}")
                                      << 400 << QStringLiteral("$.championId");
    QTest::newRow("no champion") << Offer::Default << practice << false << QByteArray() << -1
                                 << QByteArray("{\"botDifficulty\":\"RSINTRO\",\"teamId\":\"200\"}") << 400
                                 << QStringLiteral("missing member championId");
    QTest::newRow("unknown member") << Offer::Default << practice << false << QByteArray() << -1
                                    << QByteArray("{\"championId\":1,\"botDifficulty\":\"RSINTRO\",\"teamId\":\"200\",\"lane\":\"MID\"}")
                                    << 400 << QStringLiteral("$.lane: unknown member");
    QTest::newRow("array") << Offer::Default << practice << false << QByteArray() << -1 << "[" + annie + "]" << 400
                           << QStringLiteral("$: expected an object");
    QTest::newRow("not JSON") << Offer::Default << practice << false << QByteArray() << -1 << QByteArray("championId=1")
                              << 400 << QStringLiteral("JSON");
}

// Each refusal is the client's error document, and the lobby stays as it
// was.
void TestSimulatedClient::botAddIsRefused()
{
    QFETCH(SimulatedBots::Offer, offer);
    QFETCH(QByteArray, lobby);
    QFETCH(bool, person);
    QFETCH(QByteArray, before);
    QFETCH(int, limit);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, reason);
    server->bots().setOffer(offer);
    server->bots().setAddLimit(limit);
    if (!lobby.isNull())
        QCOMPARE(server->lobby().create(lobby).status, 200);
    if (person)
        QVERIFY(server->lobby().addPerson(200, QStringLiteral("好友"), 42));
    if (!before.isNull())
        QCOMPARE(server->lobby().addBot(before).status, 204);

    const QList<RawResponse> responses = exchange(request("GET", SimulatedClient::lobbyPath, auth())
                                                      + request("POST", SimulatedClient::addBotPath, auth(), body)
                                                      + request("GET", SimulatedClient::lobbyPath, auth()), 3);
    QCOMPARE(responses.size(), 3);
    verifyErrorDocument(responses.at(1), status);
    const QString message = responses.at(1).json().value(QStringLiteral("message")).toString();
    QVERIFY2(message.contains(reason), qPrintable(message));
    QCOMPARE(responses.at(2).body, responses.at(0).body);
}

void TestSimulatedClient::summonerReplies_data()
{
    QTest::addColumn<SimulatedSummoner::Reply>("reply");
    QTest::addColumn<bool>("chosen"); // with a chosen id and names
    QTest::addColumn<QByteArray>("body"); // the expected body, unless a document

    using Reply = SimulatedSummoner::Reply;
    QTest::newRow("document") << Reply::Document << false << QByteArray();
    QTest::newRow("chosen id and names") << Reply::Document << true << QByteArray();
    QTest::newRow("no name") << Reply::NoName << false << QByteArray();
    QTest::newRow("empty body") << Reply::EmptyBody << false << QByteArray("");
    QTest::newRow("empty array") << Reply::EmptyArray << false << QByteArray("[]");
    QTest::newRow("invalid JSON") << Reply::InvalidJson << false << QByteArray();
    const QByteArray document = SimulatedSummoner().body();
    const QByteArray nameStart = "\"gameName\":\"";
    QTest::newRow("invalid UTF-8") << Reply::InvalidUtf8 << false << QByteArray(document).replace(nameStart, nameStart + '\xff');
    QTest::newRow("NUL byte") << Reply::NulByte << false << QByteArray(document).replace(nameStart, nameStart + '\0');
    const int depth = SimulatedSummoner::nestingDepth;
    QTest::newRow("nested 100,000 deep") << Reply::DeepNesting << false
                                         << document.left(document.size() - 1) + ",\"nested\":" + QByteArray(depth, '[')
            + QByteArray(depth, ']') + '}';
}

void TestSimulatedClient::summonerReplies()
{
    QFETCH(SimulatedSummoner::Reply, reply);
    QFETCH(bool, chosen);
    QFETCH(QByteArray, body);
    server->summoner().setReply(reply);
    if (chosen) {
        server->summoner().setSummonerId(4015052131);
        server->summoner().setDisplayName(QStringLiteral("显示名"));
        server->summoner().setGameName(QStringLiteral("游戏名"));
    }
    const QList<RawResponse> responses = exchange(request("GET", SimulatedClient::summonerPath, auth()));
    QCOMPARE(responses.size(), 1);
    QCOMPARE(responses.first().status, 200);
    if (!body.isNull()) {
        QCOMPARE(responses.first().body, body);
        return;
    }

    QJsonParseError error;
    const QJsonObject document = QJsonDocument::fromJson(responses.first().body, &error).object();
    if (reply == SimulatedSummoner::Reply::InvalidJson) {
        QVERIFY(error.error != QJsonParseError::NoError);
        return;
    }
    if (reply == SimulatedSummoner::Reply::NoName) {
        QCOMPARE(document.value(QStringLiteral("displayName")).toString(), QString());
        QVERIFY(!document.contains(QStringLiteral("gameName")));
        return;
    }
    const QStringList fields{"accountId", "displayName", "gameName", "internalName", "nameChangeFlag",
                             "percentCompleteForNextLevel", "privacy", "profileIconId", "puuid", "rerollPoints",
                             "summonerId", "summonerLevel", "tagLine", "unnamed", "xpSinceLastLevel", "xpUntilNextLevel"};
    QCOMPARE(document.keys(), fields);
    const QString problem = JsonSchemaValidator::clientSchema().validate(document, QStringLiteral("LolSummonerSummoner"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    if (chosen) {
        QCOMPARE(document.value(QStringLiteral("summonerId")).toDouble(), 4015052131.0);
        QCOMPARE(document.value(QStringLiteral("displayName")).toString(), QStringLiteral("显示名"));
        QCOMPARE(document.value(QStringLiteral("gameName")).toString(), QStringLiteral("游戏名"));
    }
}

void TestSimulatedClient::lockFileIsWrittenAndRemoved()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("lockfile"));
    {
        ClientLockFile lockFile(dir.path());
        QVERIFY(lockFile.write(4242, server->port(), server->password()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()),
                 QStringLiteral("LeagueClient:4242:%1:%2:https").arg(server->port()).arg(server->password()));
    }
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestSimulatedClient)
#include "tst_simulatedclient.moc"
