#ifndef WINESESSION_H
#define WINESESSION_H

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include "drivenrun.h"
#include "windowfit.h"
#include "tools/simulatedclient/simulatedbots.h"
#include "tools/simulatedclient/simulatedclient.h"
#include "tools/simulatedclient/simulatedlobby.h"
#include "tools/simulatedclient/simulatedsummoner.h"
#include "ui/gameflowphase.h"
#include "ui/lobbypanel.h"

// What the tests of the Windows program share: a Linux path as wine hands
// it to a Windows program, the client's lockfile made to name its stand-in,
// the driven copy's session with a picture of the screen at its end, and
// the checks of what that session did.

// Wine's drive Z: is the root of the Unix file system.
inline QString windowsPath(const QString &path)
{
    return QStringLiteral("Z:") + QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// The program takes a lockfile whose process does not run for one left
// behind by a client killed outright, which names no client. The
// simulated client is a Linux program: its lockfile names its Linux pid,
// which wine knows nothing of. A real client's lockfile names its
// LeagueClient.exe; under wine the idle Windows program in the client's
// folder stands for that process (its name for the process search), so the
// lockfile's second field is made its Windows pid, which the probe
// processid.exe asks wine for. The simulated client writes its lockfile
// once, and removes it when it stops, whatever it holds. Empty when done,
// else what went wrong.
inline QString pointLockfileAtStandIn(const QString &clientDir, const QString &probesDir)
{
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral("wine"), {probesDir + QStringLiteral("/processid.exe"),
                                         windowsPath(clientDir + QStringLiteral("/LeagueClient.exe"))});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return QStringLiteral("processid.exe did not find the idle LeagueClient.exe under wine");
    bool number = false;
    const QByteArray pid = probe.readAllStandardOutput().trimmed();
    pid.toUInt(&number);
    if (!number)
        return QStringLiteral("processid.exe printed no process id");

    QFile lockfile(clientDir + QStringLiteral("/lockfile"));
    if (!lockfile.open(QIODevice::ReadOnly))
        return QStringLiteral("the client keeps no lockfile");
    QList<QByteArray> fields = lockfile.readAll().split(':');
    if (fields.size() != 5)
        return QStringLiteral("the client's lockfile is not five fields");
    fields[1] = pid;
    // Renamed into place whole, as the client writes it.
    QSaveFile rewritten(lockfile.fileName());
    if (!rewritten.open(QIODevice::WriteOnly) || rewritten.write(fields.join(':')) < 0 || !rewritten.commit())
        return QStringLiteral("the client's lockfile could not be rewritten");
    return QString();
}

// The driven program's whole session (tests/driver) against the client at
// `clientExe`, as the program's own search lists it; its report goes to the
// Linux file `output`. With a `hold` file, the session waits at its end,
// window up with the filled lobby, until that file exists.
inline QProcessEnvironment drivenSessionEnvironment(const QString &clientExe, const QString &output,
                                                    const QString &hold = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VANTOREL_DRIVER"), QStringLiteral("session"));
    env.insert(QStringLiteral("VANTOREL_DRIVER_JSON"), QString::fromUtf8(sessionJson()));
    env.insert(QStringLiteral("VANTOREL_DRIVER_CLIENT"), clientExe);
    // The client seats its friend in each lobby a little after it is made
    // (session.sh): the session waits for them in the practice lobby.
    env.insert(QStringLiteral("VANTOREL_DRIVER_FRIEND"), SimulatedClient::friendRiotId);
    env.insert(QStringLiteral("VANTOREL_DRIVER_OUTPUT"), windowsPath(output));
    if (!hold.isEmpty())
        env.insert(QStringLiteral("VANTOREL_DRIVER_HOLD"), windowsPath(hold));
    return env;
}

// The kind of client run-session.sh runs: "lockfile", or "no-lockfile" for
// one that keeps none.
inline QString sessionClientKind()
{
    return qEnvironmentVariable("VANTOREL_WINDOWS_CLIENT_KIND", QStringLiteral("lockfile"));
}

// What a held session brought: the client as the program's own process
// search lists it (drive letter, backslashes), the picture of the screen,
// the driven copy's report, and where some of the window's parts lay on
// the screen (the driver's "holding" line).
struct HeldSession
{
    QString clientExe;
    QString screen;
    DrivenRun run;
    QJsonObject widgets;
};

