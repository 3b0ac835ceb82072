/*
 * Starts the simulated client as a separate process and checks it from outside: through its
 * lockfile, its HTTPS answers, its event stream, its standard input and output, and its exit. Most
 * tests take the port and password of the running program, send requests through LobbyManager, and
 * run the event loop until a signal or an output line shows the outcome. They then stop the
 * program and compare what was answered, sent on the stream or written to the record with what the
 * options call for. Tests with several option sets take their rows from a matching _data slot.
 */
#include "api/lobbymanager.h"
#include "clientprogram.h"
#include "clientrecord.h"
#include "discovery/lockfilereader.h"
#include "logcatcher.h"
#include "streamclient.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// Runs the event loop until the reply has finished; its status, or 0.
int waitForStatus(QNetworkReply *reply)
{
    // A timeout and a reply without any HTTP status both end as 0, which equals no real status, so
    // a caller's comparison fails instead of hanging.
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 20000))
        return 0;
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Opens a stream to the program, subscribed to every resource's events, and
// waits until the record holds the upgrade and the subscription; false when
// the stream did not open.
bool openStream(const ClientProgram &client, StreamClient *stream)
{
    // The port is kept as text; toUShort turns anything that is not a number from 0 to 65535 into
    // 0.
    if (!stream->open(client.port().toUShort(), client.password()))
        return false;
    // 5 is the WAMP 1.0 message type for subscribe; the record shows it later as "wamp":
    // "subscribe".
    stream->send(QJsonArray{5, QStringLiteral("OnJsonApiEvent")});
    // The count must be exactly two, so call this before any other request goes to the program: a
    // third line in the record would make the wait run out. Waiting for the subscription itself,
    // not just the upgrade, keeps events caused right afterwards from racing it.
    return QTest::qWaitFor([&client] { return recordLines(client.recordPath()).size() == 2; }, 10000);
}

// The program's standard output, line by line as it comes.
class OutputLines
{
public:
    // The process is borrowed and must outlive this object. Reading takes the output out of the
    // process, so two readers on one process would each miss the lines the other took.
    explicit OutputLines(QProcess *program)
        : program(program)
    {
    }
    // The next `count` lines that answer a command ("ok …" or "error …").
    QStringList answers(int count)
    {
        // Declared outside the lambda so that a timeout still returns the answers that did come;
        // the caller's comparison then shows which are missing.
        QStringList found;
        // Each pass filters all lines kept since the start, so the count runs from the first
        // answer and not from the previous call, and more than `count` may be returned. Lines such
        // as "ready" or "joined the lobby: …" do not match the pattern and are left out.
        const bool done = QTest::qWaitFor([&] {
            read();
            found = lines.filter(QRegularExpression(QStringLiteral("^(ok|error) ")));
            return found.size() >= count;
        }, 10000);
        Q_UNUSED(done) // what came tells
        return found;
    }
    bool waitFor(const QString &line)
    {
        // Compares whole lines, and lines are never dropped, so one that arrived before the call
        // counts at once. For the same reason this cannot wait for a second copy of a line.
        return QTest::qWaitFor([&] {
            read();
            return lines.contains(line);
        }, 10000);
    }

private:
    // Moves what the process has written into `pending` and cuts full lines from it. After "ok
    // left\nok sig" one line is added and "ok sig" stays until its newline comes.
    void read()
    {
        pending += program->readAllStandardOutput();
        int end;
        // Decoding waits for a full line, so a multi-byte character split between two reads is
        // still put together correctly.
        while ((end = pending.indexOf('\n')) >= 0) {
            lines.append(QString::fromUtf8(pending.left(end)));
            // The extra 1 removes the newline as well; without it the next search would find the
            // same newline at 0 and the loop would never end.
            pending.remove(0, end + 1);
        }
    }

    QProcess *program;
    // The start of a line whose newline has not been read yet.
    QByteArray pending;
    QStringList lines;
};

} // namespace

