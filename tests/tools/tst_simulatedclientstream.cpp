/*
 * Drives a simulated client over real connections and checks the event stream it offers beside its
 * HTTP API. Before each test or data row a new server is started; the test brings it to a starting
 * state, opens a stream, changes the server through direct calls, commands or requests, and
 * compares what arrived with what the server holds. The starting state must be set before
 * subscribing, or its own events would be counted with those under test. Messages arrive
 * asynchronously, so tests first wait for the number expected and, where too many would be wrong,
 * a little longer.
 */
#include "rawhttps.h"
#include "streamclient.h"
#include "tools/simulatedclient/clientcommands.h"
#include "tools/simulatedclient/jsonschemavalidator.h"
#include "tools/simulatedclient/simulatedclient.h"
#include "tools/simulatedclient/streamconnection.h"
#include "tools/simulatedclient/websocketframes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Events carry their uri as text, so the paths are converted once here and compared as QString
// throughout.
const QString summonerUri = QString::fromLatin1(SimulatedClient::summonerPath);
const QString lobbyUri = QString::fromLatin1(SimulatedClient::lobbyPath);
const QString phaseUri = QString::fromLatin1(SimulatedClient::gameflowPhasePath);
const QString allEvents = SimulatedClient::allEventsTopic;

// A custom lobby with two teams of five. The Chinese lobby name puts text beyond ASCII through the
// parser. Keep the exact spelling of "teamSize":5: peopleJoinWhereThereIsRoom_data() replaces
// those bytes to get smaller teams, and a replacement that finds nothing would leave teams of five
// without any error.
const QByteArray practiceToolBody =
    "{\"customGameLobby\":{\"configuration\":{\"gameMode\":\"PRACTICETOOL\",\"mapId\":11,\"mutators\":{\"id\":1},"
    "\"spectatorPolicy\":\"AllAllowed\",\"teamSize\":5},\"lobbyName\":\"测试房间\"},\"isCustom\":true}";
// A lobby without teams that takes two people, for the cases in which a bot or a chosen team must
// be refused.
const QByteArray queueBody = "{\"queueId\":420}";
// Someone who joins the lobby.
const QString person = QStringLiteral("Hide on bush#KR1");

// RFC 6455's own example of a key and its answer (section 1.3).
const QByteArray sampleKey = "dGhlIHNhbXBsZSBub25jZQ==";
// The answer depends on the key alone, so one constant serves each row that ends in 101, as they
// all send sampleKey.
const QByteArray sampleAccept = "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=";

// Gives a complete, valid set of upgrade headers by default; a row passes another key or version
// to spoil just that one. Each line ends in CRLF, so a row can append further header lines
// directly.
QByteArray upgradeHeaders(const QByteArray &key = sampleKey, const QByteArray &version = "13")
{
    return "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key + "\r\nSec-WebSocket-Version: " + version
        + "\r\n";
}

} // namespace

// Lets the enum travel through a QVariant, which addColumn() and QFETCH need. It has to stand at
// global scope, outside the unnamed namespace, and before the first use as a column.
Q_DECLARE_METATYPE(RecordedMessage::Kind)

// The simulated client's event stream: the upgrade on the API's port,
// WAMP subscriptions, an event for every change, and what it is told to do.
class TestSimulatedClientStream : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void upgradeIsAnsweredAsTheClientDoes_data();
    void upgradeIsAnsweredAsTheClientDoes();
    void silentUntilSubscribed();
    void subscriptionsChooseTheEvents_data();
    void subscriptionsChooseTheEvents();
    void eventsFollowTheState_data();
    void eventsFollowTheState();
    void programMessagesAreRecorded_data();
    void programMessagesAreRecorded();
    void closingStreams();
    void faultsGoOutAsGiven();
    void newEndpoints_data();
    void newEndpoints();
    void lobbyMembersArePeople();
    void peopleJoinWhereThereIsRoom_data();
    void peopleJoinWhereThereIsRoom();
    void friendVisitsEachLobbyMade();
    void commandsAreAnswered_data();
    void commandsAreAnswered();

private:
    // The state a row starts from (its "before"); false when it could not
    // be had.
    bool arrange(const QString &before);
    // Opens a stream and waits until the server holds its subscriptions.
    bool subscribe(StreamClient *client, const QStringList &topics);
    QList<RawResponse> exchange(const QByteArray &bytes, int count = 1);
    // Made afresh at each call, because the password is that of the server now running.
    QByteArray auth() const { return basic("riot", server->password()); }

    // Qt Test calls a _data function before init(), so while rows are being built this is null or
    // still the server of an earlier test. Rows must therefore not use it; what depends on the
    // server is filled in by the test itself.
    QScopedPointer<SimulatedClient> server;
};

// Runs before each test function and each data row. Request and message logs, stream numbers and
// the account thus start anew, which is why tests can compare absolute counts and expect the first
// stream to be number 1.
void TestSimulatedClientStream::init()
{
    // The old server is destroyed within reset(), so it is gone before the new one starts to
    // listen.
    server.reset(new SimulatedClient);
    // A failure here keeps the test function from running at all, so no test meets a server that
    // did not start.
    QVERIFY2(server->start(), qPrintable(server->errorString()));
}

// Nothing; "queue lobby"; the phase moved to a text with quotes and
// Chinese, "phase"; another account, "switch"; "signed out". Or a practice
// lobby, "lobby", with the friend in it, "lobby and friend", with a person
// in it, "join", or who has left it again, "join and leave".
bool TestSimulatedClientStream::arrange(const QString &before)
{
    // A new server is already signed in, has no lobby and is in phase "None".
    if (before.isEmpty())
        return true;
    // Each branch answers whether its change took effect, so a failed preparation stops the test
    // at QVERIFY(arrange(before)) and does not show up later as a puzzling list of events.
    if (before == QLatin1String("queue lobby"))
        return server->lobby().create(queueBody).status == 200;
    if (before == QLatin1String("phase"))
        return server->setGameflowPhase(QStringLiteral("Ready \"check\" 准备"));
    // The same account and id as the "switch" action of eventsFollowTheState().
    if (before == QLatin1String("switch"))
        return server->switchSummoner(QStringLiteral("新账号#7777"), 4015052131);
    if (before == QLatin1String("signed out"))
        return server->signOut();
    // The names that remain all start from a practice lobby, so it is made once here, before they
    // are told apart.
    if (server->lobby().create(practiceToolBody).status != 200)
        return false;
    if (before == QLatin1String("lobby"))
        return true;
    // letJoin() gives the puuid of the person, or a null string when they were refused.
    if (before == QLatin1String("lobby and friend"))
        return !server->letJoin(SimulatedClient::friendRiotId).isNull();
    if (before == QLatin1String("join"))
        return !server->letJoin(person).isNull();
    // The order counts: && lets the person leave only after they have joined.
    if (before == QLatin1String("join and leave"))
        return !server->letJoin(person).isNull() && server->letLeave(person);
    return false; // a row's own mistake
}

