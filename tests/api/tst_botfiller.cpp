#include "api/botfiller.h"
#include "logcatcher.h"
#include "tools/simulatedclient/simulatedclient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QtTest>

namespace {

const QByteArray practiceToolBody =
    "{\"customGameLobby\":{\"configuration\":{\"gameMode\":\"PRACTICETOOL\",\"gameMutator\":\"\",\"gameServerRegion\":\"\","
    "\"mapId\":11,\"mutators\":{\"id\":1},\"spectatorPolicy\":\"AllAllowed\",\"teamSize\":5},\"lobbyName\":\"测试房间\","
    "\"lobbyPassword\":null},\"isCustom\":true}";

enum class Lobby {
    None,
    Queue,
    Practice,           // a fresh 5v5 practice-tool lobby
    PracticeWithFriend, // with a person on team 200
    Full,               // a 1v1 lobby with a person on team 200
};

void makeLobby(SimulatedClient *client, Lobby lobby)
{
    QByteArray body = practiceToolBody;
    switch (lobby) {
    case Lobby::None:
        return;
    case Lobby::Queue:
        body = "{\"queueId\":420}";
        break;
    case Lobby::Full:
        body.replace("\"teamSize\":5", "\"teamSize\":1");
        break;
    case Lobby::Practice:
    case Lobby::PracticeWithFriend:
        break;
    }
    client->lobby().create(body);
    if (lobby == Lobby::PracticeWithFriend || lobby == Lobby::Full)
        client->lobby().addPerson(200, QStringLiteral("好友"), 4015052131);
}

// The bots seated on a team of the client's lobby, as champion ids.
QList<int> seatedBots(SimulatedClient *client, int teamId)
{
    const QJsonObject lobby = QJsonDocument::fromJson(client->lobby().current().body).object();
    QList<int> champions;
    for (const QJsonValue &entry : lobby.value(QStringLiteral("gameConfig")).toObject().value(QStringLiteral("customTeam%1").arg(teamId)).toArray()) {
        if (entry.toObject().value(QStringLiteral("isBot")).toBool())
            champions.append(entry.toObject().value(QStringLiteral("botChampionId")).toInt());
    }
    return champions;
}

QList<int> championsOn(const QList<PlannedBot> &bots, int teamId)
{
    QList<int> champions;
    for (const PlannedBot &bot : bots) {
        if (bot.teamId == teamId)
            champions.append(bot.championId);
    }
    return champions;
}

// The requests of a path that the client received with the right
// credentials.
QList<RecordedRequest> received(SimulatedClient *client, const QByteArray &path)
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &entry : client->authorisedRequests()) {
        if (entry.request.path() == path)
            found.append(entry);
    }
    return found;
}

QJsonArray easyBots(const QList<int> &ids)
{
    QJsonArray bots;
    for (const int id : ids)
        bots.append(QJsonObject{{"active", true}, {"botDifficulties", QJsonArray{"EASY"}}, {"id", id}, {"name", "英雄"}});
    return bots;
}

// What one BotFiller reported.
struct Recorder
{
    QList<BotFillResult> results;
    QList<QPair<RequestTag, QList<BotDifficulty>>> difficulties;
    QList<QPair<RequestTag, ClientReply>> failures;

    explicit Recorder(BotFiller *filler)
    {
        QObject::connect(filler, &BotFiller::filled, filler, [this](const BotFillResult &result) { results.append(result); });
        QObject::connect(filler, &BotFiller::botsRead, filler, [this](RequestTag tag, const QList<AvailableBot> &bots) {
            difficulties.append({tag, offeredDifficulties(bots)});
        });
        QObject::connect(filler, &BotFiller::botsFailed, filler, [this](RequestTag tag, const ClientReply &reply) {
            failures.append({tag, reply});
        });
    }

    // Runs the event loop until `count` reports came, and a little longer
    // for any that should not come.
    bool waitFor(int count)
    {
        const bool arrived = QTest::qWaitFor([&] { return results.size() + difficulties.size() + failures.size() >= count; }, 20000);
        QTest::qWait(100);
        return arrived;
    }
};

} // namespace

Q_DECLARE_METATYPE(SimulatedBots::Offer)
Q_DECLARE_METATYPE(Lobby)
Q_DECLARE_METATYPE(BotFillResult::Outcome)
Q_DECLARE_METATYPE(BotFillResult::Step)

class TestBotFiller : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void fillEndsAsTheClientAllows_data();
    void fillEndsAsTheClientAllows();
    void noAnswerEndsTheFill_data();
    void noAnswerEndsTheFill();
    void secondFillIsRefusedWhileOneRuns();
    void stoppedFillSendsNothingMore();
    void interruptedFillSaysWhatJoined();
    void difficultiesOnOffer_data();
    void difficultiesOnOffer();