// The standalone simulated client, run as a separate process: what process
// discovery and the lockfile reader see of it, a whole exchange with it,
// and a clean stop.
class TestSimulatedClientProgram : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests in the order declared here. A slot ending in _data
    // is not a test itself: it fills the table for the slot it is named after, which then runs
    // once per row.
    void runsAsTheClientAndStopsCleanly_data();
    void runsAsTheClientAndStopsCleanly();
    void faultOptionsShapeTheAnswer_data();
    void faultOptionsShapeTheAnswer();
    void queueOptionsShapeTheList_data();
    void queueOptionsShapeTheList();
    void botOptionsShapeTheOffer_data();
    void botOptionsShapeTheOffer();
    void badOptionsStopTheStart_data();
    void badOptionsStopTheStart();
    void commandsOnStandardInput();
    void noStreamRefusesTheUpgrade();
    void friendComesAndGoes();
    void signInAfterTheDelayIsAnEvent();
    void helpTellsOfTheStream();
};

void TestSimulatedClientProgram::runsAsTheClientAndStopsCleanly_data()
{
    // The signals are stored as int so that the column has a type QFETCH can hand back; the test
    // passes the number on to kill().
    QTest::addColumn<int>("stopSignal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

// Uses a bare QProcess, since the pid, the lockfile text, the exit status and the raw record are
// all checked directly here.
void TestSimulatedClientProgram::runsAsTheClientAndStopsCleanly()
{
    QFETCH(int, stopSignal);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    // The path contains a space and nothing here creates it, so the program has to make the
    // directories before it can put its lockfile there.
    const QString dir = temporary.filePath(QStringLiteral("Riot Games/League of Legends"));
    const QString recordPath = temporary.filePath(QStringLiteral("record.jsonl"));

    QProcess program;
    QByteArray output;
    // Connected before the start so that no output is missed. Output may come in pieces, so it is
    // gathered and searched as a whole.
    connect(&program, &QProcess::readyReadStandardOutput, this, [&] { output += program.readAllStandardOutput(); });
    program.start(QStringLiteral(SIMULATED_CLIENT_PROGRAM), {QStringLiteral("--dir"), dir, QStringLiteral("--record"), recordPath});
    // Also ends when the process is gone, so a failed start is reported at once with its error
    // output rather than after the full 20 seconds.
    QVERIFY(QTest::qWaitFor([&] { return output.contains("ready\n") || program.state() == QProcess::NotRunning; }, 20000));
    QVERIFY2(output.contains("ready\n"), program.readAllStandardError().constData());

    // Found among the processes as <dir>/LeagueClient.exe, the same pid as
    // the one started and the one in the lockfile.
    const QString pid = QString::number(program.processId());
    // The kernel's link names the file really being executed, so a symbolic link or a script at
    // that path would not pass. The pid is that of the process started above, which rules out
    // handing the work to a child process.
    QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget(), dir + QStringLiteral("/LeagueClient.exe"));
    const QString lockPath = dir + QStringLiteral("/lockfile");
    QFile lockFile(lockPath);
    QVERIFY(lockFile.open(QIODevice::ReadOnly));
    // Group 1 is the port and group 2 the password, 22 characters of the URL-safe base64 alphabet.
    // The pid is filled into the pattern, so a lockfile with any other pid does not match.
    const QRegularExpressionMatch fields =
        QRegularExpression(QStringLiteral("^LeagueClient:%1:(\\d+):([A-Za-z0-9_-]{22}):https$").arg(pid)).match(QString::fromUtf8(lockFile.readAll()));
    QVERIFY(fields.hasMatch());
    QVERIFY(output.contains("lockfile: " + lockPath.toUtf8() + '\n'));
    // The password must not be printed. This relies on the match being checked first: an empty
    // capture would count as contained in any output.
    QVERIFY(!output.contains(fields.captured(2).toUtf8()));

    LockFileReader reader(nullptr);
    QVERIFY(reader.readLockFile(dir));
    LobbyManager manager;
    QStringList names;
    int results = 0;
    // Every summonerInfo signal is kept, so the comparison below fails on a second one as well as
    // on a wrong name.
    connect(&manager, &LobbyManager::summonerInfo, this, [&names](const SummonerInfo &info) { names.append(info.displayName); });
    // Both requests are sent without waiting in between; two results mean that both have been
    // answered, in whichever order.
    connect(&manager, &HttpManager::result, this, [&results] { ++results; });
    manager.setCredentials(reader.port(), reader.password());
    manager.requestSummonerInfo();
    manager.createPracticeToolLobby(QStringLiteral("测试房间"), 5);
    QVERIFY(QTest::qWaitFor([&] { return results == 2; }, 10000));
    QCOMPARE(names, QStringList{QStringLiteral("云顶小白#48213")});

    QCOMPARE(::kill(pid_t(program.processId()), stopSignal), 0);
    QVERIFY(program.waitForFinished(10000));
    // A process that dies from the signal's default action is reported as CrashExit, so NormalExit
    // with code 0 shows that the program caught the signal and finished by itself. Only then is
    // the lockfile expected to be gone.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(!QFile::exists(lockPath));

    // The record holds the bodies byte for byte.
    QFile record(recordPath);
    QVERIFY(record.open(QIODevice::ReadOnly));
    QByteArray lobbyBody;
    int challenges = 0;
    // The piece after the last newline is empty; it parses to an empty object with status 0 and no
    // method, and so matches neither branch.
    for (const QByteArray &line : record.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        // Tested before the method, so a POST answered with 401 counts as a challenge and its body
        // is not the one compared below.
        if (entry.value(QStringLiteral("status")).toInt() == 401)
            ++challenges;
        else if (entry.value(QStringLiteral("method")).toString() == QLatin1String("POST"))
            lobbyBody = QByteArray::fromBase64(entry.value(QStringLiteral("body")).toString().toLatin1());
    }
    QVERIFY(challenges >= 1);
    // Compared as bytes and not as parsed JSON, so the order of the keys, the null password and
    // the UTF-8 of the lobby name all have to match.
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
    // The length is that of the decoded QString, counted in UTF-16 units, so the Chinese
    // characters count for less than their bytes.
    QTest::newRow("--size") << QStringList{"--size", "1M"} << named << QStringLiteral("\"padding\":\"xxxxxxxx")
                            << 1000000;
    QTest::newRow("--drip") << QStringList{"--drip", "1"} << named << gameName + QStringLiteral("云顶小白\"") << 0;
    QTest::newRow("--status") << QStringList{"--status", "500"} << QString() << QStringLiteral("\"httpStatus\":500") << 0;
    QTest::newRow("--reject-credentials") << QStringList{"--reject-credentials"} << QString()
                                          << QStringLiteral("\"httpStatus\":401") << 0;
    // In the two handshake rows no HTTP answer can arrive; the empty marker makes the test demand
    // an empty result.
    QTest::newRow("--handshake tls13") << QStringList{"--handshake", "tls13"} << QString() << QString() << 0;
    QTest::newRow("--handshake garbage") << QStringList{"--handshake", "garbage"} << QString() << QString() << 0;
    // The invalid byte shows up in the text as U+FFFD, the replacement character, while no name is
    // read from that answer.
    QTest::newRow("--summoner bad-utf8") << QStringList{"--summoner", "bad-utf8"} << QString()
                                         << gameName + QChar(0xFFFD) + QStringLiteral("云顶小白\"") << 0;
    // The name read must keep its leading NUL. The marker stops before the value, because the raw
    // answer need not spell that character the same way.
    QTest::newRow("--summoner nul") << QStringList{"--summoner", "nul"} << QChar(0) + named << gameName << 0;
    QTest::newRow("--summoner deep") << QStringList{"--summoner", "deep"} << QString() << QStringLiteral("[[[[[[[[")
                                     << 200000;
}

// One summoner request per row. The failure has to reach the manager's signals, and the program
// must still stop cleanly after it.
void TestSimulatedClientProgram::faultOptionsShapeTheAnswer()
{
    QFETCH(QStringList, options);
    QFETCH(QString, name);
    QFETCH(QString, marker);
    QFETCH(int, minLength);
    ClientProgram client;
    QVERIFY2(client.start(options), client.process.readAllStandardError().constData());

    // A megabyte of reply in the debug log would bury the test's own output.
    LogCatcher log;
    LockFileReader reader(nullptr);
    QVERIFY(reader.readLockFile(client.clientDir()));
    // Set before the first request, so that the password is looked for in the log of the whole
    // exchange.
    log.watchFor(reader.password());
    LobbyManager manager;
    QStringList names;
    QStringList results;
    connect(&manager, &LobbyManager::summonerInfo, this, [&names](const SummonerInfo &info) { names.append(info.displayName); });
    connect(&manager, &HttpManager::result, this, [&results](const QString &text) { results.append(text); });
    manager.setCredentials(reader.port(), reader.password());
    manager.requestSummonerInfo();
    QVERIFY(QTest::qWaitFor([&] { return !results.isEmpty(); }, 20000));
    QVERIFY(client.stop());

    // Exactly one summonerInfo is expected even when the request fails; its display name is then
    // empty, as in the rows with an empty QString().
    QCOMPARE(names, QStringList{name});
    const QString &answer = results.first();
    // An empty marker needs its own branch, since every string contains the empty string and the
    // check below would pass on any answer.
    if (marker.isEmpty())
        QCOMPARE(answer, QString());
    else
        QVERIFY2(answer.contains(marker), qPrintable(answer.left(300)));
    // Rows that set no minimum hold 0, which every answer meets.
    QVERIFY(answer.size() >= minLength);
    QVERIFY(!log.leaked());
}

void TestSimulatedClientProgram::queueOptionsShapeTheList_data()
{
    QTest::addColumn<QStringList>("options"); // "<file>" stands for a list of one queue, 4242
    QTest::addColumn<int>("read");            // queues read; -1: the list failed
    QTest::addColumn<int>("status");          // of the failure
    QTest::addColumn<int>("delayMs");         // at least
    QTest::addColumn<int>("lobbyStatus");     // of a lobby for 4242

    // The 37 queues of the default list.
    QTest::newRow("today's list") << QStringList() << 37 << 0 << 0 << 400;
    // Queue 4242 exists only in the test's own file, so only this row gets its lobby; the others
    // are refused with 400.
    QTest::newRow("--queues") << QStringList{"--queues", "<file>"} << 1 << 0 << 0 << 200;
    QTest::newRow("--queues-reply missing") << QStringList{"--queues-reply", "missing"} << -1 << 404 << 0 << 400;
    // The HTTP status is a success but the body is no queue list, so the failure is reported with
    // status 200.
    QTest::newRow("--queues-reply garbage") << QStringList{"--queues-reply", "garbage"} << -1 << 200 << 0 << 400;
    QTest::newRow("--queues-delay") << QStringList{"--queues-delay", "1500"} << 37 << 0 << 1500 << 400;
}

void TestSimulatedClientProgram::queueOptionsShapeTheList()
{
    QFETCH(QStringList, options);
    QFETCH(int, read);
    QFETCH(int, status);
    QFETCH(int, delayMs);
    QFETCH(int, lobbyStatus);
    ClientProgram client;
    QVERIFY(client.dir.isValid());
    // Written in each row, whether used or not, and before the start, because the path is passed
    // on the command line.
    QFile list(client.dir.filePath(QStringLiteral("queues.json")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(R"([{"id":4242,"name":"自定","description":"","queueAvailability":"Available","mapId":11,)"
               R"("gameMode":"CLASSIC","allowablePremadeSizes":[1,2]}])");
    // Closing flushes the text to disk; otherwise the program could find an empty file.
    list.close();
    options.replaceInStrings(QStringLiteral("<file>"), list.fileName());

    QVERIFY2(client.start(options), client.process.readAllStandardError().constData());

    LogCatcher log;
    LockFileReader reader(nullptr);
    QVERIFY(reader.readLockFile(client.clientDir()));
    log.watchFor(reader.password());
    LobbyManager manager;
    // -2 means no answer yet, -1 a failed list, and 0 or more the number of queues read. The wait
    // below ends as soon as the value leaves -2, so an empty list ends it too.
    int queuesRead = -2;
    int failedStatus = -1;
    QStringList results;
    connect(&manager, &LobbyManager::queuesRead, this, [&](RequestTag, const QList<ClientQueue> &queues) { queuesRead = queues.size(); });
    connect(&manager, &LobbyManager::queuesFailed, this, [&](const ClientReply &failure) {
        queuesRead = -1;
        failedStatus = failure.httpStatus;
    });
    connect(&manager, &HttpManager::result, this, [&results](const QString &text) { results.append(text); });
    manager.setCredentials(reader.port(), reader.password());
    // Started before the request and read before the lobby is asked for, so the time covers the
    // queue list alone. For a delay of 1500 the check is a lower bound; a slow machine cannot fail
    // it.
    QElapsedTimer clock;
    clock.start();
    manager.requestQueues({});
    QVERIFY(QTest::qWaitFor([&] { return queuesRead != -2; }, 20000));
    const qint64 elapsed = clock.elapsed();
    manager.createLobbyFromQueueId(4242);
    // The first result is taken as the lobby's answer. That holds while the queue request reports
    // through queuesRead and queuesFailed and not through result.
    QVERIFY(QTest::qWaitFor([&] { return !results.isEmpty(); }, 20000));
    QVERIFY(client.stop());

    QCOMPARE(queuesRead, read);
    if (read < 0)
        QCOMPARE(failedStatus, status);
    QVERIFY2(elapsed >= delayMs, qPrintable(QString::number(elapsed)));
    // Error bodies carry their status in "httpStatus": {"httpStatus":400} gives 400. A created
    // lobby has no such field, and the default of 200 stands in for it.
    QCOMPARE(QJsonDocument::fromJson(results.first().toUtf8()).object().value(QStringLiteral("httpStatus")).toInt(200),
             lobbyStatus);
    QVERIFY(!log.leaked());
}

void TestSimulatedClientProgram::botOptionsShapeTheOffer_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("enabled");  // the answer to bots-enabled
    QTest::addColumn<QString>("difficulty");  // offered by the first bot listed; none: no bot listed
    QTest::addColumn<QList<int>>("statuses"); // of three bots added

    QTest::newRow("default") << QStringList() << QByteArray("true") << QStringLiteral("RSINTRO") << QList<int>{204, 204, 204};
    QTest::newRow("--bots tencent") << QStringList{"--bots", "tencent"} << QByteArray("true") << QStringLiteral("EASY")
                                    << QList<int>{204, 204, 204};
    // With bots off the offer is empty and each add is refused, though both questions about bots
    // are still answered with 200.
    QTest::newRow("--bots disabled") << QStringList{"--bots", "disabled"} << QByteArray("false") << QString()
                                     << QList<int>{403, 403, 403};
    // The limit counts bots already added: the first two get 204 and the third 500.
    QTest::newRow("--bots-limit 2") << QStringList{"--bots-limit", "2"} << QByteArray("true") << QStringLiteral("RSINTRO")
                                    << QList<int>{204, 204, 500};
}

// Three bots of the first difficulty listed go to team 200 of a practice
// lobby, through the program's API, and into its record.
void TestSimulatedClientProgram::botOptionsShapeTheOffer()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, enabled);
    QFETCH(QString, difficulty);
    QFETCH(QList<int>, statuses);
    ClientProgram client;
    QVERIFY2(client.start(options), client.process.readAllStandardError().constData());

    LogCatcher log;
    LockFileReader reader(nullptr);
    QVERIFY(reader.readLockFile(client.clientDir()));
    log.watchFor(reader.password());
    LobbyManager manager;
    int results = 0;
    connect(&manager, &HttpManager::result, this, [&results] { ++results; });
    manager.setCredentials(reader.port(), reader.password());
    manager.createPracticeToolLobby(QStringLiteral("测试房间"), 5);
    // The bots go into this lobby, so it has to exist before the requests that follow.
    QVERIFY(QTest::qWaitFor([&] { return results == 1; }, 20000));

    // sendApiGet hands over the reply and the scoped pointer deletes it, also when a failed check
    // leaves the function early.
    QScopedPointer<QNetworkReply> enabledReply(manager.sendApiGet(QStringLiteral("/lol-lobby/v2/lobby/custom/bots-enabled")));
    QCOMPARE(waitForStatus(enabledReply.data()), 200);
    QCOMPARE(enabledReply->readAll(), enabled);
    QScopedPointer<QNetworkReply> listReply(manager.sendApiGet(QStringLiteral("/lol-lobby/v2/lobby/custom/available-bots")));
    QCOMPARE(waitForStatus(listReply.data()), 200);
    const QJsonArray list = QJsonDocument::fromJson(listReply->readAll()).array();
    // An empty difficulty in the row stands for an empty list; both must be empty or neither.
    QCOMPARE(list.isEmpty(), difficulty.isEmpty());
    if (!list.isEmpty())
        QCOMPARE(list.first().toObject().value(QStringLiteral("botDifficulties")).toArray().first().toString(), difficulty);

    QList<QByteArray> bodies;
    QList<int> answered;
    for (const int championId : {1, 3, 11}) {
        // Built as text so that the exact bytes are known for the comparison with the record. When
        // no bot is listed, EASY fills the field so that the refused request is still well formed.
        bodies.append(QStringLiteral(R"({"botDifficulty":"%1","botUuid":"","championId":%2,"position":"","teamId":"200"})")
                          .arg(difficulty.isEmpty() ? QStringLiteral("EASY") : difficulty)
                          .arg(championId)
                          .toUtf8());
        QScopedPointer<QNetworkReply> reply(manager.sendApiPost(QStringLiteral("/lol-lobby/v1/lobby/custom/bots"),
                                                                QString::fromUtf8(bodies.last())));
        // Each add is answered before the next is sent, so with a limit of 2 it is surely the
        // third that fails, and the record has the same order.
        answered.append(waitForStatus(reply.data()));
    }
    QVERIFY(client.stop());
    QCOMPARE(answered, statuses);

    // The record keeps each add, its body byte for byte and its status.
    QList<int> recorded;
    QList<QByteArray> recordedBodies;
    // The record also holds the lobby and the two GET requests; only adds are kept. The lists are
    // compared whole, so a missing, repeated or reordered add fails.
    for (const QJsonObject &entry : client.requests()) {
        if (entry.value(QStringLiteral("target")).toString() != QLatin1String("/lol-lobby/v1/lobby/custom/bots"))
            continue;
        recorded.append(entry.value(QStringLiteral("status")).toInt());
        recordedBodies.append(QByteArray::fromBase64(entry.value(QStringLiteral("body")).toString().toLatin1()));
    }
    QCOMPARE(recorded, statuses);
    QCOMPARE(recordedBodies, bodies);
    QVERIFY(!log.leaked());
}

