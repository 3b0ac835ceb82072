#include "api/lobbymanager.h"
#include "discovery/lockfilereader.h"
#include "logcatcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// The standalone simulated client, run as a separate process: what process
// discovery and the lockfile reader see of it, a whole exchange with it,
// and a clean stop.
class TestSimulatedClientProgram : public QObject
{
    Q_OBJECT

private slots:
    void runsAsTheClientAndStopsCleanly_data();
    void runsAsTheClientAndStopsCleanly();
    void faultOptionsShapeTheAnswer_data();
    void faultOptionsShapeTheAnswer();
};

void TestSimulatedClientProgram::runsAsTheClientAndStopsCleanly_data()
{
    QTest::addColumn<int>("stopSignal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestSimulatedClientProgram::runsAsTheClientAndStopsCleanly()
{
    QFETCH(int, stopSignal);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString dir = temporary.filePath(QStringLiteral("Riot Games/League of Legends"));
    const QString recordPath = temporary.filePath(QStringLiteral("record.jsonl"));

    QProcess program;
    QByteArray output;
    connect(&program, &QProcess::readyReadStandardOutput, this, [&] { output += program.readAllStandardOutput(); });
    program.start(QStringLiteral(SIMULATED_CLIENT_PROGRAM), {QStringLiteral("--dir"), dir, QStringLiteral("--record"), recordPath});
    QVERIFY(QTest::qWaitFor([&] { return output.contains("ready\n") || program.state() == QProcess::NotRunning; }, 20000));
    QVERIFY2(output.contains("ready\n"), program.readAllStandardError().constData());

    // Found among the processes as <dir>/LeagueClient.exe, the same pid as
    // the one started and the one in the lockfile.
    const QString pid = QString::number(program.processId());
    QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget(), dir + QStringLiteral("/LeagueClient.exe"));
    const QString lockPath = dir + QStringLiteral("/lockfile");
    QFile lockFile(lockPath);
    QVERIFY(lockFile.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch fields =
        QRegularExpression(QStringLiteral("^LeagueClient:%1:(\\d+):([A-Za-z0-9_-]{22}):https$").arg(pid)).match(QString::fromUtf8(lockFile.readAll()));
    QVERIFY(fields.hasMatch());
    QVERIFY(output.contains("lockfile: " + lockPath.toUtf8() + '\n'));
    QVERIFY(!output.contains(fields.captured(2).toUtf8()));

    LockFileReader reader(nullptr);
    QVERIFY(reader.readLockFile(dir));
    LobbyManager manager;
    QStringList names;
    int results = 0;
    connect(&manager, &LobbyManager::summonerInfo, this, [&names](const SummonerInfo &info) { names.append(info.displayName); });
    connect(&manager, &HttpManager::result, this, [&results] { ++results; });
    manager.setCredentials(reader.port(), reader.password());
    manager.requestSummonerInfo();
    manager.createPracticeToolLobby(QStringLiteral("测试房间"), 5);
    QVERIFY(QTest::qWaitFor([&] { return results == 2; }, 10000));
    QCOMPARE(names, QStringList{QStringLiteral("云顶小白#48213")});

    QCOMPARE(::kill(pid_t(program.processId()), stopSignal), 0);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(!QFile::exists(lockPath));

    // The record holds the bodies byte for byte.
    QFile record(recordPath);
    QVERIFY(record.open(QIODevice::ReadOnly));
    QByteArray lobbyBody;
    int challenges = 0;
    for (const QByteArray &line : record.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.value(QStringLiteral("status")).toInt() == 401)
            ++challenges;
        else if (entry.value(QStringLiteral("method")).toString() == QLatin1String("POST"))
            lobbyBody = QByteArray::fromBase64(entry.value(QStringLiteral("body")).toString().toLatin1());
    }
    QVERIFY(challenges >= 1);
    QCOMPARE(lobbyBody, QByteArray("{\"customGameLobby\":{\"configuration\":{\"gameMode\":\"PRACTICETOOL\",\"gameMutator\":\"\","
                                   "\"gameServerRegion\":\"\",\"mapId\":11,\"mutators\":{\"id\":1},"
                                   "\"spectatorPolicy\":\"AllAllowed\",\"teamSize\":5},\"lobbyName\":\"测试房间\","
                                   "\"lobbyPassword\":null},\"isCustom\":true}"));
}

void TestSimulatedClientProgram::faultOptionsShapeTheAnswer_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("name");   // read from the summoner answer
    QTest::addColumn<QString>("marker"); // a part of the answer; none: no answer came
    QTest::addColumn<int>("minLength");

    const QString named = QStringLiteral("云顶小白#48213");
    const QString gameName = QStringLiteral("\"gameName\":\"");
    QTest::newRow("--size") << QStringList{"--size", "1M"} << named << QStringLiteral("\"padding\":\"xxxxxxxx")
                            << 1000000;
    QTest::newRow("--drip") << QStringList{"--drip", "1"} << named << gameName + QStringLiteral("云顶小白\"") << 0;
    QTest::newRow("--status") << QStringList{"--status", "500"} << QString() << QStringLiteral("\"httpStatus\":500") << 0;
    QTest::newRow("--reject-credentials") << QStringList{"--reject-credentials"} << QString()
                                          << QStringLiteral("\"httpStatus\":401") << 0;
    QTest::newRow("--handshake tls13") << QStringList{"--handshake", "tls13"} << QString() << QString() << 0;
    QTest::newRow("--handshake garbage") << QStringList{"--handshake", "garbage"} << QString() << QString() << 0;
    QTest::newRow("--summoner bad-utf8") << QStringList{"--summoner", "bad-utf8"} << QString()
                                         << gameName + QChar(0xFFFD) + QStringLiteral("云顶小白\"") << 0;
    QTest::newRow("--summoner nul") << QStringList{"--summoner", "nul"} << QChar(0) + named << gameName << 0;
    QTest::newRow("--summoner deep") << QStringList{"--summoner", "deep"} << QString() << QStringLiteral("[[[[[[[[")
                                     << 200000;
}

