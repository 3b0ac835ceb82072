// The Windows program, cross-built, under wine: the driven copy's session
// against the simulated client, a friend joining its practice lobby as the
// client's event stream tells it, the client's record byte for byte, and a
// picture of the real window on the X display. run-session.sh prepares wine,
// the display and the client, and names them in the environment.

#include "drivenrun.h"
#include "screenpicture.h"
#include "winesession.h"

#include <QImage>
#include <QtTest>

class TestWindowsProgram : public QObject
{
    Q_OBJECT

private slots:
    void session();
};

void TestWindowsProgram::session()
{
    const QString record = qEnvironmentVariable("VANTOREL_WINDOWS_RECORD");
    QVERIFY2(!record.isEmpty(), "run through tests/windows/run-session.sh");

    const QString kind = sessionClientKind();
    HeldSession session;
    runPreparedSession(QStringLiteral("screen-under-wine-%1dpi%2.png")
                           .arg(qEnvironmentVariable("VANTOREL_WINDOWS_SCREEN").section(QLatin1Char(' '), 1, 1),
                                kind == QLatin1String("lockfile") ? QString() : QLatin1Char('-') + kind),
                       &session);
    if (QTest::currentTestFailed())
        return;
    const DrivenRun &run = session.run;
    verifySessionWithFriend(run, session.clientExe, sessionRecord(record));
    if (QTest::currentTestFailed())
        return;

    verifySessionFit(run);
    if (QTest::currentTestFailed())
        return;

    const QImage image(session.screen);
    const QJsonObject &widgets = session.widgets;
    QVERIFY(!image.isNull());
    const QRect label = rectOf(widgets, "lbl_title_level", image);
    const QRect button = rectOf(widgets, "btn_getSummonerInfo", image);
    const QRect pane = rectOf(widgets, "textEdit_result", image);
    // "获取召唤师信息": seven characters, drawn with their strokes.
    const int runs = mostTextRunsInARow(image, button);
    qInfo("at most %d runs of text in a row of the button; boxes for missing glyphs make 14", runs);
    QVERIFY2(runs > 2 * 7, qPrintable(QStringLiteral("at most %1 runs of text in a row of the button").arg(runs)));
    // The theme's surfaces, as wine drew them: a label on the window grey, a
    // push button's face, the result pane's field.
    QVERIFY2(shareOf(image, label, qRgb(58, 57, 58)) > 0.5, "window grey");
    QVERIFY2(shareOf(image, button, qRgb(76, 76, 76)) > 0.5, "button face");
    QVERIFY2(shareOf(image, pane, qRgb(31, 30, 31)) > 0.5, "field");
    // The screen shows the session's end, not a frame before it: the fill's
    // line in the success colour, and the lobby panel with both teams'
    // headings, each marked with its side's colour at its left edge.
    const int green = greenPixels(image, rectOf(widgets, "lbl_outcome", image));
    qInfo("%d green pixels in the line of the last press", green);
    QVERIFY2(green > 50, "the fill's line in the success colour");
    const QRect lobby = rectOf(widgets, "widget_lobby", image);
    QVERIFY2(countOf(image, lobby, qRgb(42, 130, 218)) > 20, "team 100's blue");
    QVERIFY2(countOf(image, lobby, qRgb(214, 72, 62)) > 20, "team 200's red");
}

QTEST_GUILESS_MAIN(TestWindowsProgram)
#include "tst_windowsprogram.moc"