// Opens the stream, sends one WAMP subscription for each topic and returns only when the server
// has recorded them all. Any change made after a true result is therefore surely covered by the
// subscriptions. With no topics it just opens the stream.
bool TestSimulatedClientStream::subscribe(StreamClient *client, const QStringList &topics)
{
    if (!client->open(server->port(), server->password()))
        return false;
    // The log holds the messages of all streams, so the new ones are counted from its present
    // length. With one earlier message and two topics, the wait ends at three. No other stream may
    // send meanwhile, or the count would be met or passed too early.
    const int before = server->streamMessages().size();
    for (const QString &topic : topics)
        client->send(QJsonArray{5, topic});
    // False after ten seconds, or at once above when the stream could not be opened.
    return QTest::qWaitFor([&] { return server->streamMessages().size() == before + topics.size(); }, 10000);
}

// Sends the bytes over one connection of its own and reads up to the number of answers asked for.
// The bytes may hold several requests in a row. When no connection is made the list is empty, so
// callers check its size before they use an answer.
QList<RawResponse> TestSimulatedClientStream::exchange(const QByteArray &bytes, int count)
{
    RawClient client;
    if (!client.connectTo(server->port()))
        return {};
    client.send(bytes);
    return client.read(count);
}

void TestSimulatedClientStream::upgradeIsAnsweredAsTheClientDoes_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("authorization"); // "<right>": the right one
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("protocol"); // answered in Sec-WebSocket-Protocol
    QTest::addColumn<bool>("upgrade");        // recorded as one

    const QByteArray right = "<right>";
    const QByteArray get = "GET";
    const QByteArray root = "/";
    // The subprotocol is named in the answer only when the program offered it.
    QTest::newRow("wamp offered") << get << root << right << upgradeHeaders() + "Sec-WebSocket-Protocol: wamp\r\n"
                                  << QString() << 101 << QByteArray("wamp") << true;
    // The offer is a list and is matched without regard to case: "chat, WAMP" is answered with
    // "wamp".
    QTest::newRow("wamp among others") << get << root << right << upgradeHeaders() + "Sec-WebSocket-Protocol: chat, WAMP\r\n"
                                       << QString() << 101 << QByteArray("wamp") << true;
    QTest::newRow("no subprotocol") << get << root << right << upgradeHeaders() << QString() << 101 << QByteArray() << true;
    // An offer without wamp does not prevent the upgrade; the answer just names no subprotocol.
    QTest::newRow("another subprotocol only") << get << root << right << upgradeHeaders() + "Sec-WebSocket-Protocol: chat\r\n"
                                              << QString() << 101 << QByteArray() << true;
    // Header names and the "websocket" and "upgrade" values count in any case, and Connection is a
    // list in which "upgrade" need not come first.
    QTest::newRow("headers in other cases") << get << root << right
                                            << QByteArray("upgrade: WebSocket\r\nconnection: keep-alive, upgrade\r\n"
                                                          "sec-websocket-key: " + sampleKey + "\r\nsec-websocket-version: 13\r\n")
                                            << QString() << 101 << QByteArray() << true;
    // A refused upgrade is still recorded as one, here and in the other refusals with the full
    // headers.
    QTest::newRow("no credentials") << get << root << QByteArray() << upgradeHeaders() << QString() << 401 << QByteArray() << true;
    QTest::newRow("wrong password") << get << root << basic("riot", QStringLiteral("nope")) << upgradeHeaders() << QString()
                                    << 401 << QByteArray() << true;
    // The credentials are right, so the 401 can come only from the fault that was switched on.
    QTest::newRow("401 to everything") << get << root << right << upgradeHeaders() << QStringLiteral("reject") << 401
                                       << QByteArray() << true;
    QTest::newRow("no stream") << get << root << right << upgradeHeaders() << QStringLiteral("refuse") << 404 << QByteArray()
                               << true;
    // The stream is offered at the root alone; a valid upgrade elsewhere gets 404 like an unknown
    // path.
    QTest::newRow("another path") << get << QByteArray("/stream") << right << upgradeHeaders() << QString() << 404
                                  << QByteArray() << true;
    QTest::newRow("POST") << QByteArray("POST") << root << right << upgradeHeaders() << QString() << 400 << QByteArray() << true;
    // The key must be base64 of 16 bytes. These 12 characters with one "=" decode to 12 / 4 * 3 -
    // 1 = 8, so the form is valid and only the length is wrong.
    QTest::newRow("key of 8 bytes") << get << root << right << upgradeHeaders("AAAAAAAAAAA=") << QString() << 400
                                    << QByteArray() << true;
    QTest::newRow("no key") << get << root << right << QByteArray("Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n")
                            << QString() << 400 << QByteArray() << true;
    // Only version 13 is spoken. The 426 goes with a Sec-WebSocket-Version header, which the test
    // asks for.
    QTest::newRow("version 8") << get << root << right << upgradeHeaders(sampleKey, "8") << QString() << 426 << QByteArray()
                               << true;
    // Without a Connection header this is no upgrade at all but a plain GET of the root: answered
    // 404 and recorded with upgrade false, the one row where that is so.
    QTest::newRow("Upgrade without Connection") << get << root << right << QByteArray("Upgrade: websocket\r\n") << QString()
                                                << 404 << QByteArray() << false;
}

// Sends one raw request, so that broken handshakes which a WebSocket library would not produce can
// be tried, then checks three things in turn: what the server recorded, the refusal if one is
// expected, and otherwise the headers of the 101.
void TestSimulatedClientStream::upgradeIsAnsweredAsTheClientDoes()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, authorization);
    QFETCH(QByteArray, headers);
    QFETCH(QString, fault);
    QFETCH(int, status);
    QFETCH(QByteArray, protocol);
    QFETCH(bool, upgrade);
    // The right credentials can be made only now that init() has started the server whose password
    // they hold.
    if (authorization == "<right>")
        authorization = auth();
    server->setRejectingCredentials(fault == QLatin1String("reject"));
    server->setStreamRefused(fault == QLatin1String("refuse"));

    RawClient client;
    QVERIFY(client.connectTo(server->port()));
    client.send(request(method, path, authorization, QByteArray(), headers));
    const QList<RawResponse> responses = client.read(1);

    QCOMPARE(responses.size(), 1);
    const RawResponse &answer = responses.first();
    // Recorded exactly once, whether the upgrade was accepted or refused.
    QCOMPARE(server->requests().size(), 1);
    const RecordedRequest recorded = server->requests().first();
    QCOMPARE(recorded.upgrade, upgrade);
    QCOMPARE(recorded.status, status);
    // The record is kept without the Authorization header, so no password gets into a log made
    // from it.
    QVERIFY(recorded.request.header("Authorization").isNull());
    // The key is written only for upgrades; other requests leave it out rather than carry a false.
    QCOMPARE(recorded.toJson().contains(QStringLiteral("upgrade")), upgrade);
    if (status != 101) {
        verifyErrorDocument(answer, status);
        // Both sides are true or false together: the header is missing exactly when the status is
        // not 401. The next check ties the version header to 426 in the same way.
        QCOMPARE(answer.header("WWW-Authenticate").isNull(), status != 401);
        QCOMPARE(answer.header("Sec-WebSocket-Version").isNull(), status != 426);
        // A refusal must not leave a stream counted as open.
        QCOMPARE(server->openStreamCount(), 0);
        return;
    }
    QCOMPARE(answer.status, 101);
    QCOMPARE(answer.header("Upgrade").toLower(), QByteArray("websocket"));
    QCOMPARE(answer.header("Connection").toLower(), QByteArray("upgrade"));
    QCOMPARE(answer.header("Sec-WebSocket-Accept"), sampleAccept);
    QCOMPARE(answer.header("Sec-WebSocket-Protocol"), protocol.isEmpty() ? QByteArray() : protocol);
    // A 101 has no body; what follows the head is already WebSocket frames.
    QVERIFY(answer.header("Content-Length").isNull());
    QCOMPARE(server->openStreamCount(), 1);
    // Silent: nothing follows the head.
    QTest::qWait(200);
    QVERIFY(client.buffer.isEmpty());
}

