#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QSslSocket>

#include "app/mainwindow.h"
#include "app/openglintegration.h"
#include "app/screenfit.h"
#include "app/translation.h"
#include "app/version.h"
#include "ui/darktheme.h"

int main(int argc, char *argv[])
{
    turnOffUnusedOpenGl();

    // Windows laptops run at 125 % or 150 %: sizes in the form are logical
    // pixels, scaled by the screen's own factor, 1.25 or 1.5 and not rounded
    // to 1 or 2. Only possible before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    QApplication app(argc, argv);

    // The window speaks the system's display language (on Windows the
    // display language, not the formats), from the first box on.
    installTranslation(translationFor(QLocale::system().uiLanguages()));
    installDarkTheme(app);

    QGuiApplication::setDesktopFileName(QStringLiteral("Vantorel"));
    QCoreApplication::setApplicationName(QStringLiteral("Vantorel"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantorel"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1").arg(appVersion, 0, QLatin1Char(' ')));

    if (!QSslSocket::supportsSsl()) {
        QMessageBox::critical(nullptr, QCoreApplication::translate("main", "错误！"),
                              QCoreApplication::translate("main", "不支持SSL，请检查支持库或安装OpenSSL！"),
                              QMessageBox::Ok, QMessageBox::NoButton);
        return -1;
    }

    MainWindow window;
    fitOnScreen(&window);
    window.show();
    return app.exec();
}