private:
    QScopedPointer<SimulatedClient> server;
};

void TestBotFiller::init()
{
    server.reset(new SimulatedClient);
    QVERIFY2(server->start(), qPrintable(server->errorString()));
}

void TestBotFiller::fillEndsAsTheClientAllows_data()
{
    QTest::addColumn<SimulatedBots::Offer>("offer");
    QTest::addColumn<Lobby>("lobby");
    QTest::addColumn<int>("limit");       // bots the client lets join; -1: no limit
    QTest::addColumn<QJsonArray>("list"); // the client's list instead of the offer's, if not empty
    QTest::addColumn<QByteArray>("fault"); // the path that answers an error document (500), or garbage for the list
    QTest::addColumn<QString>("difficulty");
    QTest::addColumn<BotFillResult::Outcome>("outcome");
    QTest::addColumn<BotFillResult::Step>("step");
    QTest::addColumn<int>("added100");
    QTest::addColumn<int>("added200");
    QTest::addColumn<int>("seatsLeft");
    QTest::addColumn<int>("status"); // of the last answer

    using Offer = SimulatedBots::Offer;
    using Outcome = BotFillResult::Outcome;
    using Step = BotFillResult::Step;
    const QJsonArray own;
    const QByteArray none;
    const QString middle = QStringLiteral("RSINTERMEDIATE");
    QTest::newRow("fresh 5v5, live servers") << Offer::Default << Lobby::Practice << -1 << own << none << middle
                                             << Outcome::Filled << Step::Lobby << 4 << 5 << 0 << 200;
    QTest::newRow("fresh 5v5, Tencent's EASY") << Offer::Tencent << Lobby::Practice << -1 << own << none
                                               << QStringLiteral("EASY") << Outcome::Filled << Step::Lobby << 4 << 5 << 0
                                               << 200;
    QTest::newRow("a friend on the other team") << Offer::Default << Lobby::PracticeWithFriend << -1 << own << none
                                                << QStringLiteral("RSINTRO") << Outcome::Filled << Step::Lobby << 4 << 4
                                                << 0 << 200;
    QTest::newRow("fewer bots than seats") << Offer::Default << Lobby::Practice << -1 << easyBots({1, 3, 11, 12, 15, 17})
                                           << none << QStringLiteral("EASY") << Outcome::Filled << Step::Lobby << 4 << 2
                                           << 3 << 200;
    // Without a choice, the easiest on offer.
    QTest::newRow("no difficulty chosen") << Offer::Default << Lobby::Practice << -1 << own << none << QString()
                                          << Outcome::Filled << Step::Lobby << 4 << 5 << 0 << 200;
    QTest::newRow("refused half way") << Offer::Default << Lobby::Practice << 3 << own << none << middle << Outcome::Refused
                                      << Step::AddBot << 3 << 0 << 0 << 500;

    QTest::newRow("no lobby") << Offer::Default << Lobby::None << -1 << own << none << middle << Outcome::NoLobby
                              << Step::Lobby << 0 << 0 << 0 << 404;
    QTest::newRow("queue lobby") << Offer::Default << Lobby::Queue << -1 << own << none << middle << Outcome::NotCustom
                                 << Step::Lobby << 0 << 0 << 0 << 200;
    QTest::newRow("full") << Offer::Default << Lobby::Full << -1 << own << none << middle << Outcome::LobbyFull << Step::Lobby
                          << 0 << 0 << 0 << 200;
    QTest::newRow("bots disabled") << Offer::Disabled << Lobby::Practice << -1 << own << none << middle << Outcome::NotAllowed
                                   << Step::BotsEnabled << 0 << 0 << 0 << 200;
    QTest::newRow("only EASY offered") << Offer::Tencent << Lobby::Practice << -1 << own << none << QStringLiteral("RSINTRO")
                                       << Outcome::NoneAvailable << Step::AvailableBots << 0 << 0 << 0 << 200;
    QTest::newRow("the lobby read refused") << Offer::Default << Lobby::Practice << -1 << own << SimulatedClient::lobbyPath
                                            << middle << Outcome::Refused << Step::Lobby << 0 << 0 << 0 << 500;
    QTest::newRow("bots-enabled refused") << Offer::Default << Lobby::Practice << -1 << own << SimulatedClient::botsEnabledPath
                                          << middle << Outcome::Refused << Step::BotsEnabled << 0 << 0 << 0 << 500;
    QTest::newRow("the list no JSON") << Offer::Default << Lobby::Practice << -1 << own << SimulatedClient::availableBotsPath
                                      << middle << Outcome::Unreadable << Step::AvailableBots << 0 << 0 << 0 << 200;
}

