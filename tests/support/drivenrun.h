#ifndef DRIVENRUN_H
#define DRIVENRUN_H

#include "clientrecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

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

// What a message on the event stream carried, as the record keeps it.
inline QByteArray messageOf(const QJsonObject &line)
{
    return QByteArray::fromBase64(line.value(QStringLiteral("message")).toString().toLatin1());
}

// The JSON lobby of a session, with a Chinese lobby name and a Latin-1 letter.
inline QByteArray sessionJson()
{
    return QByteArrayLiteral(
        "{\"customGameLobby\":{\"configuration\":{\"gameMode\":\"ARAM\",\"mapId\":12,\"mutators\":{\"id\":1},"
        "\"spectatorPolicy\":\"AllAllowed\",\"teamSize\":5},\"lobbyName\":\"大乱斗 é\",\"lobbyPassword\":null},"
        "\"isCustom\":true}");
}

// The simulated client's whole record of a session (its --record file):
// the requests, challenged ones too, and the messages of the event stream.
// The window closes its stream as the program ends, and the client records
// that close frame a moment later: the record is read once it holds it, or
// after a few seconds.
inline QList<QJsonObject> sessionRecord(const QString &recordPath)
{
    QList<QJsonObject> lines;
    const auto closed = [&] {
        lines = recordLines(recordPath);
        return std::any_of(lines.cbegin(), lines.cend(), [](const QJsonObject &line) {
            return line.value(QStringLiteral("frame")).toString() == QLatin1String("close");
        });
    };
    static_cast<void>(QTest::qWaitFor(closed, 5000));
    return lines;
}

// A request of the record as "METHOD target status".
inline QString requestLine(const QJsonObject &request)
{
    return request.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
        + request.value(QStringLiteral("target")).toString() + QLatin1Char(' ')
        + QString::number(request.value(QStringLiteral("status")).toInt());
}

