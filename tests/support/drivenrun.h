#ifndef DRIVENRUN_H
#define DRIVENRUN_H

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// What one run of the driven program (the program with tests/driver inside)
// reported, one JSON object per line, and what a whole session must leave
// behind: shared by the Linux program's test and the Windows program's,
// which runs under wine.
struct DrivenRun
{
    int exitCode = 0;
    QList<QJsonObject> lines;
    QByteArray log; // its debug output, where it reaches us

    static QList<QJsonObject> parse(const QByteArray &output)
    {
        QList<QJsonObject> lines;
        for (const QByteArray &line : output.split('\n')) {
            if (!line.trimmed().isEmpty())
                lines.append(QJsonDocument::fromJson(line).object());
        }
        return lines;
    }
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

// Runs a driven copy of the program through `scenario` with this process's
// environment and `extra` on top, and collects what it reported; exit code
// -1000 when it did not end within a minute. The program speaks the
// system's language: Simplified Chinese, the source texts, unless `extra`
// sets another LANGUAGE (which Qt reads before LANG and LC_ALL).
inline DrivenRun runDriven(const QString &program, const QString &scenario, const QProcessEnvironment &extra)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VANTOREL_DRIVER"), scenario);
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("zh_CN"));
    for (const QString &key : extra.keys())
        env.insert(key, extra.value(key));
    process.setProcessEnvironment(env);
    process.start(program, QStringList());

    DrivenRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.exitCode = -1000;
        return run;
    }
    run.exitCode = process.exitCode();
    run.log = process.readAllStandardError();
    run.lines = DrivenRun::parse(process.readAllStandardOutput());
    return run;
}

inline QString textOf(const QJsonObject &line, const char *key)
{
    return line.value(QLatin1String(key)).toString();
}

inline QByteArray bodyOf(const QJsonObject &request)
{
    return QByteArray::fromBase64(request.value(QStringLiteral("body")).toString().toLatin1());
}

// The JSON lobby of a session, with a Chinese lobby name and a Latin-1 letter.
inline QByteArray sessionJson()
{
    return QByteArrayLiteral(
        "{\"customGameLobby\":{\"configuration\":{\"gameMode\":\"ARAM\",\"mapId\":12,\"mutators\":{\"id\":1},"
        "\"spectatorPolicy\":\"AllAllowed\",\"teamSize\":5},\"lobbyName\":\"大乱斗 é\",\"lobbyPassword\":null},"
        "\"isCustom\":true}");
}