// The driven copy's whole session (drivenSessionEnvironment()) under wine,
// as run-session.sh prepared it and names it in the environment: the
// program's folder, the client's and its kind; a client's lockfile is
// first pointed at its stand-in. At its end the session waits with its
// window up, the practice lobby filled: a picture of the X display's whole
// screen is taken then, as a user would see the window, and kept as
// `screenName` in the test's working folder (build/tests/windows) to look
// at. Check QTest::currentTestFailed() after the call.
inline void runPreparedSession(const QString &screenName, HeldSession *session)
{
    const QString programDir = qEnvironmentVariable("VANTOREL_WINDOWS_PROGRAM_DIR");
    const QString clientDir = qEnvironmentVariable("VANTOREL_WINDOWS_CLIENT_DIR");
    QVERIFY2(!programDir.isEmpty() && !clientDir.isEmpty(), "run through tests/windows/run-session.sh");
    session->clientExe = windowsPath(clientDir + QStringLiteral("/LeagueClient.exe"));
    session->screen = QDir::current().filePath(screenName);
    if (sessionClientKind() == QLatin1String("lockfile")) {
        const QString pointed = pointLockfileAtStandIn(clientDir, qEnvironmentVariable("VANTOREL_WINDOWS_PROBES"));
        QVERIFY2(pointed.isEmpty(), qPrintable(pointed));
    }

    QTemporaryDir work;
    const QString output = work.filePath(QStringLiteral("report.jsonl"));
    const QString goOn = work.filePath(QStringLiteral("go-on"));
    QProcess wine;
    wine.setProcessEnvironment(drivenSessionEnvironment(session->clientExe, output, goOn));
    wine.setProcessChannelMode(QProcess::ForwardedChannels);
    wine.start(QStringLiteral("wine"), {programDir + QStringLiteral("/vantorel-driven.exe")});
    QVERIFY(wine.waitForStarted());

    const auto holding = [&] {
        DrivenRun sofar;
        QFile file(output);
        if (file.open(QIODevice::ReadOnly))
            sofar.lines = DrivenRun::parse(file.readAll());
        return sofar.with(QStringLiteral("holding"));
    };
    QVERIFY2(QTest::qWaitFor([&] { return !holding().isEmpty(); }, 90000), "the session never reached its pause");
    session->widgets = holding().first().value(QStringLiteral("widgets")).toObject();
    const QStringList wholeScreen{QStringLiteral("-window"), QStringLiteral("root"), session->screen};
    QCOMPARE(QProcess::execute(QStringLiteral("import"), wholeScreen), 0);
    QFile(goOn).open(QIODevice::WriteOnly);
    QVERIFY(wine.waitForFinished(90000));

    session->run.exitCode = wine.exitCode();
    QFile report(output);
    QVERIFY(report.open(QIODevice::ReadOnly));
    session->run.lines = DrivenRun::parse(report.readAll());
}

// Where the session's window lay on the screen that session.sh made
// (VANTOREL_WINDOWS_SCREEN), after the summoner read: verifyFit().
inline void verifySessionFit(const DrivenRun &run)
{
    // "1920x1080 144 72": the screen, its dpi and its task bar's height.
    const QStringList screenSetting = qEnvironmentVariable("VANTOREL_WINDOWS_SCREEN").split(QLatin1Char(' '));
    QCOMPARE(screenSetting.size(), 3);
    const QStringList screenSize = screenSetting.at(0).split(QLatin1Char('x'));
    const QList<QJsonObject> fits = run.with(QStringLiteral("fit"));
    QCOMPARE(fits.size(), 1);
    verifyFit(fits.first(), QSize(screenSize.value(0).toInt(), screenSize.value(1).toInt()),
              screenSetting.at(1).toInt() / 96.0, screenSetting.at(2).toInt());
}

// The session's record and reports with the friend that the client seats
// in each lobby (session.sh): what verifySession() checks, with the
// friend's Riot ID read once they joined the practice lobby; the lobby
// panel showing that Riot ID within the driver's wait, the phase label
// "in a lobby"; and after the fill, every seat taken: the summoner and the
// friend on team 100 with three bots, five bots on team 200, each at the
// easiest difficulty of the client's offer.
inline void verifySessionWithFriend(const DrivenRun &run, const QString &clientExe, const QList<QJsonObject> &record)
{
    verifySession(run, clientExe, record, SimulatedLobby::puuidOf(SimulatedClient::friendRiotId));
    if (QTest::currentTestFailed())
        return;

    const QString lobbyPhase = gameflowPhaseText(QStringLiteral("Lobby"));
    const QList<QJsonObject> friends = run.with(QStringLiteral("friend"));
    QCOMPARE(friends.size(), 1);
    const QJsonObject seen = friends.first();
    QCOMPARE(textOf(seen, "friend"), SimulatedClient::friendRiotId);
    QVERIFY2(seen.value(QStringLiteral("shown")).toBool(), QJsonDocument(seen).toJson().constData());
    qInfo("the friend's Riot ID showed %d ms after the practice lobby was made",
          seen.value(QStringLiteral("afterMs")).toInt());
    // Beside the user, in the first free seat of team 100.
    QCOMPARE(textOf(seen, "row"), QStringLiteral("lbl_lobbyName_0_1"));
    QCOMPARE(textOf(seen, "phase"), lobbyPhase);

    const QList<QJsonObject> filled = run.with(QStringLiteral("filledLobby"));
    QCOMPARE(filled.size(), 1);
    QVERIFY(filled.first().value(QStringLiteral("filledLobby")).toBool());
    QCOMPARE(textOf(filled.first(), "phase"), lobbyPhase);
    const QJsonArray lists = filled.first().value(QStringLiteral("lobby")).toArray();
    QCOMPARE(lists.size(), 2);
    QStringList people;
    QStringList bots;
    const QString botMark = LobbyPanel::botMark(QStringLiteral("RSINTRO"));
    for (const QJsonValue &list : lists) {
        QCOMPARE(list.toArray().size(), 5);
        for (const QJsonValue &row : list.toArray()) {
            const QJsonObject seat = row.toObject();
            if (textOf(seat, "mark") == botMark)
                bots.append(textOf(seat, "name"));
            else
                people.append(textOf(seat, "name"));
        }
    }
    QCOMPARE(people, QStringList({SimulatedSummoner().riotId(), SimulatedClient::friendRiotId}));
    QCOMPARE(bots.size(), 8);
    // Each bot by its champion's name, as the client's bot list names it;
    // the fill takes each champion once.
    QSet<QString> offered;
    for (const QJsonValue &bot : SimulatedBots().list())
        offered.insert(bot.toObject().value(QStringLiteral("name")).toString());
    for (const QString &bot : qAsConst(bots))
        QVERIFY2(offered.contains(bot), qPrintable(bot));
    QCOMPARE(QSet<QString>(bots.cbegin(), bots.cend()).size(), bots.size());
}

#endif
