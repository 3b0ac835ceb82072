// The real program's window on X displays of 100 % to 200 % scale, as the
// desktop shows it (Qt's xcb platform on Xvfb): nothing cut off, the whole
// window above the task bar, at start and at its minimum size, and the line
// of a press whole at its longest; in Chinese, and in English, whose words
// are longer.

#include "app/botfilloutcome.h"
#include "app/outcomeline.h"
#include "app/translation.h"
#include "clientprogram.h"
#include "drivenrun.h"
#include "virtualdisplay.h"
#include "windowfit.h"

#include <QtTest>

class TestDisplayScale : public QObject
{
    Q_OBJECT

private slots:
    void fitsTheScreen_data();
    void fitsTheScreen();
};

void TestDisplayScale::fitsTheScreen_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("windowManager");
    QTest::addColumn<bool>("wholeListAtStart");
    QTest::addColumn<QString>("language"); // the system's, as LANGUAGE gives it

    const QString chinese = QStringLiteral("zh_CN");
    // A 1080p screen at Windows' usual scales, and a 4K one at 200 %.
    QTest::newRow("100 %, 1920 x 1080") << 96 << QSize(1920, 1080) << false << true << chinese;
    QTest::newRow("125 %, 1920 x 1080") << 120 << QSize(1920, 1080) << false << true << chinese;
    QTest::newRow("150 %, 1920 x 1080") << 144 << QSize(1920, 1080) << false << false << chinese;
    QTest::newRow("200 %, 3840 x 2160") << 192 << QSize(3840, 2160) << false << true << chinese;
    // An older laptop's screen, where the window is as wide as it gets.
    QTest::newRow("100 %, 1366 x 768") << 96 << QSize(1366, 768) << false << false << chinese;
    // Its title bar, which it tells only once the window is mapped, must
    // stay on the screen too; it knows of no task bar.
    QTest::newRow("150 %, framed by a window manager") << 144 << QSize(1920, 1080) << true << false << chinese;
    // The English window is the widest; a 1366 x 768 laptop at 125 % leaves
    // it 1093 x 566 pixels.
    QTest::newRow("125 %, 1366 x 768, English") << 120 << QSize(1366, 768) << false << false << QStringLiteral("en");
}

void TestDisplayScale::fitsTheScreen()
{
    QFETCH(int, dpi);
    QFETCH(QSize, screen);
    QFETCH(bool, windowManager);
    QFETCH(bool, wholeListAtStart);
    QFETCH(QString, language);
    const double scale = dpi / 96.0;
    const int taskBar = windowManager ? 0 : qRound(48 * scale);

    VirtualDisplay display;
    QVERIFY2(display.start(screen, dpi, taskBar), "Xvfb or xprop did not start");
    QVERIFY2(!windowManager || display.startWindowManager(), "openbox did not start");
    // A client that makes a lobby with a name longer than the line holds:
    // the longest line the program writes, wrapped over several. Its user
    // signs in some seconds after the start, so that the window is measured
    // at its start with the fixed queue rows alone, before the window reads
    // the client's list by itself.
    ClientProgram client;
    QVERIFY(client.start({QStringLiteral("--sign-in-delay"), QStringLiteral("3")}));
    const QString lobbyName = QString(QStringLiteral("英雄联盟自定义训练房间")).repeated(30);
    const QString json = QStringLiteral(
        R"({"customGameLobby":{"configuration":{"gameMode":"PRACTICETOOL","mapId":11,"mutators":{"id":1},)"
        R"("spectatorPolicy":"AllAllowed","teamSize":5},"lobbyName":"%1","lobbyPassword":null},"isCustom":true})")
                             .arg(lobbyName);
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display.name);
    env.insert(QStringLiteral("VANTOREL_DRIVER_CLIENT"), client.exePath());
    env.insert(QStringLiteral("VANTOREL_DRIVER_JSON"), json);
    env.insert(QStringLiteral("LANGUAGE"), language);
    const DrivenRun run = runDriven(QStringLiteral(DRIVEN_PROGRAM), QStringLiteral("fit"), env);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.with(QStringLiteral("error")).isEmpty(), run.log.constData());

    const QList<QJsonObject> fits = run.with(QStringLiteral("fit"));
    QCOMPARE(fits.size(), 3);
    const QString line = fits.at(1).value(QStringLiteral("outcome")).toObject().value(QStringLiteral("text")).toString();
    // The line in the window's language, as this process words it.
    QVERIFY(installTranslation(translationFor({language})));
    const QString note = practiceLobbyBotsNote();
    installTranslation(QString());
    QVERIFY2(line.contains(lobbyName.left(20)) && line.endsWith(note) && line.size() == outcomeLineLimit,
             qPrintable(line));
    for (const QJsonObject &fit : fits) {
        verifyFit(fit, screen, scale, taskBar);
        if (QTest::currentTestFailed())
            return;
    }

    const QJsonObject start = fits.at(0);
    QCOMPARE(start.value(QStringLiteral("queuesScroll")).toInt() == 0, wholeListAtStart);
    QCOMPARE(fitRect(start, "frame").height() > fitRect(start, "geometry").height(), windowManager);
    const QJsonObject smallest = fits.at(2);
    const QJsonArray minimum = smallest.value(QStringLiteral("minimumSize")).toArray();
    QCOMPARE(fitRect(smallest, "geometry").size(), QSize(minimum.at(0).toInt(), minimum.at(1).toInt()));
}

QTEST_GUILESS_MAIN(TestDisplayScale)
#include "tst_displayscale.moc"