// Changes made while a stream has no subscription are neither sent nor kept for later. A lobby is
// made and the account signed out before subscribing, and none of it may arrive afterwards.
void TestSimulatedClientStream::silentUntilSubscribed()
{
    StreamClient client;
    QVERIFY(client.open(server->port(), server->password()));
    QCOMPARE(server->lobby().create(practiceToolBody).status, 200);
    QVERIFY(server->signOut());
    // Returns only when the server holds the subscription, so the sign-in further down cannot
    // overtake it.
    QVERIFY(subscribe(&client, {allEvents}));
    QTest::qWait(200);
    QVERIFY(client.messages.isEmpty());
    // From the subscription on.
    QVERIFY(server->signIn());
    QVERIFY(client.waitMessages(1));
    // Exactly one event: the sign-in, with nothing from before it.
    QCOMPARE(client.eventsSeen(), QStringList{summonerUri + QStringLiteral(" Create")});
}

// Making a lobby changes two resources, the lobby and then the phase, which goes from None to
// Lobby. Each change is sent on the resource's own topic and on the topic for all events, as far
// as the stream has subscribed to them.
void TestSimulatedClientStream::subscriptionsChooseTheEvents_data()
{
    QTest::addColumn<QList<QJsonArray>>("sent");
    QTest::addColumn<QStringList>("topics"); // of the events that come when a lobby is made, in order

    const QString lobbyTopic = SimulatedClient::topicOf(SimulatedClient::lobbyPath);
    const QString phaseTopic = SimulatedClient::topicOf(SimulatedClient::gameflowPhasePath);
    QTest::newRow("the lobby's topic") << QList<QJsonArray>{{5, lobbyTopic}} << QStringList{lobbyTopic};
    QTest::newRow("the phase's topic") << QList<QJsonArray>{{5, phaseTopic}} << QStringList{phaseTopic};
    // Two events, one for the lobby and one for the phase, both on the general topic.
    QTest::newRow("every resource's") << QList<QJsonArray>{{5, allEvents}} << QStringList{allEvents, allEvents};
    // The lobby's event comes twice, on its own topic and then on the general one; the phase's
    // event comes only on the general one. That makes three messages: lobby topic, all, all.
    QTest::newRow("both, once for each") << QList<QJsonArray>{{5, lobbyTopic}, {5, allEvents}}
                                         << QStringList{lobbyTopic, allEvents, allEvents};
    // Subscribing again does not double the events, so a topic is held once for each stream.
    QTest::newRow("twice the same") << QList<QJsonArray>{{5, lobbyTopic}, {5, lobbyTopic}} << QStringList{lobbyTopic};
    // In WAMP, 5 subscribes and 6 unsubscribes.
    QTest::newRow("subscribed and ended") << QList<QJsonArray>{{5, lobbyTopic}, {6, lobbyTopic}} << QStringList();
    QTest::newRow("one of two ended") << QList<QJsonArray>{{5, lobbyTopic}, {5, phaseTopic}, {6, lobbyTopic}}
                                      << QStringList{phaseTopic};
    // The server takes a topic it has no events for: the message is recorded as a subscription and
    // nothing comes of it.
    QTest::newRow("a topic nothing is sent on") << QList<QJsonArray>{{5, QStringLiteral("OnJsonApiEvent_lol-chat_v1_me")}}
                                                << QStringList();
    // Recorded as an unsubscription like any other, though there is nothing to end.
    QTest::newRow("end of a topic never subscribed") << QList<QJsonArray>{{6, lobbyTopic}} << QStringList();
}

void TestSimulatedClientStream::subscriptionsChooseTheEvents()
{
    QFETCH(QList<QJsonArray>, sent);
    QFETCH(QStringList, topics);
    StreamClient client;
    QVERIFY(client.open(server->port(), server->password()));
    for (const QJsonArray &message : sent)
        client.send(message);
    // All messages must have been handled before the lobby is made; otherwise an event could go
    // out between two of them.
    QVERIFY(QTest::qWaitFor([&] { return server->streamMessages().size() == sent.size(); }, 10000));
    for (int i = 0; i < sent.size(); ++i) {
        const RecordedMessage &recorded = server->streamMessages().at(i);
        // The first member of what was sent tells the kind expected, the last one the topic.
        QCOMPARE(recorded.kind, sent.at(i).first() == 5 ? RecordedMessage::Kind::Subscribe : RecordedMessage::Kind::Unsubscribe);
        QCOMPARE(recorded.topic, sent.at(i).last().toString());
        QCOMPARE(recorded.stream, 1);
    }

    QCOMPARE(server->lobby().create(queueBody).status, 200);
    // The result is not looked at, because a missing event shows better in the comparison below,
    // which names the topics. When none is expected, the pause after it is what gives a wrong
    // event time to arrive.
    client.waitMessages(topics.size());
    QTest::qWait(200); // for any event too many
    QStringList seen;
    // A message is an array of 8, the topic and the event, so member 1 tells which subscription it
    // came through.
    for (const QJsonArray &message : qAsConst(client.messages))
        seen.append(message.at(1).toString());
    QCOMPARE(seen, topics);
}

