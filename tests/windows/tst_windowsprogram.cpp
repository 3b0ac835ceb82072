// The Windows program, cross-built, under wine: the driven copy's session
// against the simulated client, a friend joining its practice lobby as the
// client's event stream tells it, the client's record byte for byte, and a
// picture of the real window on the X display. run-session.sh prepares wine,
// the display and the client, and names them in the environment.

#include "drivenrun.h"
#include "windowfit.h"
#include "winesession.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Where the widget was on the screen, as much of it as the picture holds.
QRect rectOf(const QJsonObject &widgets, const char *name, const QImage &image)
{
    const QJsonArray r = widgets.value(QLatin1String(name)).toArray();
    return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt()) & image.rect();
}

// The share of the rectangle's pixels that have exactly this colour.
double shareOf(const QImage &image, const QRect &rect, QRgb colour)
{
    int matching = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            matching += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    }
    return rect.isEmpty() ? 0 : double(matching) / (rect.width() * rect.height());
}

// The most runs of light text pixels that one row of the rectangle crosses.
// A glyph the font lacks is drawn as a hollow box, two runs a row; a Chinese
// character drawn with its strokes crosses several.
int mostTextRunsInARow(const QImage &image, const QRect &rect)
{
    int most = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        int runs = 0;
        bool inRun = false;
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const bool text = qGray(image.pixel(x, y)) > 150;
            runs += text && !inRun;
            inRun = text;
        }
        most = qMax(most, runs);
    }
    return most;
}

// How many of the rectangle's pixels have exactly this colour.
int countOf(const QImage &image, const QRect &rect, QRgb colour)
{
    return qRound(shareOf(image, rect, colour) * rect.width() * rect.height());
}

// How many of the rectangle's pixels are green more than grey: the
// success line's words, drawn smoothed into the window grey.
int greenPixels(const QImage &image, const QRect &rect)
{
    int green = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            green += qGreen(pixel) > qRed(pixel) + 40 && qGreen(pixel) > qBlue(pixel) + 40;
        }
    }
    return green;
}

} // namespace

class TestWindowsProgram : public QObject
{
    Q_OBJECT

private slots:
    void session();
};

void TestWindowsProgram::session()
{
    const QString programDir = qEnvironmentVariable("VANTOREL_WINDOWS_PROGRAM_DIR");
    const QString clientDir = qEnvironmentVariable("VANTOREL_WINDOWS_CLIENT_DIR");
    const QString record = qEnvironmentVariable("VANTOREL_WINDOWS_RECORD");
    QVERIFY2(!programDir.isEmpty() && !clientDir.isEmpty() && !record.isEmpty(),
             "run through tests/windows/run-session.sh");

    QTemporaryDir work;
    const QString output = work.filePath(QStringLiteral("report.jsonl"));
    const QString goOn = work.filePath(QStringLiteral("go-on"));
    // Kept in the test's working folder (build/tests/windows) to look at.
    const QString kind = qEnvironmentVariable("VANTOREL_WINDOWS_CLIENT_KIND", QStringLiteral("lockfile"));
    const QString screen = QDir::current().filePath(
        QStringLiteral("screen-under-wine-%1dpi%2.png")
            .arg(qEnvironmentVariable("VANTOREL_WINDOWS_SCREEN").section(QLatin1Char(' '), 1, 1),
                 kind == QLatin1String("lockfile") ? QString() : QLatin1Char('-') + kind));
    // As the program's own process search lists it: drive letter, backslashes.
    const QString clientExe = windowsPath(clientDir + QStringLiteral("/LeagueClient.exe"));

    if (kind == QLatin1String("lockfile")) {
        const QString pointed = pointLockfileAtStandIn(clientDir, qEnvironmentVariable("VANTOREL_WINDOWS_PROBES"));
        QVERIFY2(pointed.isEmpty(), qPrintable(pointed));
    }

    QProcess wine;
    wine.setProcessEnvironment(drivenSessionEnvironment(clientExe, output, goOn));
    wine.setProcessChannelMode(QProcess::ForwardedChannels);
    wine.start(QStringLiteral("wine"), {programDir + QStringLiteral("/vantorel-driven.exe")});
    QVERIFY(wine.waitForStarted());

    // At its end the session waits with its window up, the practice lobby
    // filled: the picture is taken off the X display, as a user would see
    // the window.
    const auto holding = [&] {
        DrivenRun sofar;
        QFile file(output);
        if (file.open(QIODevice::ReadOnly))
            sofar.lines = DrivenRun::parse(file.readAll());
        return sofar.with(QStringLiteral("holding"));
    };
    QVERIFY2(QTest::qWaitFor([&] { return !holding().isEmpty(); }, 90000), "the session never reached its pause");
    const QJsonObject widgets = holding().first().value(QStringLiteral("widgets")).toObject();
    QCOMPARE(QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), screen}), 0);
    QFile(goOn).open(QIODevice::WriteOnly);
    QVERIFY(wine.waitForFinished(90000));

    DrivenRun run;
    run.exitCode = wine.exitCode();
    QFile report(output);
    QVERIFY(report.open(QIODevice::ReadOnly));
    run.lines = DrivenRun::parse(report.readAll());
    verifySessionWithFriend(run, clientExe, sessionRecord(record));
    if (QTest::currentTestFailed())
        return;

    // "1920x1080 144 72": the screen, its dpi and its task bar's height.
    const QStringList screenSetting = qEnvironmentVariable("VANTOREL_WINDOWS_SCREEN").split(QLatin1Char(' '));
    QCOMPARE(screenSetting.size(), 3);
    const QStringList screenSize = screenSetting.at(0).split(QLatin1Char('x'));
    const QList<QJsonObject> fits = run.with(QStringLiteral("fit"));
    QCOMPARE(fits.size(), 1);
    verifyFit(fits.first(), QSize(screenSize.value(0).toInt(), screenSize.value(1).toInt()),
              screenSetting.at(1).toInt() / 96.0, screenSetting.at(2).toInt());
    if (QTest::currentTestFailed())
        return;

    const QImage image(screen);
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
