#include "clientprogram.h"
#include "discovery/clientdiscovery.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What one run of the driven program printed, one JSON object per line.
struct Run
{
    int exitCode = 0;
    QList<QJsonObject> lines;
    QByteArray log; // its debug output

    QList<QJsonObject> with(const QString &key) const
    {
        QList<QJsonObject> found;
        for (const QJsonObject &line : lines) {
            if (line.contains(key))
                found.append(line);
        }
        return found;
    }
    QJsonObject step(const QString &name) const
    {
        for (const QJsonObject &line : with(QStringLiteral("step"))) {
            if (line.value(QStringLiteral("step")).toString() == name)
                return line;
        }
        return {};
    }
};

Run runProgram(const QString &scenario, const QProcessEnvironment &extra = {})
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VANTOREL_DRIVER"), scenario);
    for (const QString &key : extra.keys())
        env.insert(key, extra.value(key));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(DRIVEN_PROGRAM), QStringList());

    Run run;
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        run.exitCode = -1000;
        return run;
    }
    run.exitCode = program.exitCode();
    run.log = program.readAllStandardError();
    for (const QByteArray &line : program.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty())
            run.lines.append(QJsonDocument::fromJson(line).object());
    }
    return run;
}

QByteArray bodyOf(const QJsonObject &request)
{
    return QByteArray::fromBase64(request.value(QStringLiteral("body")).toString().toLatin1());
}

QString text(const QJsonObject &line, const char *key)
{
    return line.value(QLatin1String(key)).toString();
}

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void startsWithTheAboutBox();
    void stopsWithoutTls();
    void wholeSession();
};

void TestProgram::startsWithTheAboutBox()
{
    const Run run = runProgram(QStringLiteral("observe"));
    QCOMPARE(run.exitCode, 0);

    const QList<QJsonObject> boxes = run.with(QStringLiteral("box"));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(text(boxes.first(), "title"), QStringLiteral("声明"));
    QVERIFY(!boxes.first().value(QStringLiteral("parented")).toBool());
    QVERIFY(!boxes.first().value(QStringLiteral("windowShown")).toBool());

    const QJsonObject start = run.step(QStringLiteral("start"));
    QCOMPARE(text(start, "title"), QStringLiteral("Vantorel"));
    QCOMPARE(text(start, "applicationName"), QStringLiteral("Vantorel"));
    QCOMPARE(text(start, "displayName"), QStringLiteral("Vantorel"));
    QCOMPARE(text(start, "desktopFileName"), QStringLiteral("Vantorel"));
    QCOMPARE(text(start, "version"), QStringLiteral("1.3.0.0"));
    QCOMPARE(start.value(QStringLiteral("statusBarVisible")).toBool(), false);
    QCOMPARE(text(start, "name"), QStringLiteral("未知"));
    QCOMPARE(text(start, "level"), QStringLiteral("0"));
    QCOMPARE(text(start, "xp"), QStringLiteral("0 / 0"));
    QStringList listed;
    for (const QJsonValue &path : start.value(QStringLiteral("paths")).toArray())
        listed.append(path.toString());
    QCOMPARE(listed, findClientPaths(QStringLiteral("LeagueClient.exe")));
}

void TestProgram::stopsWithoutTls()
{
    // The TLS libraries are found, but they are empty stand-ins.
    QProcessEnvironment env;
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(NO_TLS_DIR));
    const Run run = runProgram(QStringLiteral("observe"), env);

    QCOMPARE(run.exitCode, 255); // main's -1, as the system reports it
    QVERIFY(run.with(QStringLiteral("step")).isEmpty());
    const QList<QJsonObject> boxes = run.with(QStringLiteral("box"));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(text(boxes.first(), "box"), QStringLiteral("critical"));
    QCOMPARE(text(boxes.first(), "title"), QStringLiteral("错误！"));
    QCOMPARE(text(boxes.first(), "text"), QStringLiteral("不支持SSL，请检查支持库或安装OpenSSL！"));
    QVERIFY(!boxes.first().value(QStringLiteral("parented")).toBool());
    // No process discovery ran: it is part of building the window.
}