void TestSimulatedClientProgram::badOptionsStopTheStart_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("complaint");
    QTest::newRow("unknown reply") << QStringList{"--queues-reply", "empty"} << QByteArray("unknown queue-list reply: empty");
    QTest::newRow("no such file") << QStringList{"--queues", "/nonexistent/queues.json"}
                                  << QByteArray("cannot read /nonexistent/queues.json");
    QTest::newRow("unknown bot offer") << QStringList{"--bots", "nightmare"} << QByteArray("unknown bot offer: nightmare");
    QTest::newRow("negative bot limit") << QStringList{"--bots-limit", "-1"} << QByteArray("not a number of bots: -1");
    QTest::newRow("friend leaves, never came") << QStringList{"--friend-leaves", "2"}
                                               << QByteArray("--friend-leaves goes with --friend-joins");
    QTest::newRow("friend joins when?") << QStringList{"--friend-joins", "soon"}
                                        << QByteArray("a delay is a whole number of seconds");
}

// The program has to give up by itself: exit code 2, a complaint on standard error and no lockfile
// that would announce a client.
void TestSimulatedClientProgram::badOptionsStopTheStart()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, complaint);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess program;
    program.start(QStringLiteral(SIMULATED_CLIENT_PROGRAM), QStringList{QStringLiteral("--dir"), dir.path()} + options);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 2);
    // Only a part is looked for, so the program may print more around the complaint.
    QVERIFY(program.readAllStandardError().contains(complaint));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("lockfile"))));
}