// Each row gives the events of one action in the order they must come. Phase events have the new
// phase after the type, as in "Update Lobby".
void TestSimulatedClientStream::eventsFollowTheState_data()
{
    QTest::addColumn<QString>("before"); // see arrange()
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("done");          // what the action returned
    QTest::addColumn<QStringList>("events"); // "uri eventType", and the phase

    const QString summonerCreate = summonerUri + QStringLiteral(" Create");
    const QString summonerUpdate = summonerUri + QStringLiteral(" Update");
    const QString summonerDelete = summonerUri + QStringLiteral(" Delete");
    const QString lobbyCreate = lobbyUri + QStringLiteral(" Create");
    const QString lobbyUpdate = lobbyUri + QStringLiteral(" Update");
    const QString lobbyDelete = lobbyUri + QStringLiteral(" Delete");
    const QString phaseLobby = phaseUri + QStringLiteral(" Update Lobby");
    const QString phaseNone = phaseUri + QStringLiteral(" Update None");

    QTest::newRow("sign-in") << "signed out" << "sign-in" << true << QStringList{summonerCreate};
    // An action that changes nothing returns false and sends nothing; the other rows with false
    // and an empty list show the same.
    QTest::newRow("sign-in, signed in") << "" << "sign-in" << false << QStringList();
    QTest::newRow("sign-out") << "" << "sign-out" << true << QStringList{summonerDelete};
    // Signing out also ends the lobby. The order is fixed: the lobby goes, the phase falls back to
    // None, and the summoner is deleted last.
    QTest::newRow("sign-out in a lobby") << "lobby" << "sign-out" << true << QStringList{lobbyDelete, phaseNone, summonerDelete};
    QTest::newRow("sign-out, signed out") << "signed out" << "sign-out" << false << QStringList();
    QTest::newRow("summoner switched") << "" << "switch" << true << QStringList{summonerUpdate};
    // A switch ends the lobby just as a sign-out does, but the summoner is then updated, not
    // deleted.
    QTest::newRow("summoner switched in a lobby") << "lobby" << "switch" << true
                                                  << QStringList{lobbyDelete, phaseNone, summonerUpdate};
    // The switch itself succeeds, but while signed out there is no summoner resource whose change
    // could be told.
    QTest::newRow("summoner switched, signed out") << "signed out" << "switch" << true << QStringList();
    QTest::newRow("same summoner again") << "" << "switch back" << false << QStringList();
    QTest::newRow("lobby made") << "" << "make" << true << QStringList{lobbyCreate, phaseLobby};
    // A lobby put in place of another is an Update, not a Delete and a Create. The phase was Lobby
    // already, so it sends nothing.
    QTest::newRow("lobby made anew") << "queue lobby" << "make" << true << QStringList{lobbyUpdate};
    // A queue id that is refused leaves the state as it was, and so no event.
    QTest::newRow("lobby refused") << "" << "make badly" << false << QStringList();
    QTest::newRow("bot added") << "lobby" << "bot" << true << QStringList{lobbyUpdate};
    QTest::newRow("bot refused") << "queue lobby" << "bot" << false << QStringList();
    QTest::newRow("person joins") << "lobby" << "join" << true << QStringList{lobbyUpdate};
    QTest::newRow("person joins no lobby") << "" << "join" << false << QStringList();
    // Both steps update the lobby, which itself stays.
    QTest::newRow("person leaves") << "lobby" << "join and leave" << true << QStringList{lobbyUpdate, lobbyUpdate};
    QTest::newRow("lobby left") << "lobby" << "leave" << true << QStringList{lobbyDelete, phaseNone};
    QTest::newRow("no lobby to leave") << "" << "leave" << false << QStringList();
    // Any text is taken as the phase; it need not agree with whether there is a lobby.
    QTest::newRow("phase moved") << "" << "phase" << true << QStringList{phaseUri + QStringLiteral(" Update ChampSelect")};
    QTest::newRow("phase as it is") << "" << "phase None" << false << QStringList();
}

// Every event carries the resource as its GET answers it then: the lobby
// and the summoner of the last event are those read now.
void TestSimulatedClientStream::eventsFollowTheState()
{
    QFETCH(QString, before);
    QFETCH(QString, action);
    QFETCH(bool, done);
    QFETCH(QStringList, events);
    // Done before the stream is opened, so the events of the preparation are not among those
    // compared.
    QVERIFY(arrange(before));
    StreamClient client;
    QVERIFY(subscribe(&client, {allEvents}));

    // Each action is brought down to one bool, whether it answers with a status, a puuid or a bool
    // of its own. An action not named in the chain leaves false, so a mistyped one fails in the
    // rows that expect true.
    bool returned = false;
    if (action == QLatin1String("sign-in"))
        returned = server->signIn();
    else if (action == QLatin1String("sign-out"))
        returned = server->signOut();
    else if (action == QLatin1String("switch"))
        returned = server->switchSummoner(QStringLiteral("新账号#7777"), 4015052131);
    else if (action == QLatin1String("switch back"))
        returned = server->switchSummoner(server->summoner().riotId(), server->summoner().summonerId());
    else if (action == QLatin1String("make"))
        returned = server->lobby().create(practiceToolBody).status == 200;
    else if (action == QLatin1String("make badly"))
        returned = server->lobby().create("{\"queueId\":12345}").status == 200;
    else if (action == QLatin1String("bot"))
        returned = server->lobby().addBot(R"({"championId":1,"botDifficulty":"RSINTRO","teamId":"200"})").status == 204;
    else if (action == QLatin1String("join"))
        returned = !server->letJoin(person).isNull();
    else if (action == QLatin1String("join and leave"))
        returned = !server->letJoin(person).isNull() && server->letLeave(person);
    else if (action == QLatin1String("leave"))
        returned = server->leaveLobby();
    else if (action == QLatin1String("phase"))
        returned = server->setGameflowPhase(QStringLiteral("ChampSelect"));
    else if (action == QLatin1String("phase None"))
        returned = server->setGameflowPhase(QStringLiteral("None"));
    QCOMPARE(returned, done);
    client.waitMessages(events.size());
    QTest::qWait(200);

    QCOMPARE(client.eventsSeen(), events);
    // Both start as null and become null again with a Delete, whose data is null. The checks after
    // the loop then skip a resource that had no event or no longer exists.
    QJsonValue lastLobby;
    QJsonValue lastSummoner;
    for (const QJsonArray &message : qAsConst(client.messages)) {
        // The form of every event message: 8, the topic subscribed to, and the event itself.
        QCOMPARE(message.size(), 3);
        QCOMPARE(message.at(0), QJsonValue(8));
        QCOMPARE(message.at(1), QJsonValue(allEvents));
        const QJsonObject event = message.at(2).toObject();
        // keys() comes sorted, so this holds whatever the order sent, and it also fails on any
        // further key.
        QCOMPARE(event.keys(), (QStringList{"data", "eventType", "uri"}));
        if (event.value(QStringLiteral("eventType")) == QJsonValue(QStringLiteral("Delete")))
            QCOMPARE(event.value(QStringLiteral("data")), QJsonValue(QJsonValue::Null));
        // Later events overwrite earlier ones. Only the last can be compared with the present
        // state: after "join and leave" the first Update still shows the person, the second no
        // longer does.
        if (event.value(QStringLiteral("uri")) == QJsonValue(lobbyUri))
            lastLobby = event.value(QStringLiteral("data"));
        if (event.value(QStringLiteral("uri")) == QJsonValue(summonerUri))
            lastSummoner = event.value(QStringLiteral("data"));
    }
    if (lastLobby.isObject())
        QCOMPARE(lastLobby.toObject(), QJsonDocument::fromJson(server->lobby().current().body).object());
    if (lastSummoner.isObject())
        QCOMPARE(lastSummoner.toObject(), server->summoner().document());
    // Left out while signed out, since a switch then sends no summoner to look at.
    if (action == QLatin1String("switch") && before != QLatin1String("signed out")) {
        QCOMPARE(lastSummoner.toObject().value(QStringLiteral("gameName")).toString(), QStringLiteral("新账号"));
        QCOMPARE(lastSummoner.toObject().value(QStringLiteral("tagLine")).toString(), QStringLiteral("7777"));
        // Read as a double because 4015052131 is above 2147483647, the largest int; toInt() would
        // give its default instead. A double holds this number exactly.
        QCOMPARE(lastSummoner.toObject().value(QStringLiteral("summonerId")).toDouble(), 4015052131.0);
    }
}

