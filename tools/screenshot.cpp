// vantorel-screenshot <out.png>: renders the main window, in the dark
// theme and with the queue list filled, into a PNG without a display.

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QPixmap>
#include <QTextStream>

#include "ui/queuespanel.h"
#include "ui_mainwindow.h"

int main(int argc, char *argv[])
{
    // A picture for people to look at, the same on every machine: no display
    // is needed and nothing of the desktop's own theme leaks in.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        err << "usage: vantorel-screenshot <out.png>\n";
        return 2;
    }

    QFile styleSheet(QStringLiteral(":/resources/Dark.qss"));
    if (!styleSheet.open(QIODevice::ReadOnly)) {
        err << "the style sheet resource is missing\n";
        return 1;
    }
    app.setStyleSheet(QString::fromUtf8(styleSheet.readAll()));

    QMainWindow window;
    Ui_MainWindow form;
    form.setupUi(&window);
    populateQueuesPanel(form.widget_queues);
    window.show();
    QCoreApplication::processEvents();

    if (!window.grab().save(args.at(1), "PNG")) {
        err << "cannot write " << args.at(1) << '\n';
        return 1;
    }
    return 0;
}