// A session typed into the program: each line is answered in order, a line
// may come in pieces, and each change goes out on the stream. The record
// keeps the upgrade and the subscription apart from the requests.
void TestSimulatedClientProgram::commandsOnStandardInput()
{
    ClientProgram client;
    QVERIFY2(client.start(), client.process.readAllStandardError().constData());
    OutputLines output(&client.process);
    StreamClient stream;
    // Must come before the lobby is created: openStream counts the lines in the record, and the
    // lobby's Create event is expected on the stream.
    QVERIFY(openStream(client, &stream));
    LobbyManager manager;
    int results = 0;
    connect(&manager, &HttpManager::result, this, [&results] { ++results; });
    manager.setCredentials(client.port(), client.password());
    manager.createPracticeToolLobby(QStringLiteral("测试房间"), 5);
    QVERIFY(QTest::qWaitFor([&] { return results == 1; }, 10000));

    // The second command is cut inside its word. The pause runs the event loop, so the first piece
    // is written out before the rest follows, and the program has to join "Champ" and "Select".
    client.process.write("join Hide on bush#KR1 200\nphase Champ");
    QTest::qWait(100);
    // Carries two edge cases: an empty line, which gets no answer, and a line of 5000 characters,
    // which gets an error. The commands after them must still be understood, so the end of the
    // long line has to be found.
    client.process.write("Select\n\n" + QByteArray(5000, 'x') + "\nleave Hide on bush#KR1\nsign-out\nsign-in\n");
    client.process.write("switch 新账号#7777 4015052131\nleave-lobby\nclose-streams\n");
    const QStringList answers = output.answers(9);
    QVERIFY(stream.waitMessages(9));
    // The close is the last thing sent on the stream, so once it is seen the events before it have
    // arrived.
    QVERIFY(stream.waitClosed());
    QVERIFY(client.stop());

    QCOMPARE(answers.size(), 9);
    // Only the beginning is compared, since the puuid that follows is not known here.
    QVERIFY2(answers.at(0).startsWith(QStringLiteral("ok joined Hide on bush#KR1 puuid ")), qPrintable(answers.at(0)));
    // leave-lobby is refused because sign-out has already ended the lobby, and signing in again
    // does not bring it back.
    QCOMPARE(answers.mid(1), (QStringList{QStringLiteral("ok phase ChampSelect"),
                                          QStringLiteral("error line longer than 4096 bytes"),
                                          QStringLiteral("ok left Hide on bush#KR1"), QStringLiteral("ok signed out"),
                                          QStringLiteral("ok signed in 云顶小白#48213"),
                                          QStringLiteral("ok switched to 新账号#7777 summoner id 4015052131"),
                                          QStringLiteral("error leave-lobby: no lobby"),
                                          QStringLiteral("ok closed 1 streams")}));
    const QString summoner = QStringLiteral("/lol-summoner/v1/current-summoner");
    const QString phase = QStringLiteral("/lol-gameflow/v1/gameflow-phase Update ");
    // Creating the lobby gives the first two events, join the third, phase the fourth and leave
    // the fifth. sign-out gives three: lobby Delete, phase None, summoner Delete. sign-in gives
    // Create and switch gives Update. The two refused commands give none.
    QCOMPARE(stream.eventsSeen(), (QStringList{"/lol-lobby/v2/lobby Create", phase + "Lobby", "/lol-lobby/v2/lobby Update",
                                               phase + "ChampSelect", "/lol-lobby/v2/lobby Update",
                                               "/lol-lobby/v2/lobby Delete", phase + "None", summoner + " Delete",
                                               summoner + " Create", summoner + " Update"}));
    // Indexes start at 0, so 9 is the last event, the Update caused by switch, and it must carry
    // the new name.
    QCOMPARE(stream.dataOf(9).toObject().value(QStringLiteral("gameName")).toString(), QStringLiteral("新账号"));
    QCOMPARE(stream.socket.closeCode(), QWebSocketProtocol::CloseCodeGoingAway);

    // The upgrade is a request with "upgrade": true; the subscription a
    // line of its own, which no reader of requests takes for one.
    const QList<QJsonObject> all = recordLines(client.recordPath());
    const QList<QJsonObject> requests = client.requests();
    QVERIFY(all.size() >= 4);
    const QJsonObject upgrade = all.at(0);
    QCOMPARE(upgrade.value(QStringLiteral("upgrade")), QJsonValue(true));
    QCOMPARE(upgrade.value(QStringLiteral("status")).toInt(), 101);
    QCOMPARE(upgrade.value(QStringLiteral("target")).toString(), QStringLiteral("/"));
    // The stream was opened with the password, yet the recorded headers must not contain the
    // authorization header.
    QVERIFY(!upgrade.value(QStringLiteral("headers")).toObject().contains(QStringLiteral("authorization")));
    const QJsonObject subscription = all.at(1);
    QCOMPARE(subscription.value(QStringLiteral("wamp")).toString(), QStringLiteral("subscribe"));
    QCOMPARE(subscription.value(QStringLiteral("topic")).toString(), QStringLiteral("OnJsonApiEvent"));
    QCOMPARE(subscription.value(QStringLiteral("stream")).toInt(), 1);
    // The record keeps the message as base64 of the bytes received, so this compares the text on
    // the wire and not its parsed form.
    QCOMPARE(QByteArray::fromBase64(subscription.value(QStringLiteral("message")).toString().toLatin1()),
             QByteArray("[5,\"OnJsonApiEvent\"]"));
    QVERIFY(!subscription.contains(QStringLiteral("authorised")));
    QVERIFY(requests.contains(upgrade));
    QVERIFY(!requests.contains(subscription));
    // Other requests must lack the key altogether; "upgrade": false would fail here.
    for (const QJsonObject &request : requests) {
        if (request != upgrade)
            QVERIFY(!request.contains(QStringLiteral("upgrade")));
    }
}

