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
// -1000 when it did not end within a minute.
inline DrivenRun runDriven(const QString &program, const QString &scenario, const QProcessEnvironment &extra)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VANTOREL_DRIVER"), scenario);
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

    // One request for the queue list, after the summoner's; the presses'
    // requests after it. The window asked for nothing else by itself.
    QList<QJsonObject> pressed;
    int queueListAt = -1;
    for (int i = 0; i < requests.size(); ++i) {
        if (textOf(requests.at(i), "target") != QLatin1String("/lol-game-queues/v1/queues"))
            pressed.append(requests.at(i));
        else if (queueListAt < 0)
            queueListAt = i;
    }
    QCOMPARE(requests.size() - pressed.size(), 1);
    QVERIFY(queueListAt >= 1);
    QCOMPARE(textOf(requests.at(queueListAt), "method"), QStringLiteral("GET"));
    QCOMPARE(requests.at(queueListAt).value(QStringLiteral("status")).toInt(), 200);

    QCOMPARE(pressed.size(), 4);
    QCOMPARE(textOf(pressed.at(0), "method"), QStringLiteral("GET"));
    QCOMPARE(textOf(pressed.at(0), "target"), QStringLiteral("/lol-summoner/v1/current-summoner"));
    for (int i = 1; i < 4; ++i) {
        QCOMPARE(textOf(pressed.at(i), "method"), QStringLiteral("POST"));
        QCOMPARE(textOf(pressed.at(i), "target"), QStringLiteral("/lol-lobby/v2/lobby"));
        QCOMPARE(pressed.at(i).value(QStringLiteral("headers")).toObject().value(QStringLiteral("content-type")).toString(),
                 QStringLiteral("application/json"));
        QCOMPARE(pressed.at(i).value(QStringLiteral("status")).toInt(), 200);
    }
    QCOMPARE(bodyOf(pressed.at(1)), sessionJson());
    QCOMPARE(bodyOf(pressed.at(2)), QByteArray("{\"queueId\":420}"));
    const QRegularExpression practiceTool(QStringLiteral(
        "^\\{\"customGameLobby\":\\{\"configuration\":\\{\"gameMode\":\"PRACTICETOOL\",\"gameMutator\":\"\","
        "\"gameServerRegion\":\"\",\"mapId\":11,\"mutators\":\\{\"id\":1\\},\"spectatorPolicy\":\"AllAllowed\","
        "\"teamSize\":5\\},\"lobbyName\":\"Brenth Vantorel 5V5 PRACTICETOOL-\\d{1,5}\",\"lobbyPassword\":null\\},"
        "\"isCustom\":true\\}$"));
    QVERIFY2(practiceTool.match(QString::fromUtf8(bodyOf(pressed.at(3)))).hasMatch(), bodyOf(pressed.at(3)).constData());
}

#endif