void TestBotFiller::fillEndsAsTheClientAllows()
{
    QFETCH(SimulatedBots::Offer, offer);
    QFETCH(Lobby, lobby);
    QFETCH(int, limit);
    QFETCH(QJsonArray, list);
    QFETCH(QByteArray, fault);
    QFETCH(QString, difficulty);
    QFETCH(BotFillResult::Outcome, outcome);
    QFETCH(BotFillResult::Step, step);
    QFETCH(int, added100);
    QFETCH(int, added200);
    QFETCH(int, seatsLeft);
    QFETCH(int, status);
    server->bots().setOffer(offer);
    server->bots().setAddLimit(limit);
    if (!list.isEmpty())
        server->bots().setList(list);
    if (fault == SimulatedClient::availableBotsPath)
        server->setReplyText(fault, "[{\"active\":");
    else if (!fault.isNull())
        server->setReplyStatus(fault, 500);
    makeLobby(server.data(), lobby);

    LogCatcher log;
    log.watchFor(server->password());
    LobbyManager manager;
    manager.setCredentials(QString::number(server->port()), server->password());
    BotFiller filler(&manager);
    Recorder recorder(&filler);
    filler.fill(difficulty, {3, 9});
    QVERIFY(filler.isFilling());
    QVERIFY(recorder.waitFor(1));

    QCOMPARE(recorder.results.size(), 1);
    const BotFillResult result = recorder.results.first();
    QVERIFY(!filler.isFilling());
    QCOMPARE(result.tag.client, 3);
    QCOMPARE(result.tag.sequence, 9);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.step, step);
    const QString used = difficulty.isEmpty() ? QStringLiteral("RSINTRO") : difficulty;
    QCOMPARE(result.difficulty, outcome == BotFillResult::Outcome::Filled ? used : difficulty);
    QCOMPARE(result.addedTo(100), added100);
    QCOMPARE(result.addedTo(200), added200);
    QCOMPARE(result.seatsLeft, seatsLeft);
    QCOMPARE(result.userTeam, 100);

    // The client's last answer, as it came.
    const RecordedRequest last = server->authorisedRequests().last();
    QCOMPARE(result.reply.httpStatus, status);
    QCOMPARE(result.reply.body, last.answer);
    QCOMPARE(last.request.path(), (QList<QByteArray>{SimulatedClient::lobbyPath, SimulatedClient::botsEnabledPath,
                                                     SimulatedClient::availableBotsPath, SimulatedClient::addBotPath})
                                      .at(int(step)));
    if (outcome == BotFillResult::Outcome::Refused)
        QVERIFY(!QJsonDocument::fromJson(result.reply.body).object().value(QStringLiteral("message")).toString().isEmpty());

    // What the result says joined is what sits in the client's lobby, each
    // champion once, at the difficulty chosen; one more add was sent for a
    // refusal, none for a fill that stopped before.
    QCOMPARE(seatedBots(server.data(), 100), championsOn(result.added, 100));
    QCOMPARE(seatedBots(server.data(), 200), championsOn(result.added, 200));
    QSet<int> champions;
    for (const PlannedBot &bot : result.added) {
        QCOMPARE(bot.difficulty, used);
        QVERIFY(!champions.contains(bot.championId));
        champions.insert(bot.championId);
    }
    const QList<RecordedRequest> adds = received(server.data(), SimulatedClient::addBotPath);
    QCOMPARE(adds.size(), result.added.size() + (outcome == BotFillResult::Outcome::Refused && step == BotFillResult::Step::AddBot));
    // Read once, and once more when bots joined, to show them.
    QCOMPARE(received(server.data(), SimulatedClient::lobbyPath).size(),
             result.added.isEmpty() || outcome != BotFillResult::Outcome::Filled ? 1 : 2);
    // The pane then shows the lobby as it is, the bots in it.
    if (outcome == BotFillResult::Outcome::Filled)
        QCOMPARE(result.reply.body, server->lobby().current().body);
    QVERIFY(!log.leaked());
}

