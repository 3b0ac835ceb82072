// The bare Qt peer of the program's start-up: an application object with
// the same style sheet, applied the same way, and an empty main window of
// the program's size, which the runner reads off the program's own run
// (the window fits the screen, so it is not a constant).
//
//   bench-bare-window <width> <height>

#include <QApplication>
#include <QFile>
#include <QMainWindow>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    const QStringList arguments = QCoreApplication::arguments();
    bool widthOk = false;
    bool heightOk = false;
    const int width = arguments.value(1).toInt(&widthOk);
    const int height = arguments.value(2).toInt(&heightOk);
    if (arguments.size() != 3 || !widthOk || !heightOk || width <= 0 || height <= 0) {
        std::fputs("usage: bench-bare-window <width> <height>\n", stderr);
        return 2;
    }

    QFile styleSheet(QStringLiteral(":/resources/Dark.qss"));
    styleSheet.open(QIODevice::ReadOnly);
    app.setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    styleSheet.close();

    QMainWindow window;
    window.resize(width, height);
    window.show();
    return app.exec();
}