void TestSimulatedClientProgram::faultOptionsShapeTheAnswer()
{
    QFETCH(QStringList, options);
    QFETCH(QString, name);
    QFETCH(QString, marker);
    QFETCH(int, minLength);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess program;
    program.start(QStringLiteral(SIMULATED_CLIENT_PROGRAM), QStringList{QStringLiteral("--dir"), dir.path()} + options);
    QByteArray output;
    QVERIFY(QTest::qWaitFor([&] {
        output += program.readAllStandardOutput();
        return output.contains("ready\n") || program.state() == QProcess::NotRunning;
    }, 20000));
    QVERIFY2(output.contains("ready\n"), program.readAllStandardError().constData());

    // A megabyte of reply in the debug log would bury the test's own output.
    LogCatcher log;
    LockFileReader reader(nullptr);
    QVERIFY(reader.readLockFile(dir.path()));
    log.watchFor(reader.password());
    LobbyManager manager;
    QStringList names;
    QStringList results;
    connect(&manager, &LobbyManager::summonerInfo, this, [&names](const SummonerInfo &info) { names.append(info.displayName); });
    connect(&manager, &HttpManager::result, this, [&results](const QString &text) { results.append(text); });
    manager.setCredentials(reader.port(), reader.password());
    manager.requestSummonerInfo();
    QVERIFY(QTest::qWaitFor([&] { return !results.isEmpty(); }, 20000));
    program.terminate();
    QVERIFY(program.waitForFinished(10000));

    QCOMPARE(names, QStringList{name});
    const QString &answer = results.first();
    if (marker.isEmpty())
        QCOMPARE(answer, QString());
    else
        QVERIFY2(answer.contains(marker), qPrintable(answer.left(300)));
    QVERIFY(answer.size() >= minLength);
    QVERIFY(!log.leaked());
}

QTEST_MAIN(TestSimulatedClientProgram)
#include "tst_simulatedclientprogram.moc"
