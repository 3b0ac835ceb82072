// Decoding and showing the client's queue list, beside the least a Qt
// program could do with it. One run per process, in the window's form
// under the program's style sheet, after the window has been shown and
// painted once. Prints
//   time <ns>   the timed part
//   rows <n>    rows of queues it added to the panel
//   bytes <n>   the list's size
//
//   bench-queues ours <queues>
//       decodeQueues, then the queue panel shows the list: the marks of the
//       fixed rows, the third group with its cut names; laid out, painted
//   bench-queues peer <queues> <rows>
//       QJsonDocument::fromJson of the same list, then <rows> rows of two
//       plain QLabels added to a grid of 34 rows like the fixed ones, the
//       container hidden meanwhile as the panel does; laid out, painted
//
// The list: <queues> entries in the shape of today's client, made from the
// simulated client's list with new ids, so that its mix of states and of
// names shared by several queues stays.

#include <QApplication>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>

#include <cstdio>

#include "api/clientqueues.h"
#include "measure.h"
#include "tools/simulatedclient/simulatedqueues.h"
#include "ui/darktheme.h"
#include "ui/queuespanel.h"
#include "ui_mainwindow.h"

namespace {

QByteArray queueList(int count)
{
    const QJsonArray source = QJsonDocument::fromJson(SimulatedQueues().answer().body).array();
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        QJsonObject queue = source.at(i % source.size()).toObject();
        // The first round keeps the real ids, among them the fixed rows'.
        if (i >= source.size())
            queue.insert(QStringLiteral("id"), 3000 + i);
        list.append(queue);
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// Added widgets are shown from the event loop; then the panel is painted.
void layOutAndPaint(QWidget *container)
{
    QCoreApplication::processEvents();
    container->repaint();
}

std::int64_t ours(QWidget *container, const QByteArray &body, int *rows)
{
    QueuesPanel *panel = populateQueuesPanel(container);
    panel->setHighestQueueId(10000);
    layOutAndPaint(container);

    const std::int64_t start = Measure::nowNs();
    const std::optional<QList<ClientQueue>> queues = decodeQueues(body);
    if (queues)
        panel->showClientQueues(*queues);
    layOutAndPaint(container);
    const std::int64_t elapsed = Measure::nowNs() - start;

    const QList<QueuesInfo> offers = panel->catalogue().clientOffers(10000);
    *rows = queues ? std::min(int(offers.size()), QueuesPanel::maxOfferRows) : -1;
    return elapsed;
}

std::int64_t peer(QWidget *container, const QByteArray &body, int rows)
{
    auto *grid = new QGridLayout(container);
    container->setFixedWidth(200);
    for (int row = 0; row < 34; ++row) {
        grid->addWidget(new QLabel(QStringLiteral("极地大乱斗")), row, 0);
        grid->addWidget(new QLabel(QString::number(row)), row, 1);
    }
    layOutAndPaint(container);

    // Hidden while the rows are added, as the panel does: shown one by one
    // from the event loop, each row would lay the window out anew.
    const std::int64_t start = Measure::nowNs();
    const QJsonArray list = QJsonDocument::fromJson(body).array();
    container->hide();
    for (int i = 0; i < rows && i < list.size(); ++i) {
        const QJsonObject queue = list.at(i).toObject();
        grid->addWidget(new QLabel(queue.value(QStringLiteral("name")).toString()), 34 + i, 0);
        grid->addWidget(new QLabel(QString::number(queue.value(QStringLiteral("id")).toInt())), 34 + i, 1);
    }
    container->show();
    layOutAndPaint(container);
    return Measure::nowNs() - start;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installDarkTheme(app);
    const QStringList args = QCoreApplication::arguments();
    const QString side = args.value(1);
    const int count = args.value(2).toInt();
    if ((side != QLatin1String("ours") && side != QLatin1String("peer")) || count <= 0) {
        std::fputs("usage: bench-queues ours <queues>\n"
                   "       bench-queues peer <queues> <rows>\n", stderr);
        return 2;
    }

    QMainWindow window;
    Ui_MainWindow ui;
    ui.setupUi(&window);
    window.show();
    const QByteArray body = queueList(count);

    int rows = args.value(3).toInt();
    const std::int64_t elapsed = side == QLatin1String("ours") ? ours(ui.widget_queues, body, &rows)
                                                                : peer(ui.widget_queues, body, rows);
    std::printf("time %lld\nrows %d\nbytes %d\n", static_cast<long long>(elapsed), rows, int(body.size()));
    return rows >= 0 ? 0 : 1;
}