void TestProgram::wholeSession()
{
    ClientProgram client;
    QVERIFY(client.start());
    const QByteArray json = QByteArrayLiteral(
        "{\"customGameLobby\":{\"configuration\":{\"gameMode\":\"ARAM\",\"mapId\":12,\"mutators\":{\"id\":1},"
        "\"spectatorPolicy\":\"AllAllowed\",\"teamSize\":5},\"lobbyName\":\"大乱斗 é\",\"lobbyPassword\":null},"
        "\"isCustom\":true}");
    QProcessEnvironment env;
    env.insert(QStringLiteral("VANTOREL_DRIVER_JSON"), QString::fromUtf8(json));
    // Other clients may run on this machine: the session picks its own.
    env.insert(QStringLiteral("VANTOREL_DRIVER_CLIENT"), client.exePath());
    const QString screenshot = client.dir.filePath(QStringLiteral("window.png"));
    env.insert(QStringLiteral("VANTOREL_DRIVER_SCREENSHOT"), screenshot);
    const Run run = runProgram(QStringLiteral("session"), env);
    QCOMPARE(run.exitCode, 0);

    // Only the about box: every step went through.
    QCOMPARE(run.with(QStringLiteral("box")).size(), 1);
    const QJsonObject start = run.step(QStringLiteral("start"));
    QVERIFY(start.value(QStringLiteral("paths")).toArray().contains(client.exePath()));
    QVERIFY(run.with(QStringLiteral("client")).first().value(QStringLiteral("listed")).toBool());

    const QJsonObject summoner = run.step(QStringLiteral("btn_getSummonerInfo"));
    QCOMPARE(text(summoner, "name"), QStringLiteral("云顶小白#48213"));
    QVERIFY(text(summoner, "level") != QLatin1String("0"));
    QVERIFY(text(summoner, "result").contains(QStringLiteral("\"gameName\"")));

    // The picture the README shows is taken here.
    QVERIFY(run.with(QStringLiteral("screenshot")).first().value(QStringLiteral("saved")).toBool());
    QVERIFY(QImage(screenshot).width() >= 850);

    const QJsonObject byId = run.step(QStringLiteral("btn_createFromQueueId"));
    QCOMPARE(byId.value(QStringLiteral("queueId")).toInt(), 421);
    QCOMPARE(text(byId, "currentId"), QStringLiteral("420"));

    // What the client received, byte for byte.
    const QList<QJsonObject> requests = client.requests();
    QCOMPARE(requests.size(), 4);
    QCOMPARE(text(requests.at(0), "method"), QStringLiteral("GET"));
    QCOMPARE(text(requests.at(0), "target"), QStringLiteral("/lol-summoner/v1/current-summoner"));
    for (int i = 1; i < 4; ++i) {
        QCOMPARE(text(requests.at(i), "method"), QStringLiteral("POST"));
        QCOMPARE(text(requests.at(i), "target"), QStringLiteral("/lol-lobby/v2/lobby"));
        QCOMPARE(requests.at(i).value(QStringLiteral("headers")).toObject().value(QStringLiteral("content-type")).toString(),
                 QStringLiteral("application/json"));
        QCOMPARE(requests.at(i).value(QStringLiteral("status")).toInt(), 200);
    }
    QCOMPARE(bodyOf(requests.at(1)), json);
    QCOMPARE(bodyOf(requests.at(2)), QByteArray("{\"queueId\":420}"));
    const QRegularExpression practiceTool(QStringLiteral(
        "^\\{\"customGameLobby\":\\{\"configuration\":\\{\"gameMode\":\"PRACTICETOOL\",\"gameMutator\":\"\","
        "\"gameServerRegion\":\"\",\"mapId\":11,\"mutators\":\\{\"id\":1\\},\"spectatorPolicy\":\"AllAllowed\","
        "\"teamSize\":5\\},\"lobbyName\":\"Brenth Vantorel 5V5 PRACTICETOOL-\\d{1,5}\",\"lobbyPassword\":null\\},"
        "\"isCustom\":true\\}$"));
    QVERIFY2(practiceTool.match(QString::fromUtf8(bodyOf(requests.at(3)))).hasMatch(), bodyOf(requests.at(3)).constData());

    // The program's log has the replies, never the password.
    const QString password = client.password();
    QVERIFY(password.size() >= 16);
    QVERIFY(run.log.contains("云顶小白"));
    QVERIFY(!run.log.contains(password.toUtf8()));
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