void TestBotFiller::noAnswerEndsTheFill_data()
{
    QTest::addColumn<QByteArray>("path"); // that hangs, or is cut; null: nothing listens
    QTest::addColumn<bool>("cut");
    QTest::addColumn<BotFillResult::Step>("step");
    QTest::addColumn<QNetworkReply::NetworkError>("error");
    QTest::addColumn<int>("status");

    using Step = BotFillResult::Step;
    QTest::newRow("nothing listens") << QByteArray() << false << Step::Lobby << QNetworkReply::ConnectionRefusedError << 0;
    QTest::newRow("the lobby read hangs") << SimulatedClient::lobbyPath << false << Step::Lobby
                                          << QNetworkReply::OperationCanceledError << 0;
    QTest::newRow("the first add hangs") << SimulatedClient::addBotPath << false << Step::AddBot
                                         << QNetworkReply::OperationCanceledError << 0;
    QTest::newRow("the list cut halfway") << SimulatedClient::availableBotsPath << true << Step::AvailableBots
                                          << QNetworkReply::RemoteHostClosedError << 200;
}

void TestBotFiller::noAnswerEndsTheFill()
{
    QFETCH(QByteArray, path);
    QFETCH(bool, cut);
    QFETCH(BotFillResult::Step, step);
    QFETCH(QNetworkReply::NetworkError, error);
    QFETCH(int, status);
    makeLobby(server.data(), Lobby::Practice);
    QString port = QString::number(server->port());
    QTcpServer closed;
    if (path.isNull()) {
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        port = QString::number(closed.serverPort());
        closed.close();
    } else if (cut) {
        server->setCutReply(path, true);
    } else {
        server->setReplyDelay(path, 5000);
    }

    LogCatcher log;
    log.watchFor(server->password());
    LobbyManager manager;
    manager.setTransferTimeout(300);
    manager.setCredentials(port, server->password());
    BotFiller filler(&manager);
    Recorder recorder(&filler);
    filler.fill(QStringLiteral("RSINTRO"), {1, 1});
    QVERIFY(recorder.waitFor(1));

    QCOMPARE(recorder.results.size(), 1);
    const BotFillResult result = recorder.results.first();
    QCOMPARE(result.outcome, BotFillResult::Outcome::NoAnswer);
    QCOMPARE(result.step, step);
    QCOMPARE(result.reply.error, error);
    QCOMPARE(result.reply.httpStatus, status);
    QVERIFY(!result.reply.errorText.isEmpty());
    QVERIFY(!result.reply.errorText.contains(server->password()));
    QVERIFY(result.added.isEmpty());
    // Nothing after the request that went unanswered.
    QCOMPARE(received(server.data(), SimulatedClient::addBotPath).size(), step == BotFillResult::Step::AddBot ? 1 : 0);
    QVERIFY(!log.leaked());
}

// A second fill before the first is done: the adds already sent cannot be
// recalled, so it is refused and sends nothing; the first fills the lobby
// alone, and says when it began and ended.
void TestBotFiller::secondFillIsRefusedWhileOneRuns()
{
    makeLobby(server.data(), Lobby::Practice);
    LobbyManager manager;
    manager.setCredentials(QString::number(server->port()), server->password());
    BotFiller filler(&manager);
    Recorder recorder(&filler);
    QList<bool> filling;
    connect(&filler, &BotFiller::fillingChanged, this, [&filling](bool now) { filling.append(now); });
    QVERIFY(filler.fill(QStringLiteral("RSINTRO"), {1, 1}));
    QVERIFY(!filler.fill(QStringLiteral("RSINTERMEDIATE"), {1, 2}));
    QVERIFY(QTest::qWaitFor([&] { return received(server.data(), SimulatedClient::addBotPath).size() == 2; }, 10000));
    QVERIFY(!filler.fill(QStringLiteral("RSINTERMEDIATE"), {1, 3}));
    QVERIFY(recorder.waitFor(1));
    QTest::qWait(300);

    QCOMPARE(recorder.results.size(), 1);
    QCOMPARE(recorder.results.first().tag.sequence, 1);
    QCOMPARE(recorder.results.first().outcome, BotFillResult::Outcome::Filled);
    QCOMPARE(filling, (QList<bool>{true, false}));
    const QList<RecordedRequest> adds = received(server.data(), SimulatedClient::addBotPath);
    QCOMPARE(adds.size(), 9);
    for (const RecordedRequest &add : adds)
        QVERIFY(add.request.body.contains("\"RSINTRO\""));
    QCOMPARE(seatedBots(server.data(), 100).size() + seatedBots(server.data(), 200).size(), 9);
    // Done, the next fill may run.
    QVERIFY(filler.fill(QStringLiteral("RSINTRO"), {1, 4}));
}

