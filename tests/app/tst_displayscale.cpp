// The real program's window on X displays of 100 % to 200 % scale, as the
// desktop shows it (Qt's xcb platform on Xvfb): nothing cut off, the whole
// window above the task bar, at start and at its minimum size.

#include "drivenrun.h"
#include "virtualdisplay.h"

#include <QtTest>

namespace {

QRect rectOf(const QJsonObject &line, const char *key)
{
    const QJsonArray r = line.value(QLatin1String(key)).toArray();
    return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
}

// Logical to the screen's own pixels.
QRect physical(const QRect &rect, double ratio)
{
    return QRect(qRound(rect.x() * ratio), qRound(rect.y() * ratio), qRound(rect.width() * ratio),
                 qRound(rect.height() * ratio));
}

} // namespace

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
    QTest::addColumn<bool>("wholeListAtStart");

    // A 1080p screen at Windows' usual scales, and a 4K one at 200 %.
    QTest::newRow("100 %, 1920 x 1080") << 96 << QSize(1920, 1080) << true;
    QTest::newRow("125 %, 1920 x 1080") << 120 << QSize(1920, 1080) << true;
    QTest::newRow("150 %, 1920 x 1080") << 144 << QSize(1920, 1080) << false;
    QTest::newRow("200 %, 3840 x 2160") << 192 << QSize(3840, 2160) << true;
}

void TestDisplayScale::fitsTheScreen()
{
    QFETCH(int, dpi);
    QFETCH(QSize, screen);
    QFETCH(bool, wholeListAtStart);
    const double scale = dpi / 96.0;
    const int taskBar = qRound(48 * scale);

    VirtualDisplay display;
    QVERIFY2(display.start(screen, dpi, taskBar), "Xvfb or xprop did not start");
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display.name);
    const DrivenRun run = runDriven(QStringLiteral(DRIVEN_PROGRAM), QStringLiteral("fit"), env);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.with(QStringLiteral("error")).isEmpty(), run.log.constData());

    const QList<QJsonObject> fits = run.with(QStringLiteral("fit"));
    QCOMPARE(fits.size(), 2);
    for (const QJsonObject &fit : fits) {
        const QString step = textOf(fit, "fit");
        const double ratio = fit.value(QStringLiteral("devicePixelRatio")).toDouble();
        const QRect available = rectOf(fit, "available");
        const QRect frame = rectOf(fit, "frame");

        // Qt scales by the screen's own factor: 1.25 and 1.5 as they are.
        // Xvfb keeps its size in whole millimetres, so its dpi is a little off.
        QVERIFY2(qAbs(ratio - scale) < 0.01, qPrintable(QStringLiteral("%1: ratio %2").arg(step).arg(ratio)));
        // Qt sees the task bar: the screen less its strip.
        const QRect workArea = physical(available, ratio);
        QVERIFY2(qAbs(workArea.bottom() + 1 - (screen.height() - taskBar)) <= 2 && workArea.top() == 0,
                 qPrintable(QStringLiteral("%1: available %2 px high").arg(step).arg(workArea.height())));

        QVERIFY2(available.contains(frame),
                 qPrintable(QStringLiteral("%1: window %2,%3 %4x%5 beyond %6x%7")
                                .arg(step).arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                                .arg(available.width()).arg(available.height())));
        QVERIFY2(fit.value(QStringLiteral("clipped")).toArray().isEmpty(),
                 QJsonDocument(fit.value(QStringLiteral("clipped")).toArray()).toJson().constData());
        QVERIFY(fit.value(QStringLiteral("createByIdVisible")).toBool());
        QVERIFY(available.contains(rectOf(fit, "createById")));
    }

    const QJsonObject start = fits.at(0);
    QCOMPARE(start.value(QStringLiteral("queuesScroll")).toInt() == 0, wholeListAtStart);
    const QJsonObject smallest = fits.at(1);
    const QJsonArray minimum = smallest.value(QStringLiteral("minimumSize")).toArray();
    QCOMPARE(rectOf(smallest, "frame").size(), QSize(minimum.at(0).toInt(), minimum.at(1).toInt()));
}

QTEST_GUILESS_MAIN(TestDisplayScale)
#include "tst_displayscale.moc"
