// The bare Qt peer of the program's start-up: an application object with
// the same style sheet, applied the same way, and an empty main window of
// the program's size.

#include <QApplication>
#include <QFile>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QFile styleSheet(QStringLiteral(":/resources/Dark.qss"));
    styleSheet.open(QIODevice::ReadOnly);
    app.setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    styleSheet.close();

    QMainWindow window;
    window.resize(850, 750);
    window.show();
    return app.exec();
}
