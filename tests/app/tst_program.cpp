#include "clientprogram.h"
#include "drivenrun.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

DrivenRun runProgram(const QString &scenario, QProcessEnvironment extra = {})
{
    extra.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return runDriven(QStringLiteral(DRIVEN_PROGRAM), scenario, extra);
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
    const DrivenRun run = runProgram(QStringLiteral("observe"));
    QCOMPARE(run.exitCode, 0);

    const QList<QJsonObject> boxes = run.with(QStringLiteral("box"));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(textOf(boxes.first(), "title"), QStringLiteral("声明"));
    QVERIFY(!boxes.first().value(QStringLiteral("parented")).toBool());
    QVERIFY(!boxes.first().value(QStringLiteral("windowShown")).toBool());

    const QJsonObject start = run.step(QStringLiteral("start"));
    QCOMPARE(textOf(start, "title"), QStringLiteral("Vantorel"));
    QCOMPARE(textOf(start, "applicationName"), QStringLiteral("Vantorel"));
    QCOMPARE(textOf(start, "displayName"), QStringLiteral("Vantorel"));
    QCOMPARE(textOf(start, "desktopFileName"), QStringLiteral("Vantorel"));
    QCOMPARE(textOf(start, "version"), QStringLiteral("1.3.0.0"));
    QCOMPARE(start.value(QStringLiteral("statusBarVisible")).toBool(), false);
    QCOMPARE(textOf(start, "name"), QStringLiteral("未知"));
    QCOMPARE(textOf(start, "level"), QStringLiteral("0"));
    QCOMPARE(textOf(start, "xp"), QStringLiteral("0 / 0"));
    // The driven window sees no client but the one it is given, here none:
    // the list holds no entry, not even the form's hint.
    QStringList listed;
    for (const QJsonValue &path : start.value(QStringLiteral("paths")).toArray())
        listed.append(path.toString());
    QCOMPARE(listed, QStringList());
}

void TestProgram::stopsWithoutTls()
{
    // The TLS libraries are found, but they are empty stand-ins.
    QProcessEnvironment env;
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(NO_TLS_DIR));
    const DrivenRun run = runProgram(QStringLiteral("observe"), env);

    QCOMPARE(run.exitCode, 255); // main's -1, as the system reports it
    QVERIFY(run.with(QStringLiteral("step")).isEmpty());
    const QList<QJsonObject> boxes = run.with(QStringLiteral("box"));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(textOf(boxes.first(), "box"), QStringLiteral("critical"));
    QCOMPARE(textOf(boxes.first(), "title"), QStringLiteral("错误！"));
    QCOMPARE(textOf(boxes.first(), "text"), QStringLiteral("不支持SSL，请检查支持库或安装OpenSSL！"));
    QVERIFY(!boxes.first().value(QStringLiteral("parented")).toBool());
    // No process discovery ran: it is part of building the window.
}

void TestProgram::wholeSession()
{
    ClientProgram client;
    QVERIFY(client.start());
    QProcessEnvironment env;
    env.insert(QStringLiteral("VANTOREL_DRIVER_JSON"), QString::fromUtf8(sessionJson()));
    // Other clients may run on this machine: the session picks its own.
    env.insert(QStringLiteral("VANTOREL_DRIVER_CLIENT"), client.exePath());
    const QString screenshot = client.dir.filePath(QStringLiteral("window.png"));
    env.insert(QStringLiteral("VANTOREL_DRIVER_SCREENSHOT"), screenshot);
    const DrivenRun run = runProgram(QStringLiteral("session"), env);

    verifySession(run, client.exePath(), sessionRecord(client.recordPath()));
    if (QTest::currentTestFailed())
        return;

    // The picture the README shows is taken here.
    QVERIFY(run.with(QStringLiteral("screenshot")).first().value(QStringLiteral("saved")).toBool());
    QVERIFY(QImage(screenshot).width() >= 850);

    // The program's log has the replies, never the password.
    const QString password = client.password();
    QVERIFY(password.size() >= 16);
    QVERIFY(run.log.contains("云顶小白"));
    QVERIFY(!run.log.contains(password.toUtf8()));
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