// A message counts only as a text frame with an array of exactly two members: the number 5 or 6
// and a topic that is not empty. The rows marked Ignored each break one part of that.
void TestSimulatedClientStream::programMessagesAreRecorded_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<RecordedMessage::Kind>("kind");
    QTest::addColumn<QString>("topic");

    using Kind = RecordedMessage::Kind;
    const QByteArray lobbyTopic = SimulatedClient::topicOf(SimulatedClient::lobbyPath).toUtf8();
    QTest::newRow("subscribe") << "[5,\"" + lobbyTopic + "\"]" << false << Kind::Subscribe << QString::fromUtf8(lobbyTopic);
    QTest::newRow("subscribe, with blanks") << "[ 5 , \"" + lobbyTopic + "\" ]" << false << Kind::Subscribe
                                            << QString::fromUtf8(lobbyTopic);
    QTest::newRow("unsubscribe") << "[6,\"" + lobbyTopic + "\"]" << false << Kind::Unsubscribe << QString::fromUtf8(lobbyTopic);
    QTest::newRow("not JSON") << QByteArray("subscribe lobby") << false << Kind::Ignored << QString();
    QTest::newRow("object") << QByteArray("{\"5\":\"x\"}") << false << Kind::Ignored << QString();
    QTest::newRow("no topic") << QByteArray("[5]") << false << Kind::Ignored << QString();
    QTest::newRow("empty topic") << QByteArray("[5,\"\"]") << false << Kind::Ignored << QString();
    QTest::newRow("topic a number") << QByteArray("[5,42]") << false << Kind::Ignored << QString();
    QTest::newRow("one member more") << "[5,\"" + lobbyTopic + "\",1]" << false << Kind::Ignored << QString();
    // The type must be a JSON number; the text "5" is not converted.
    QTest::newRow("type as text") << "[\"5\",\"" + lobbyTopic + "\"]" << false << Kind::Ignored << QString();
    QTest::newRow("another WAMP call") << "[2,\"id\",\"" + lobbyTopic + "\"]" << false << Kind::Ignored << QString();
    // The same bytes as the first row, but in a binary frame, so the frame type alone makes the
    // difference.
    QTest::newRow("binary") << "[5,\"" + lobbyTopic + "\"]" << true << Kind::Ignored << QString();
}

// Each message is recorded as it came; only a subscription makes events
// come.
void TestSimulatedClientStream::programMessagesAreRecorded()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, binary);
    QFETCH(RecordedMessage::Kind, kind);
    QFETCH(QString, topic);
    StreamClient client;
    QVERIFY(client.open(server->port(), server->password()));
    // Sent through the socket itself and not through client.send(), which takes an array and could
    // not send broken JSON.
    if (binary)
        client.socket.sendBinaryMessage(message);
    else
        client.socket.sendTextMessage(QString::fromUtf8(message));
    QVERIFY(QTest::qWaitFor([this] { return !server->streamMessages().isEmpty(); }, 10000));

    QCOMPARE(server->streamMessages().size(), 1);
    const RecordedMessage recorded = server->streamMessages().first();
    QCOMPARE(recorded.kind, kind);
    QCOMPARE(recorded.topic, topic);
    // The bytes are kept as sent, so blanks in the JSON survive and nothing is written anew from
    // the parsed form.
    QCOMPARE(recorded.message, message);
    QCOMPARE(recorded.binary, binary);
    const QJsonObject line = recorded.toJson();
    // In the log line the message is base64, which lets it hold binary data and invalid text as
    // well.
    QCOMPARE(QByteArray::fromBase64(line.value(QStringLiteral("message")).toString().toLatin1()), message);
    QVERIFY(!line.contains(QStringLiteral("authorised")));
    // The server's list of topics must agree with the record: an unsubscription or an ignored
    // message adds nothing.
    QCOMPARE(server->subscribedTopics(), kind == RecordedMessage::Kind::Subscribe ? QStringList{topic} : QStringList());
    // A message that makes no sense is passed over and does not cost the program its stream.
    QCOMPARE(client.socket.state(), QAbstractSocket::ConnectedState);
}

// Goes through three ways for a stream to end: closed by the program, closed by the server for a
// message too long, and closed by command. The steps build on one another, as the counts include
// what came before.
void TestSimulatedClientStream::closingStreams()
{
    StreamClient first;
    StreamClient second;
    QVERIFY(subscribe(&first, {allEvents}));
    // No topics, so this stream adds nothing to the log. It is the second one opened and so has
    // number 2.
    QVERIFY(subscribe(&second, {}));
    QCOMPARE(server->openStreamCount(), 2);

    // The program's own close is recorded, and the stream goes. (Qt's
    // client closes the connection as soon as it has written its frame.)
    second.socket.close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("bye"));
    // Two entries: the subscription of the first stream and this close.
    QVERIFY(QTest::qWaitFor([this] { return server->streamMessages().size() == 2; }, 5000));
    QCOMPARE(server->streamMessages().last().kind, RecordedMessage::Kind::Close);
    // The payload of a close frame is the code in two bytes followed by the reason; 1000 is
    // CloseCodeNormal.
    QCOMPARE(server->streamMessages().last().message, WebSocketFrames::closePayload(1000, "bye"));
    QCOMPARE(server->streamMessages().last().stream, 2);
    // Waited for separately, because the close is recorded before the stream is necessarily gone
    // from the count.
    QVERIFY(QTest::qWaitFor([this] { return server->openStreamCount() == 1; }, 5000));

    // A message too long for a subscription ends the stream.
    StreamClient greedy;
    QVERIFY(greedy.open(server->port(), server->password()));
    // One byte above the limit, the shortest message that must be refused.
    greedy.socket.sendTextMessage(QString(StreamConnection::maxMessageBytes + 1, QLatin1Char('x')));
    QVERIFY(greedy.waitClosed());
    QCOMPARE(greedy.socket.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);

    // As at an update of the client.
    QCOMPARE(server->closeStreams(), 1);
    QVERIFY(first.waitClosed());
    QCOMPARE(first.socket.closeCode(), QWebSocketProtocol::CloseCodeGoingAway);
    QCOMPARE(server->openStreamCount(), 0);
    // With no stream left, a change of state still succeeds; there is just nobody to tell.
    QVERIFY(server->setGameflowPhase(QStringLiteral("Lobby")));
    QCOMPARE(server->closeStreams(), 0);
}

