#ifndef VIRTUALDISPLAY_H
#define VIRTUALDISPLAY_H

#include <QProcess>
#include <QRect>
#include <QSize>
#include <QtTest>

// An X display of a test's own (Xvfb, package xvfb) with a screen of the
// given size and dots per inch, where a desktop's task bar takes a strip at
// the bottom: the work area that a window manager announces on the root
// window (_NET_WORKAREA, set with xprop from x11-utils) leaves it out, and
// Qt's xcb platform takes it as the screen's available geometry.
struct VirtualDisplay
{
    QProcess xvfb;
    QProcess windowManager;
    QString name; // ":N", for DISPLAY

    bool start(const QSize &screen, int dpi, int taskBar)
    {
        // -displayfd 1: Xvfb picks a free number and says which once it
        // takes connections. -noreset keeps the work area when the last
        // client leaves.
        xvfb.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                    QStringLiteral("-dpi"), QString::number(dpi), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                    QStringLiteral("-noreset")});
        if (!xvfb.waitForStarted()
            || !QTest::qWaitFor([this] { return xvfb.canReadLine() || xvfb.state() == QProcess::NotRunning; }, 10000)
            || !xvfb.canReadLine())
            return false;
        name = QLatin1Char(':') + QString::fromLatin1(xvfb.readLine().trimmed());
        const QRect workArea(0, 0, screen.width(), screen.height() - taskBar);
        return QProcess::execute(QStringLiteral("xprop"),
                                 {QStringLiteral("-display"), name, QStringLiteral("-root"), QStringLiteral("-format"),
                                  QStringLiteral("_NET_WORKAREA"), QStringLiteral("32c"), QStringLiteral("-set"),
                                  QStringLiteral("_NET_WORKAREA"),
                                  QStringLiteral("%1,%2,%3,%4").arg(workArea.x()).arg(workArea.y())
                                      .arg(workArea.width()).arg(workArea.height())})
            == 0;
    }

    // A window manager (openbox, package openbox) that frames each window
    // with a title bar and borders, as a desktop does. It announces its own
    // work area, the whole screen: it knows of no task bar.
    bool startWindowManager()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), name);
        windowManager.setProcessEnvironment(env);
        windowManager.start(QStringLiteral("openbox"), QStringList());
        // It is ready once it has announced itself on the root window.
        return windowManager.waitForStarted() && QTest::qWaitFor([this] {
            QProcess xprop;
            xprop.start(QStringLiteral("xprop"), {QStringLiteral("-display"), name, QStringLiteral("-root"),
                                                  QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            return xprop.waitForFinished() && xprop.readAll().contains("window id");
        }, 10000);
    }

    ~VirtualDisplay()
    {
        for (QProcess *process : {&windowManager, &xvfb}) {
            process->terminate();
            process->waitForFinished(5000);
        }
    }

};

#endif