void TestSimulatedClientProgram::noStreamRefusesTheUpgrade()
{
    ClientProgram client;
    QVERIFY2(client.start({QStringLiteral("--no-stream")}), client.process.readAllStandardError().constData());
    StreamClient stream;
    // Kept and checked only after the stop. With the upgrade refused there is no subscription
    // either, so openStream cannot reach its two lines.
    const bool opened = openStream(client, &stream);
    client.process.write("close-streams\n");
    const QStringList answers = OutputLines(&client.process).answers(1);
    QVERIFY(client.stop());

    QVERIFY(!opened);
    QCOMPARE(answers, QStringList{QStringLiteral("ok closed 0 streams")});
    const QList<QJsonObject> requests = client.requests();
    // No LobbyManager is used in this test, so the refused upgrade is the only request there can
    // be.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().value(QStringLiteral("upgrade")), QJsonValue(true));
    QCOMPARE(requests.first().value(QStringLiteral("status")).toInt(), 404);
}

void TestSimulatedClientProgram::friendComesAndGoes()
{
    ClientProgram client;
    QVERIFY2(client.start({QStringLiteral("--friend-joins"), QStringLiteral("1"), QStringLiteral("--friend-leaves"),
                           QStringLiteral("1")}),
             client.process.readAllStandardError().constData());
    OutputLines output(&client.process);
    StreamClient stream;
    QVERIFY(openStream(client, &stream));
    LobbyManager manager;
    manager.setCredentials(client.port(), client.password());
    // Sent after the subscription, so the stream shows the lobby from its Create event on; the
    // friend's join and leave follow as updates.
    manager.createLobbyFromQueueId(420);
    QVERIFY(output.waitFor(QStringLiteral("joined the lobby: 好友小明#0451")));
    QVERIFY(output.waitFor(QStringLiteral("left the lobby: 好友小明#0451")));
    QVERIFY(stream.waitMessages(4));
    QVERIFY(client.stop());

    QCOMPARE(stream.eventsSeen(), (QStringList{"/lol-lobby/v2/lobby Create", "/lol-gameflow/v1/gameflow-phase Update Lobby",
                                               "/lol-lobby/v2/lobby Update", "/lol-lobby/v2/lobby Update"}));
    // Event 2 is the join, with the player and the friend as members; event 3 is the leave, with
    // the player alone again.
    QCOMPARE(stream.dataOf(2).toObject().value(QStringLiteral("members")).toArray().size(), 2);
    QCOMPARE(stream.dataOf(3).toObject().value(QStringLiteral("members")).toArray().size(), 1);
}

