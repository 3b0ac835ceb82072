#include <QApplication>
#include <QMessageBox>
#include <QSslSocket>

#include "app/mainwindow.h"
#include "app/openglintegration.h"
#include "app/version.h"
#include "ui/darktheme.h"

int main(int argc, char *argv[])
{
    turnOffUnusedOpenGl();
    QApplication app(argc, argv);

    installDarkTheme(app);

    QGuiApplication::setDesktopFileName(QStringLiteral("Vantorel"));
    QCoreApplication::setApplicationName(QStringLiteral("Vantorel"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantorel"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1").arg(appVersion, 0, QLatin1Char(' ')));

    if (!QSslSocket::supportsSsl()) {
        QMessageBox::critical(nullptr, QStringLiteral("错误！"),
                              QStringLiteral("不支持SSL，请检查支持库或安装OpenSSL！"),
                              QMessageBox::Ok, QMessageBox::NoButton);
        return -1;
    }

    MainWindow window;
    window.show();
    return app.exec();
}