// A session against the client at `clientExe` as the program lists it: the
// about box alone, that client chosen, its summoner read, the queue number
// stepped, and what the client received (its whole `record`,
// sessionRecord()), byte for byte. With `friendPuuid`, a friend took a seat
// in the practice lobby before the fill, and the window read their Riot ID.
// Check QTest::currentTestFailed() after the call.
inline void verifySession(const DrivenRun &run, const QString &clientExe, const QList<QJsonObject> &record,
                          const QString &friendPuuid = QString())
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

    // The fill: every empty seat, four on the user's team (three beside a
    // friend) and five on the other, at the easiest difficulty on offer,
    // which the choice then shows.
    const int ownBots = friendPuuid.isEmpty() ? 4 : 3;
    const QJsonObject fill = run.step(QStringLiteral("btn_fillBots"));
    QCOMPARE(textOf(fill, "outcome"), QStringLiteral("已添加 %1 个人机（入门）：己方 %2 个，对方 5 个").arg(ownBots + 5).arg(ownBots));
    QCOMPARE(textOf(fill, "outcomeTone"), QStringLiteral("success"));
    QVERIFY(textOf(fill, "result").contains(QStringLiteral("\"isBot\":true")));

    // What the client received: the requests that carried the credentials
    // (a request the client challenged comes again with them), then the
    // event stream's messages.
    QList<QJsonObject> requests;
    QList<QJsonObject> upgrades;
    QList<QJsonObject> messages;
    for (const QJsonObject &line : record) {
        if (line.contains(QStringLiteral("stream")))
            messages.append(line);
        else if (line.value(QStringLiteral("upgrade")).toBool())
            upgrades.append(line);
        if (line.contains(QStringLiteral("method")) && line.value(QStringLiteral("authorised")).toBool())
            requests.append(line);
    }
    // The stream opened first, at once with the credentials in its header:
    // one upgrade, never challenged.
    QCOMPARE(upgrades.size(), 1);
    QVERIFY(!requests.isEmpty());
    QCOMPARE(requests.first(), upgrades.first());
    QCOMPARE(requestLine(requests.first()), QStringLiteral("GET / 101"));

    const QString summonerRead = QStringLiteral("GET /lol-summoner/v1/current-summoner 200");
    const QString queueList = QStringLiteral("GET /lol-game-queues/v1/queues 200");
    const QString lobbyPost = QStringLiteral("POST /lol-lobby/v2/lobby 200");
    const QString lobbyRead = QStringLiteral("GET /lol-lobby/v2/lobby 200");
    const QString offer = QStringLiteral("GET /lol-lobby/v2/lobby/custom/available-bots 200");
    const QString enabled = QStringLiteral("GET /lol-lobby/v2/lobby/custom/bots-enabled 200");
    const QString addBot = QStringLiteral("POST /lol-lobby/v1/lobby/custom/bots 204");
    QStringList lines;
    for (const QJsonObject &request : requests)
        lines.append(requestLine(request));

    // Once subscribed, the window read the summoner, the lobby (there was
    // none) and the game's phase, side by side, and the queue list once
    // the summoner was read: those four in any order but that one.
    QStringList opening = lines.mid(1, 4);
    const int summonerAt = opening.indexOf(summonerRead);
    QVERIFY2(summonerAt >= 0 && summonerAt < opening.indexOf(queueList), qPrintable(opening.join(QLatin1String(", "))));
    opening.sort();
    QStringList expectedOpening{summonerRead, queueList, QStringLiteral("GET /lol-lobby/v2/lobby 404"),
                                QStringLiteral("GET /lol-gameflow/v1/gameflow-phase 200")};
    expectedOpening.sort();
    QCOMPARE(opening, expectedOpening);

    // Then in order: the three lobbies, the bots on offer after each custom
    // lobby, the friend's Riot ID once they joined, and the fill's requests.
    // Nothing else: the lobby and the phase came as events.
    QStringList expected{lobbyPost, offer, lobbyPost, lobbyPost, offer};
    if (!friendPuuid.isEmpty())
        expected.append(QStringLiteral("GET /lol-summoner/v2/summoners/puuid/%1 200").arg(friendPuuid));
    expected << lobbyRead << enabled << offer;
    for (int i = 0; i < ownBots + 5; ++i)
        expected.append(addBot);
    expected.append(lobbyRead);
    QCOMPARE(lines.mid(5), expected);

    QList<QJsonObject> lobbies;
    for (const QJsonObject &request : requests) {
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

    // On the stream: one subscription to each resource the window follows
    // (in any order: the client tells each topic's events apart), as WAMP
    // text messages, and the close frame (1000, no reason) as the program
    // ended. No other stream, nothing unsubscribed, nothing else sent.
    QCOMPARE(messages.size(), 4);
    QStringList topics;
    for (const QJsonObject &message : messages.mid(0, 3)) {
        QCOMPARE(message.value(QStringLiteral("stream")), messages.first().value(QStringLiteral("stream")));
        QCOMPARE(textOf(message, "frame"), QStringLiteral("text"));
        QCOMPARE(textOf(message, "wamp"), QStringLiteral("subscribe"));
        const QString topic = textOf(message, "topic");
        QCOMPARE(messageOf(message), QStringLiteral("[5,\"%1\"]").arg(topic).toUtf8());
        topics.append(topic);
    }
    topics.sort();
    QCOMPARE(topics, QStringList({QStringLiteral("OnJsonApiEvent_lol-gameflow_v1_gameflow-phase"),
                                  QStringLiteral("OnJsonApiEvent_lol-lobby_v2_lobby"),
                                  QStringLiteral("OnJsonApiEvent_lol-summoner_v1_current-summoner")}));
    const QJsonObject close = messages.last();
    QCOMPARE(close.value(QStringLiteral("stream")), messages.first().value(QStringLiteral("stream")));
    QCOMPARE(textOf(close, "frame"), QStringLiteral("close"));
    QCOMPARE(messageOf(close), QByteArray("\x03\xe8"));
}

#endif
