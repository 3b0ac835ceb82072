#ifndef WINDOWFIT_H
#define WINDOWFIT_H

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QtTest>

// Checks of one "fit" line of the driven program (tests/driver): where its
// window lay on a screen of `screen` pixels at `scale` (1.5 at 150 %) with a
// task bar `taskBar` pixels high at the bottom. Shared by the tests of the
// Linux program on Xvfb and of the Windows program under wine. Check
// QTest::currentTestFailed() after the call.

inline QRect fitRect(const QJsonObject &fit, const char *key)
{
    const QJsonArray r = fit.value(QLatin1String(key)).toArray();
    return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
}

inline void verifyFit(const QJsonObject &fit, const QSize &screen, double scale, int taskBar)
{
    const QString step = fit.value(QStringLiteral("fit")).toString();
    const double ratio = fit.value(QStringLiteral("devicePixelRatio")).toDouble();
    const QRect available = fitRect(fit, "available");
    const QRect frame = fitRect(fit, "frame");

    // Qt scales by the screen's own factor: 1.25 and 1.5 as they are. Xvfb
    // keeps its size in whole millimetres, so its dpi is a little off.
    QVERIFY2(qAbs(ratio - scale) < 0.01, qPrintable(QStringLiteral("%1: ratio %2").arg(step).arg(ratio)));
    // Qt sees the task bar: the screen less its strip, in the screen's pixels.
    const int workAreaBottom = qRound((available.y() + available.height()) * ratio);
    QVERIFY2(available.y() == 0 && qAbs(workAreaBottom - (screen.height() - taskBar)) <= 2,
             qPrintable(QStringLiteral("%1: available area ends at %2 px").arg(step).arg(workAreaBottom)));

    QVERIFY2(available.contains(frame),
             qPrintable(QStringLiteral("%1: window %2,%3 %4x%5 beyond %6x%7")
                            .arg(step).arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                            .arg(available.width()).arg(available.height())));
    QVERIFY2(fit.value(QStringLiteral("clipped")).toArray().isEmpty(),
             QJsonDocument(fit.value(QStringLiteral("clipped")).toArray()).toJson().constData());
    QVERIFY(fit.value(QStringLiteral("createByIdVisible")).toBool());
    QVERIFY(available.contains(fitRect(fit, "createById")));

    // The lobby panel is whole: on the screen, with its room.
    const QJsonObject lobby = fit.value(QStringLiteral("lobbyPanel")).toObject();
    const QRect panel = fitRect(lobby, "rect");
    QVERIFY2(lobby.value(QStringLiteral("visible")).toBool(), qPrintable(step));
    QVERIFY2(available.contains(panel), qPrintable(QStringLiteral("%1: the lobby panel %2,%3 %4x%5 beyond the screen")
                                                       .arg(step).arg(panel.x()).arg(panel.y())
                                                       .arg(panel.width()).arg(panel.height())));
    QVERIFY2(panel.height() >= lobby.value(QStringLiteral("needs")).toInt(),
             qPrintable(QStringLiteral("%1: the lobby panel is %2 high, it needs %3")
                            .arg(step).arg(panel.height()).arg(lobby.value(QStringLiteral("needs")).toInt())));

    // The line of the last press reads whole: on the screen, and as high as
    // its wrapped text needs.
    const QJsonObject outcome = fit.value(QStringLiteral("outcome")).toObject();
    if (!outcome.value(QStringLiteral("text")).toString().isEmpty()) {
        const QRect line = fitRect(outcome, "rect");
        QVERIFY2(outcome.value(QStringLiteral("visible")).toBool(), qPrintable(step));
        QVERIFY2(available.contains(line), qPrintable(QStringLiteral("%1: the line %2,%3 %4x%5 beyond the screen")
                                                          .arg(step).arg(line.x()).arg(line.y())
                                                          .arg(line.width()).arg(line.height())));
        QVERIFY2(line.height() >= outcome.value(QStringLiteral("needs")).toInt(),
                 qPrintable(QStringLiteral("%1: the line is %2 high, its text needs %3")
                                .arg(step).arg(line.height()).arg(outcome.value(QStringLiteral("needs")).toInt())));
    }
}

#endif