// The fault helpers write what they are given, as they are given it.
void TestSimulatedClientStream::faultsGoOutAsGiven()
{
    StreamClient client;
    // Opened without a subscription: the fault helpers reach a stream whether or not it has asked
    // for events.
    QVERIFY(subscribe(&client, {}));
    // 5 << 20 is 5242880 bytes, or 5 MiB. That is above 65535, so the frame needs the long, 64-bit
    // form of the length.
    const QByteArray large(5 << 20, 'x');
    server->sendStreamFrame(WebSocketFrames::Text, "not JSON");
    // The length is given because the first byte is zero, which would otherwise end the string at
    // once.
    server->sendStreamFrame(WebSocketFrames::Binary, QByteArray("\x00\x01\xff", 3));
    // false leaves the message unfinished. The Continuation frame after it completes it, and the
    // receiver sees one text, [8,"x"].
    server->sendStreamFrame(WebSocketFrames::Text, "[8,", false);
    server->sendStreamFrame(WebSocketFrames::Continuation, "\"x\"]");
    // Already encoded, as sendStreamBytes() writes its bytes without putting a frame around them.
    server->sendStreamBytes(WebSocketFrames::encode(WebSocketFrames::Text, "\"" + large + "\""));
    // Five calls make three texts, as two of them form one message and the binary one is kept in
    // its own list. The binary message was sent before the last text, so it has arrived as well by
    // then.
    QVERIFY(QTest::qWaitFor([&] { return client.texts.size() == 3; }, 20000));

    QCOMPARE(client.texts.at(0), QStringLiteral("not JSON"));
    QCOMPARE(client.binaries, QList<QByteArray>{QByteArray("\x00\x01\xff", 3)});
    QCOMPARE(client.texts.at(1), QStringLiteral("[8,\"x\"]"));
    // Two more for the quotes around the content.
    QCOMPARE(client.texts.at(2).size(), large.size() + 2);
}

void TestSimulatedClientStream::newEndpoints_data()
{
    QTest::addColumn<QString>("before"); // see arrange()
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path"); // "<own>", "<person>": a puuid
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body"); // expected, when not a summoner document
    QTest::addColumn<QString>("riotId");  // of a summoner document

    const QByteArray phase = SimulatedClient::gameflowPhasePath;
    const QByteArray byPuuid = SimulatedClient::summonerByPuuidPath;
    const QByteArray get = "GET";
    QTest::newRow("phase at the start") << "" << get << phase << 200 << QByteArray("\"None\"") << QString();
    QTest::newRow("phase in a lobby") << "lobby" << get << phase << 200 << QByteArray("\"Lobby\"") << QString();
    // The phase is answered as a JSON text: its quotes are escaped, while the Chinese stays plain
    // UTF-8.
    QTest::newRow("phase moved") << "phase" << get << phase << 200 << QByteArray("\"Ready \\\"check\\\" 准备\"") << QString();
    QTest::newRow("phase by POST") << "" << QByteArray("POST") << phase << 405 << QByteArray() << QString();
    // A null body tells the test to check a summoner document against the Riot ID in the last
    // column.
    QTest::newRow("own puuid") << "" << get << byPuuid + "<own>" << 200 << QByteArray() << QStringLiteral("云顶小白#48213");
    QTest::newRow("own puuid, switched") << "switch" << get << byPuuid + "<own>" << 200 << QByteArray()
                                         << QStringLiteral("新账号#7777");
    QTest::newRow("a person who joined") << "join" << get << byPuuid + "<person>" << 200 << QByteArray()
                                         << person;
    // People stay known after they leave, so a puuid read from an earlier event can still be
    // looked up.
    QTest::newRow("a person who has left") << "join and leave" << get << byPuuid + "<person>" << 200 << QByteArray()
                                           << person;
    // The puuid is well formed and would be this person's, but the server answers only for those
    // it has seen join.
    QTest::newRow("a person never seen") << "" << get << byPuuid + "<person>" << 404 << QByteArray() << QString();
    QTest::newRow("unknown puuid") << "" << get << byPuuid + "00000000-0000-0000-0000-000000000000" << 404 << QByteArray()
                                   << QString();
    QTest::newRow("no puuid") << "" << get << byPuuid << 404 << QByteArray() << QString();
    // While signed out even the account's own puuid is not found.
    QTest::newRow("signed out") << "signed out" << get << byPuuid + "<own>" << 404 << QByteArray() << QString();
    QTest::newRow("by POST") << "" << QByteArray("POST") << byPuuid + "<own>" << 405 << QByteArray() << QString();
    QTest::newRow("leave the lobby") << "lobby" << QByteArray("DELETE") << SimulatedClient::lobbyPath << 204 << QByteArray()
                                     << QString();
    QTest::newRow("leave no lobby") << "" << QByteArray("DELETE") << SimulatedClient::lobbyPath << 404 << QByteArray()
                                    << QString();
}

