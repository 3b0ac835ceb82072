#include "api/lobbymanager.h"
#include "hostilefaults.h"
#include "logcatcher.h"
#include "tools/simulatedclient/simulatedclient.h"

#include <QtTest>

namespace {

enum class Operation { Summoner, Lobby };

const QList<int> documentNumbers{1965283017, 147, 1320, 2976};
const QList<int> zeros{0, 0, 0, 0};

} // namespace

Q_DECLARE_METATYPE(Operation)

// The client API against a hostile game client, over real HTTPS: whatever
// the client does, every request ends in exactly one result (and, for the
// summoner, one summonerInfo before it), the event loop keeps turning, and
// nothing is sent again.
class TestHostileClient : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void everyFaultEndsInOneResult_data();
    void everyFaultEndsInOneResult();

private:
    QScopedPointer<SimulatedClient> server;
};

void TestHostileClient::init()
{
    server.reset(new SimulatedClient);
    QVERIFY2(server->start(), qPrintable(server->errorString()));
}

void TestHostileClient::everyFaultEndsInOneResult_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<QString>("text");       // for Shown::Given
    QTest::addColumn<QString>("name");       // of the summoner record
    QTest::addColumn<QList<int>>("numbers"); // id, level, xp since, xp until
    QTest::addColumn<QList<int>>("statuses"); // of the requests that arrived, in order
    QTest::addColumn<bool>("slow");

    const Operation summoner = Operation::Summoner;
    const Operation lobby = Operation::Lobby;
    const QString named = QStringLiteral("云顶小白#48213");
    // Qt sends the request without credentials first, and again with those
    // of the URL when the client asks for them.
    const QList<int> answered{401, 200};
    const QString document = summonerDocument();
    const int nameAt = gameNameAt(document);

    QTest::newRow("64 MB summoner") << Fault::Huge << summoner << Shown::Whole << QString() << named << documentNumbers
                                    << answered << true;
    QTest::newRow("64 MB lobby") << Fault::Huge << lobby << Shown::Whole << QString() << QString() << zeros
                                 << answered << true;
    QTest::newRow("summoner dripped") << Fault::Drip << summoner << Shown::Whole << QString() << QStringLiteral("滴水")
                                      << QList<int>{0, 30, 0, 0} << answered << true;
    QTest::newRow("summoner cut") << Fault::Cut << summoner << Shown::Half << QString() << QString() << zeros
                                  << answered << false;
    QTest::newRow("lobby cut") << Fault::Cut << lobby << Shown::Half << QString() << QString() << zeros << answered << false;
    QTest::newRow("TLS 1.3 only") << Fault::Tls13Only << summoner << Shown::Nothing << QString() << QString() << zeros
                                  << QList<int>() << false;
    QTest::newRow("ClientHello answered in plain text") << Fault::Garbage << lobby << Shown::Nothing << QString()
                                                        << QString() << zeros << QList<int>() << false;
    QTest::newRow("invalid UTF-8") << Fault::InvalidUtf8 << summoner << Shown::Given
                                   << QString(document).insert(nameAt, QChar(0xFFFD)) << QString() << zeros
                                   << answered << false;
    // Qt's JSON parser takes the raw NUL inside a string as it stands, as if
    // it had been written \u0000: the record is read, with the NUL in the name.
    QTest::newRow("NUL byte") << Fault::Nul << summoner << Shown::Given << document.left(nameAt)
                              << QChar(0) + named << documentNumbers << answered << false;
    QTest::newRow("nested 100,000 deep") << Fault::Deep << summoner << Shown::Whole << QString() << QString() << zeros
                                         << answered << false;
    QTest::newRow("summoner, 401 to the right password") << Fault::Reject << summoner << Shown::Whole << QString()
                                                         << QString() << zeros << QList<int>{401, 401} << false;
    QTest::newRow("lobby, 401 to the right password") << Fault::Reject << lobby << Shown::Whole << QString()
                                                      << QString() << zeros << QList<int>{401, 401} << false;
    QTest::newRow("summoner, 500") << Fault::ServerError << summoner << Shown::Whole << QString() << QString() << zeros
                                   << QList<int>{401, 500} << false;
    QTest::newRow("lobby, 500") << Fault::ServerError << lobby << Shown::Whole << QString() << QString() << zeros
                                << QList<int>{401, 500} << false;
}

void TestHostileClient::everyFaultEndsInOneResult()
{
    QFETCH(Fault, fault);
    QFETCH(Operation, operation);
    QFETCH(Shown, shown);
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QList<int>, numbers);
    QFETCH(QList<int>, statuses);
    QFETCH(bool, slow);
    const bool isSummoner = operation == Operation::Summoner;
    applyFault(server.data(), fault, isSummoner ? SimulatedClient::summonerPath : SimulatedClient::lobbyPath);

    LogCatcher log;
    log.watchFor(server->password());
    log.watchFor(QString::fromLatin1(("riot:" + server->password().toLatin1()).toBase64()));
    LobbyManager manager;
    QStringList events;
    QList<SummonerInfo> infos;
    QStringList results;
    LoopTicker ticker;
    int ticksUntilResult = 0;
    connect(&manager, &LobbyManager::summonerInfo, this, [&](const SummonerInfo &info) {
        events.append(QStringLiteral("summonerInfo"));
        infos.append(info);
    });
    connect(&manager, &HttpManager::result, this, [&](const QString &result) {
        events.append(QStringLiteral("result"));
        results.append(result);
        ticksUntilResult = ticker.ticks();
    });

    manager.setCredentials(QString::number(server->port()), server->password());
    if (isSummoner)
        manager.requestSummonerInfo();
    else
        manager.createLobbyFromQueueId(420);
    QVERIFY(QTest::qWaitFor([&] { return !results.isEmpty(); }, 60000));
    QTest::qWait(200); // for a request sent again, or a second result

    QCOMPARE(events, isSummoner ? (QStringList{"summonerInfo", "result"}) : QStringList{"result"});
    QCOMPARE(statusesArrived(*server), statuses);
    QCOMPARE(server->connectionCount(), 1);
    QVERIFY(credentialsOnSecondAlone(*server));

    text = expectedText(*server, shown, text);
    QVERIFY(shown != Shown::Nothing || text.isEmpty());
    // Sizes first, so that a mismatch of 64 MB texts is not printed whole.
    QCOMPARE(results.first().size(), text.size());
    QVERIFY(results.first() == text);
    if (isSummoner) {
        QCOMPARE(infos.first().displayName, name);
        QCOMPARE((QList<int>{infos.first().summonerId, infos.first().summonerLevel, infos.first().xpSinceLastLevel,
                             infos.first().xpUntilNextLevel}),
                 numbers);
    }

    if (slow)
        QVERIFY2(ticksUntilResult >= 5, qPrintable(QStringLiteral("%1 ticks").arg(ticksUntilResult)));
    QVERIFY(log.carries(text));
    QVERIFY(!log.leaked());
}

QTEST_MAIN(TestHostileClient)
#include "tst_hostileclient.moc"