void TestSimulatedClientProgram::signInAfterTheDelayIsAnEvent()
{
    ClientProgram client;
    QVERIFY2(client.start({QStringLiteral("--sign-in-delay"), QStringLiteral("2")}),
             client.process.readAllStandardError().constData());
    OutputLines output(&client.process);
    StreamClient stream;
    QVERIFY(openStream(client, &stream));
    // Opening the stream must bring no event by itself. This has to be reached within the two
    // seconds of the delay, before the sign-in sends one.
    QVERIFY(stream.messages.isEmpty());
    QVERIFY(output.waitFor(QStringLiteral("signed in")));
    QVERIFY(stream.waitMessages(1));
    QVERIFY(client.stop());

    QCOMPARE(stream.eventsSeen(), QStringList{QStringLiteral("/lol-summoner/v1/current-summoner Create")});
    QCOMPARE(stream.dataOf(0).toObject().value(QStringLiteral("gameName")).toString(), QStringLiteral("云顶小白"));
}

void TestSimulatedClientProgram::helpTellsOfTheStream()
{
    QProcess program;
    program.start(QStringLiteral(SIMULATED_CLIENT_PROGRAM), {QStringLiteral("--help")});
    QVERIFY(program.waitForFinished(10000));
    const QString help = QString::fromUtf8(program.readAllStandardOutput());
    // The text is also the failure message, so a failed check names the option or command missing
    // from the help.
    for (const char *text : {"wss://127.0.0.1:PORT/", "--no-stream", "--friend-joins", "--friend-leaves", "join NAME#TAG",
                                "leave NAME#TAG", "leave-lobby", "phase TEXT", "sign-out", "sign-in", "switch NAME#TAG",
                                "close-streams"})
        QVERIFY2(help.contains(QString::fromUtf8(text)), text);
}

// The class has Q_OBJECT in a .cpp file, so the moc output has to be included after it; without
// that the meta-object is undefined at link time.
QTEST_MAIN(TestSimulatedClientProgram)
#include "tst_simulatedclientprogram.moc"