void TestSimulatedClientStream::newEndpoints()
{
    QFETCH(QString, before);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, riotId);
    QVERIFY(arrange(before));
    // Filled in after arrange(), since that may have switched the account. The other puuid is
    // worked out from the Riot ID alone, so it can also be asked for when the person never joined.
    path.replace("<own>", server->summoner().puuid().toLatin1());
    path.replace("<person>", SimulatedLobby::puuidOf(person).toLatin1());

    // Two requests go over one connection, the second reading the lobby. It shows the state right
    // after the first, which is how a DELETE is seen to have taken effect.
    const QList<RawResponse> responses = exchange(request(method, path, auth(), method == "POST" ? "{}" : QByteArray())
                                                  + request("GET", SimulatedClient::lobbyPath, auth()), 2);
    QCOMPARE(responses.size(), 2);
    const RawResponse &answer = responses.first();
    if (status >= 400) {
        verifyErrorDocument(answer, status);
        if (method == "DELETE")
            QCOMPARE(answer.json().value(QStringLiteral("message")).toString(), QStringLiteral("LOBBY_NOT_FOUND"));
        return;
    }
    QCOMPARE(answer.status, status);
    if (method == "DELETE") {
        QVERIFY(answer.body.isEmpty());
        // The lobby is gone for the very next request, and the phase has gone back with it.
        verifyErrorDocument(responses.last(), 404);
        QCOMPARE(server->gameflowPhase(), QStringLiteral("None"));
        return;
    }
    QCOMPARE(answer.header("Content-Type"), QByteArray("application/json"));
    // Null, not just empty, marks the rows with a summoner document, so an expected body has to be
    // given even if it is short.
    if (!body.isNull()) {
        QCOMPARE(answer.body, body);
        return;
    }
    const QJsonObject document = answer.json();
    // validate() gives a description of the first thing wrong, or an empty text when the document
    // fits the schema.
    const QString problem = JsonSchemaValidator::clientSchema().validate(document, QStringLiteral("LolSummonerSummoner"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(document.value(QStringLiteral("gameName")).toString() + QLatin1Char('#')
                 + document.value(QStringLiteral("tagLine")).toString(),
             riotId);
    QCOMPARE(document.value(QStringLiteral("puuid")).toString(), QString::fromLatin1(path.mid(SimulatedClient::summonerByPuuidPath.size())));
}

// Members are people, today's way: no summoner name, a puuid that the
// summoner endpoint answers with the Riot ID; bots have no puuid.
void TestSimulatedClientStream::lobbyMembersArePeople()
{
    QCOMPARE(server->lobby().create(practiceToolBody).status, 200);
    // The name equals SimulatedClient::friendRiotId, on which the checks of the id and of the
    // return further down rely. Team 200 is asked for so that the friend shares a team with the
    // bot.
    const QString puuid = server->letJoin(QStringLiteral("好友小明#0451"), 200);
    QVERIFY(!puuid.isNull());
    QCOMPARE(server->lobby().addBot(R"({"championId":1,"botDifficulty":"RSINTRO","teamId":"200"})").status, 204);
    const QJsonObject lobby = QJsonDocument::fromJson(server->lobby().current().body).object();

    const QJsonArray members = lobby.value(QStringLiteral("members")).toArray();
    // The local player and the friend. The bot is not a member; it appears only in the team list.
    QCOMPARE(members.size(), 2);
    const QJsonObject local = members.at(0).toObject();
    const QJsonObject friendMember = members.at(1).toObject();
    // localMember repeats the player's whole entry from the members, so the two must not drift
    // apart.
    QCOMPARE(lobby.value(QStringLiteral("localMember")).toObject(), local);
    QCOMPARE(local.value(QStringLiteral("puuid")).toString(), server->summoner().puuid());
    QCOMPARE(local.value(QStringLiteral("isLeader")), QJsonValue(true));
    QCOMPARE(friendMember.value(QStringLiteral("puuid")).toString(), puuid);
    QCOMPARE(friendMember.value(QStringLiteral("isLeader")), QJsonValue(false));
    QCOMPARE(friendMember.value(QStringLiteral("teamId")).toInt(), 200);
    // The id follows from the Riot ID alone. It is compared as a double because it may not fit an
    // int.
    QCOMPARE(friendMember.value(QStringLiteral("summonerId")).toDouble(), double(SimulatedLobby::summonerIdOf(SimulatedClient::friendRiotId)));
    for (const QJsonObject &member : {local, friendMember}) {
        // Compared with an empty text and not read through toString(), so a missing key fails here
        // too.
        QCOMPARE(member.value(QStringLiteral("summonerName")), QJsonValue(QString()));
        QCOMPARE(member.value(QStringLiteral("isBot")), QJsonValue(false));
    }
    const QJsonObject gameConfig = lobby.value(QStringLiteral("gameConfig")).toObject();
    const QJsonArray team200 = gameConfig.value(QStringLiteral("customTeam200")).toArray();
    QCOMPARE(team200.size(), 2);
    // The team list holds the same entry as the members, in the order in which they came: the
    // friend, then the bot.
    QCOMPARE(team200.at(0).toObject(), friendMember);
    const QJsonObject bot = team200.at(1).toObject();
    QCOMPARE(bot.value(QStringLiteral("isBot")), QJsonValue(true));
    QCOMPARE(bot.value(QStringLiteral("puuid")), QJsonValue(QString()));
    QCOMPARE(bot.value(QStringLiteral("botChampionId")).toInt(), 1);
    QCOMPARE(bot.value(QStringLiteral("botDifficulty")).toString(), QStringLiteral("RSINTRO"));

    // The same person has the same puuid and id when they come back.
    QVERIFY(server->letLeave(SimulatedClient::friendRiotId));
    // On the other team this time, so the puuid does not depend on the seat.
    QCOMPARE(server->letJoin(SimulatedClient::friendRiotId, 100), puuid);
}

void TestSimulatedClientStream::peopleJoinWhereThereIsRoom_data()
{
    QTest::addColumn<QByteArray>("lobby");
    QTest::addColumn<QList<int>>("teams");  // asked for, one person each
    QTest::addColumn<QList<int>>("seated"); // the team each took; -1: refused
    QTest::addColumn<bool>("full");

    const QByteArray oneAgainstOne = QByteArray(practiceToolBody).replace("\"teamSize\":5", "\"teamSize\":1");
    const QByteArray twoAgainstTwo = QByteArray(practiceToolBody).replace("\"teamSize\":5", "\"teamSize\":2");
    // The local player already has the one seat of team 100. The first to come gets 200, the
    // second finds no seat, and the lobby is full.
    QTest::newRow("1v1, any team") << oneAgainstOne << QList<int>{0, 0} << QList<int>{200, -1} << true;
    // The own team has no seat left, and nobody is moved to the other one: the refusal stands
    // though the lobby is not full.
    QTest::newRow("1v1, own team") << oneAgainstOne << QList<int>{100} << QList<int>{-1} << false;
    // For 0 the teams are filled in order. Team 100 has the local player and one free seat, so the
    // first goes there, the next two go to 200, and the fourth is refused.
    QTest::newRow("2v2, any team") << twoAgainstTwo << QList<int>{0, 0, 0, 0} << QList<int>{100, 200, 200, -1} << true;
    // A team that does not exist is refused, however much room there is.
    QTest::newRow("team 300") << twoAgainstTwo << QList<int>{300} << QList<int>{-1} << false;
    // Ranked duo: two at most, no teams.
    QTest::newRow("queue lobby") << queueBody << QList<int>{0, 0} << QList<int>{0, -1} << true;
    // Refused for naming a team where there are none, although a second person would have room.
    QTest::newRow("queue lobby, a team") << queueBody << QList<int>{100} << QList<int>{-1} << false;
}

void TestSimulatedClientStream::peopleJoinWhereThereIsRoom()
{
    QFETCH(QByteArray, lobby);
    QFETCH(QList<int>, teams);
    QFETCH(QList<int>, seated);
    QFETCH(bool, full);
    QCOMPARE(server->lobby().create(lobby).status, 200);
    QList<int> took;
    for (int i = 0; i < teams.size(); ++i) {
        // The number makes each Riot ID different, so no refusal is due to the person being there
        // already.
        const QString riotId = QStringLiteral("玩家%1#CN1").arg(i);
        if (server->letJoin(riotId, teams.at(i)).isNull()) {
            took.append(-1);
            continue;
        }
        const QJsonObject document = QJsonDocument::fromJson(server->lobby().current().body).object();
        // A newcomer is added at the end of the members, so the last one shows the team just
        // taken.
        took.append(document.value(QStringLiteral("members")).toArray().last().toObject().value(QStringLiteral("teamId")).toInt());
    }
    QCOMPARE(took, seated);
    const QJsonObject gameConfig = QJsonDocument::fromJson(server->lobby().current().body).object().value(QStringLiteral("gameConfig")).toObject();
    QCOMPARE(gameConfig.value(QStringLiteral("isLobbyFull")).toBool(), full);
    // Someone already there does not join twice.
    if (seated.first() >= 0)
        QVERIFY(server->letJoin(QStringLiteral("玩家0#CN1")).isNull());
}

// The friend joins each lobby made, once, and leaves again; not a lobby
// left before they came.
void TestSimulatedClientStream::friendVisitsEachLobbyMade()
{
    // Set before any lobby is made, so that it holds for all of them.
    server->setFriendVisits(300, 300);
    QSignalSpy came(server.data(), &SimulatedClient::friendCame);
    QSignalSpy went(server.data(), &SimulatedClient::friendWent);
    StreamClient client;
    // Subscribed to the lobby alone. Phase events would otherwise stand among these and shift the
    // positions used below.
    QVERIFY(subscribe(&client, {SimulatedClient::topicOf(SimulatedClient::lobbyPath)}));

    QCOMPARE(server->lobby().create(queueBody).status, 200);
    // Left straight after it was made, while the friend's visit is still to come. That visit must
    // be dropped and not carried over to the next lobby.
    QVERIFY(server->leaveLobby());
    QCOMPARE(server->lobby().create(practiceToolBody).status, 200);
    QVERIFY(went.wait(5000));
    // Both times are set to 300 above, so this leaves room for a wrong second visit to begin and
    // end before the counts are checked.
    QTest::qWait(700);

    QCOMPARE(came.size(), 1);
    QCOMPARE(came.first().first().toString(), SimulatedClient::friendRiotId);
    QCOMPARE(went.size(), 1);
    // The second lobby is again a Create, since the first had been deleted. The two Updates are
    // the friend coming and going.
    QCOMPARE(client.eventsSeen(), (QStringList{lobbyUri + " Create", lobbyUri + " Delete", lobbyUri + " Create",
                                                       lobbyUri + " Update", lobbyUri + " Update"}));
    const QString puuid = SimulatedLobby::puuidOf(SimulatedClient::friendRiotId);
    // Looks for the friend's puuid among the members in the data of one event, given by its
    // position from 0.
    const auto hasFriend = [&](int event) {
        for (const QJsonValue &member : client.dataOf(event).toObject().value(QStringLiteral("members")).toArray()) {
            if (member.toObject().value(QStringLiteral("puuid")).toString() == puuid)
                return true;
        }
        return false;
    };
    // Event 3 is the Update for the arrival, event 4 the one for the departure.
    QVERIFY(hasFriend(3));
    QVERIFY(!hasFriend(4));
}

// The answer column is a pattern, anchored with ^ and, where the whole answer is known, with $. An
// answer starts with "ok" or "error", and a command refused sends no event.
void TestSimulatedClientStream::commandsAreAnswered_data()
{
    QTest::addColumn<QString>("before"); // see arrange()
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("answer"); // a regular expression
    QTest::addColumn<QStringList>("events");

    const QString lobbyUpdate = lobbyUri + QStringLiteral(" Update");
    // A name may hold blanks; the number after the tag is the team. A puuid has 36 characters, 32
    // hexadecimal digits and four hyphens.
    QTest::newRow("join") << "lobby" << "join Hide on bush#KR1 200" << "^ok joined Hide on bush#KR1 puuid [0-9a-f-]{36}$"
                          << QStringList{lobbyUpdate};
    // Blanks around the command are dropped, and without a number the person takes any team.
    QTest::newRow("join, any team") << "lobby" << "  join 好友#1  " << "^ok joined 好友#1 puuid " << QStringList{lobbyUpdate};
    QTest::newRow("join, team 300") << "lobby" << "join 好友#1 300" << "^error join: a team is 100 or 200$" << QStringList();
    QTest::newRow("join, no tag") << "lobby" << "join 好友" << "^error join: give NAME#TAG$" << QStringList();
    QTest::newRow("join, no lobby") << "" << "join 好友#1" << "^error join: 好友#1 cannot join" << QStringList();
    QTest::newRow("leave") << "lobby and friend" << "leave 好友小明#0451" << "^ok left 好友小明#0451$" << QStringList{lobbyUpdate};
    QTest::newRow("leave, not there") << "lobby" << "leave 好友小明#0451" << "^error leave: 好友小明#0451 is not in the lobby$"
                                      << QStringList();
    QTest::newRow("leave-lobby") << "lobby" << "leave-lobby" << "^ok left the lobby$"
                                 << QStringList{lobbyUri + " Delete", phaseUri + " Update None"};
    QTest::newRow("leave-lobby, none") << "" << "leave-lobby" << "^error leave-lobby: no lobby$" << QStringList();
    QTest::newRow("phase") << "" << "phase InProgress" << "^ok phase InProgress$" << QStringList{phaseUri + " Update InProgress"};
    // The phase is the whole rest of the line, blanks included.
    QTest::newRow("phase with blanks") << "" << "phase 正在 游戏" << "^ok phase 正在 游戏$" << QStringList{phaseUri + " Update 正在 游戏"};
    QTest::newRow("phase, none given") << "" << "phase" << "^error phase: give the phase$" << QStringList();
    QTest::newRow("sign-out") << "" << "sign-out" << "^ok signed out$" << QStringList{summonerUri + " Delete"};
    // Signing in again brings back the account that was signed out.
    QTest::newRow("sign-in") << "signed out" << "sign-in" << "^ok signed in 云顶小白#48213$" << QStringList{summonerUri + " Create"};
    QTest::newRow("sign-in, signed in") << "" << "sign-in" << "^error sign-in: already signed in$" << QStringList();
    QTest::newRow("switch") << "" << "switch 新账号#7777 4015052131" << "^ok switched to 新账号#7777 summoner id 4015052131$"
                            << QStringList{summonerUri + " Update"};
    // The id may be left out, and the answer then tells which one was chosen.
    QTest::newRow("switch, no id") << "" << "switch 新账号#7777" << "^ok switched to 新账号#7777 summoner id \\d+$"
                                   << QStringList{summonerUri + " Update"};
    QTest::newRow("switch, bad id") << "" << "switch 新账号#7777 -3" << "^error switch: a summoner id is a positive number$"
                                    << QStringList();
    // The one stream closed is that of the test itself.
    QTest::newRow("close-streams") << "" << "close-streams" << "^ok closed 1 streams$" << QStringList();
    QTest::newRow("close-streams 4000") << "" << "close-streams 4000" << "^ok closed 1 streams$" << QStringList();
    // 1006 is reserved for reporting a lost connection and must not be sent in a close frame.
    QTest::newRow("close-streams 1006") << "" << "close-streams 1006" << "^error close-streams: not a close code: 1006$"
                                        << QStringList();
    QTest::newRow("close-streams 1012") << "" << "close-streams 1012" << "^error close-streams: not a close code: 1012$"
                                        << QStringList();
    QTest::newRow("help") << "" << "help" << "^ok commands: join, leave" << QStringList();
    QTest::newRow("help with more") << "" << "help me" << "^error help: takes nothing more$" << QStringList();
    // Only the first word is named as the unknown command.
    QTest::newRow("unknown") << "" << "restart now" << "^error unknown command: restart$" << QStringList();
}

// The program's commands, run as the program runs them; each change goes
// out on the stream.
void TestSimulatedClientStream::commandsAreAnswered()
{
    QFETCH(QString, before);
    QFETCH(QString, line);
    QFETCH(QString, answer);
    QFETCH(QStringList, events);
    QVERIFY(arrange(before));
    StreamClient client;
    QVERIFY(subscribe(&client, {allEvents}));

    // The commands act on the server given by reference, the same one the stream is connected to,
    // so their changes arrive as events.
    ClientCommands commands(*server);
    const QString answered = commands.run(line);
    client.waitMessages(events.size());
    QTest::qWait(100);

    // On failure the answer itself is printed, since the pattern alone would not tell what came.
    QVERIFY2(QRegularExpression(answer).match(answered).hasMatch(), qPrintable(answered));
    QCOMPARE(client.eventsSeen(), events);
    // The blank after the name picks the rows that give a code, and "ok" leaves out those refused.
    // What remains is the row with 4000.
    if (line.startsWith(QLatin1String("close-streams ")) && answered.startsWith(QLatin1String("ok"))) {
        QVERIFY(client.waitClosed());
        // Compared as a number, because 4000 is in the range for private use and has no name in
        // Qt's enum.
        QCOMPARE(int(client.socket.closeCode()), 4000);
    }
}

// Supplies main() with an application object, whose event loop the sockets and waits need. As the
// class with Q_OBJECT is declared in a .cpp, its moc file has to be included after it.
QTEST_MAIN(TestSimulatedClientStream)
#include "tst_simulatedclientstream.moc"