// A session against the client at `clientExe` as the program lists it: the
// about box alone, that client chosen, its summoner read, the queue number
// stepped, and what the client received (its authorised `requests`), byte
// for byte. Check QTest::currentTestFailed() after the call.
inline void verifySession(const DrivenRun &run, const QString &clientExe, const QList<QJsonObject> &requests)
{
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.with(QStringLiteral("box")).size(), 1);
    QCOMPARE(textOf(run.with(QStringLiteral("box")).first(), "title"), QStringLiteral("声明"));
    const QJsonObject start = run.step(QStringLiteral("start"));
    QVERIFY2(start.value(QStringLiteral("paths")).toArray().contains(clientExe),
             QJsonDocument(start.value(QStringLiteral("paths")).toArray()).toJson().constData());
    QVERIFY(run.with(QStringLiteral("client")).first().value(QStringLiteral("listed")).toBool());

    // Read by the window itself: no press.
    QVERIFY2(run.with(QStringLiteral("error")).isEmpty(), run.log.constData());
    const QJsonObject summoner = run.step(QStringLiteral("summoner"));
    QCOMPARE(textOf(summoner, "name"), QStringLiteral("云顶小白#48213"));
    QVERIFY(textOf(summoner, "level") != QLatin1String("0"));
    QVERIFY(textOf(summoner, "result").contains(QStringLiteral("\"gameName\"")));
    // The queue list came after it, into the panel alone.
    QCOMPARE(textOf(summoner, "queuePanel"), QStringLiteral("listed"));

    const QJsonObject byId = run.step(QStringLiteral("btn_createFromQueueId"));
    QCOMPARE(byId.value(QStringLiteral("queueId")).toInt(), 421);
    QCOMPARE(textOf(byId, "currentId"), QStringLiteral("420"));

    // Each press ended in its line: what the client did, in words and colour.
    const QJsonObject fromJson = run.step(QStringLiteral("btn_createFromJson"));
    const QJsonObject practice = run.step(QStringLiteral("btn_create5V5Tutorial"));
    QCOMPARE(textOf(summoner, "outcome"), QStringLiteral("已读取召唤师：云顶小白#48213（等级 %1）").arg(textOf(summoner, "level")));
    QCOMPARE(textOf(fromJson, "outcome"), QStringLiteral("已创建自定义房间：大乱斗 é（极地大乱斗）"));
    QCOMPARE(textOf(byId, "outcome"), QStringLiteral("已创建房间：排位赛 单排/双排（420）"));
    QVERIFY2(textOf(practice, "outcome").startsWith(QStringLiteral("已创建自定义房间：Brenth Vantorel 5V5 PRACTICETOOL-")),
             qPrintable(textOf(practice, "outcome")));
    for (const QJsonObject &step : {summoner, fromJson, byId, practice})
        QCOMPARE(textOf(step, "outcomeTone"), QStringLiteral("success"));

    // The fill: nine bots, four on the user's team and five on the other,
    // at the easiest difficulty on offer, which the choice then shows.
    const QJsonObject fill = run.step(QStringLiteral("btn_fillBots"));
    QCOMPARE(textOf(fill, "outcome"), QStringLiteral("已添加 9 个人机（入门）：己方 4 个，对方 5 个"));
    QCOMPARE(textOf(fill, "outcomeTone"), QStringLiteral("success"));
    QVERIFY(textOf(fill, "result").contains(QStringLiteral("\"isBot\":true")));

    // What the client received, by target, in order: the summoner read the
    // window made by itself, the queue list after it, the three lobbies, the
    // bots on offer after each custom lobby, and the fill's requests.
    // Nothing else.
    QStringList targets;
    for (const QJsonObject &request : requests)
        targets.append(textOf(request, "method") + QLatin1Char(' ') + textOf(request, "target"));
    const QString summonerRead = QStringLiteral("GET /lol-summoner/v1/current-summoner");
    const QString queueList = QStringLiteral("GET /lol-game-queues/v1/queues");
    const QString lobbyPost = QStringLiteral("POST /lol-lobby/v2/lobby");
    const QString lobbyRead = QStringLiteral("GET /lol-lobby/v2/lobby");
    const QString offer = QStringLiteral("GET /lol-lobby/v2/lobby/custom/available-bots");
    const QString enabled = QStringLiteral("GET /lol-lobby/v2/lobby/custom/bots-enabled");
    const QString addBot = QStringLiteral("POST /lol-lobby/v1/lobby/custom/bots");
    QStringList expected{summonerRead, queueList, lobbyPost, offer, lobbyPost, lobbyPost, offer, lobbyRead, enabled, offer};
    for (int i = 0; i < 9; ++i)
        expected.append(addBot);
    expected.append(lobbyRead);
    QCOMPARE(targets, expected);

    QList<QJsonObject> lobbies;
    for (const QJsonObject &request : requests) {
        QCOMPARE(request.value(QStringLiteral("status")).toInt(), textOf(request, "target").endsWith(QLatin1String("/bots")) ? 204 : 200);
        if (textOf(request, "method") != QLatin1String("POST"))
            continue;
        QCOMPARE(request.value(QStringLiteral("headers")).toObject().value(QStringLiteral("content-type")).toString(),
                 QStringLiteral("application/json"));
        if (textOf(request, "target") == QLatin1String("/lol-lobby/v2/lobby"))
            lobbies.append(request);
    }
    QCOMPARE(bodyOf(lobbies.at(0)), sessionJson());
    QCOMPARE(bodyOf(lobbies.at(1)), QByteArray("{\"queueId\":420}"));
    const QRegularExpression practiceTool(QStringLiteral(
        "^\\{\"customGameLobby\":\\{\"configuration\":\\{\"gameMode\":\"PRACTICETOOL\",\"gameMutator\":\"\","
        "\"gameServerRegion\":\"\",\"mapId\":11,\"mutators\":\\{\"id\":1\\},\"spectatorPolicy\":\"AllAllowed\","
        "\"teamSize\":5\\},\"lobbyName\":\"Brenth Vantorel 5V5 PRACTICETOOL-\\d{1,5}\",\"lobbyPassword\":null\\},"
        "\"isCustom\":true\\}$"));
    QVERIFY2(practiceTool.match(QString::fromUtf8(bodyOf(lobbies.at(2)))).hasMatch(), bodyOf(lobbies.at(2)).constData());
}

#endif