void TestBotFiller::stoppedFillSendsNothingMore()
{
    makeLobby(server.data(), Lobby::Practice);
    server->setReplyDelay(SimulatedClient::lobbyPath, 200);
    LobbyManager manager;
    manager.setCredentials(QString::number(server->port()), server->password());
    BotFiller filler(&manager);
    Recorder recorder(&filler);
    filler.fill(QStringLiteral("RSINTRO"), {1, 1});
    filler.stop();
    QVERIFY(!filler.isFilling());
    QVERIFY(QTest::qWaitFor([&] { return !server->authorisedRequests().isEmpty(); }, 10000));
    QTest::qWait(600);

    QVERIFY(recorder.results.isEmpty());
    QCOMPARE(server->authorisedRequests().size(), 1);
}

// The lobby left, or another made, half way: the rest is not sent, and the
// result tells of the bots that joined before.
void TestBotFiller::interruptedFillSaysWhatJoined()
{
    makeLobby(server.data(), Lobby::Practice);
    LobbyManager manager;
    manager.setCredentials(QString::number(server->port()), server->password());
    BotFiller filler(&manager);
    Recorder recorder(&filler);
    QVERIFY(filler.fill(QStringLiteral("RSINTRO"), {1, 1}));
    QVERIFY(QTest::qWaitFor([&] { return filler.isFilling() && received(server.data(), SimulatedClient::addBotPath).size() >= 3; }, 10000));
    const int sent = received(server.data(), SimulatedClient::addBotPath).size();
    filler.interrupt();
    QVERIFY(!filler.isFilling());
    QCOMPARE(recorder.results.size(), 1);
    const BotFillResult result = recorder.results.first();
    QCOMPARE(result.outcome, BotFillResult::Outcome::Interrupted);
    // The last add sent may still be on its way: it is not counted.
    QVERIFY2(result.added.size() == sent || result.added.size() == sent - 1, qPrintable(QString::number(sent)));
    QTest::qWait(300);
    QCOMPARE(received(server.data(), SimulatedClient::addBotPath).size(), sent);
    QCOMPARE(recorder.results.size(), 1);
}

void TestBotFiller::difficultiesOnOffer_data()
{
    QTest::addColumn<SimulatedBots::Offer>("offer");
    QTest::addColumn<int>("fault"); // 0; 200: garbage; else an error status
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("failedStatus"); // -1: read

    using Offer = SimulatedBots::Offer;
    QTest::newRow("live servers") << Offer::Default << 0 << QStringList{"RSINTRO", "RSBEGINNER", "RSINTERMEDIATE"} << -1;
    QTest::newRow("Tencent's") << Offer::Tencent << 0 << QStringList{"EASY"} << -1;
    QTest::newRow("bots disabled: none") << Offer::Disabled << 0 << QStringList() << -1;
    QTest::newRow("not a list") << Offer::Default << 200 << QStringList() << 200;
    QTest::newRow("refused") << Offer::Default << 500 << QStringList() << 500;
}

// Read with no lobby at all: the list is the client's, not the lobby's.
void TestBotFiller::difficultiesOnOffer()
{
    QFETCH(SimulatedBots::Offer, offer);
    QFETCH(int, fault);
    QFETCH(QStringList, codes);
    QFETCH(int, failedStatus);
    server->bots().setOffer(offer);
    if (fault == 200)
        server->setReplyText(SimulatedClient::availableBotsPath, "[{\"active\":");
    else if (fault != 0)
        server->setReplyStatus(SimulatedClient::availableBotsPath, fault);

    LobbyManager manager;
    manager.setCredentials(QString::number(server->port()), server->password());
    BotFiller filler(&manager);
    Recorder recorder(&filler);
    filler.readBots({5, 6});
    QVERIFY(recorder.waitFor(1));

    QCOMPARE(server->authorisedRequests().size(), 1);
    QCOMPARE(server->authorisedRequests().first().request.path(), SimulatedClient::availableBotsPath);
    QVERIFY(recorder.results.isEmpty());
    if (failedStatus >= 0) {
        QCOMPARE(recorder.failures.size(), 1);
        QCOMPARE(recorder.failures.first().first.sequence, 6);
        QCOMPARE(recorder.failures.first().second.httpStatus, failedStatus);
        QCOMPARE(recorder.failures.first().second.body, server->authorisedRequests().first().answer);
        return;
    }
    QCOMPARE(recorder.difficulties.size(), 1);
    QCOMPARE(recorder.difficulties.first().first.client, 5);
    QCOMPARE(recorder.difficulties.first().first.sequence, 6);
    QStringList read;
    for (const BotDifficulty &difficulty : recorder.difficulties.first().second) {
        read.append(difficulty.code);
        QCOMPARE(difficulty.label, difficultyName(difficulty.code));
    }
    QCOMPARE(read, codes);
}

QTEST_MAIN(TestBotFiller)
#include "tst_botfiller.moc"
