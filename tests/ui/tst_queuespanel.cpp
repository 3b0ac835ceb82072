// The queue catalogue panel: the grid of queue names and numbers that
// fills the form's right-hand container, and the clicks on its rows.

#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QtTest>

#include "ui/queuelabel.h"
#include "ui/queuespanel.h"
#include "ui_mainwindow.h"

Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

const QString headerSheet = QStringLiteral("background-color: rgb(76,76,76);");

} // namespace

class TestQueuesPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fillsTheContainerOnce();
    void rows_data();
    void rows();
    void onlyHeadersLookLikeHeaders();
    void numbersArePlainDecimals();
    void windowOwnsLabels();
    void clicks_data();
    void clicks();

private:
    QLabel *cell(int row, int column) const;

    QMainWindow *window = nullptr;
    Ui_MainWindow ui;
    QGridLayout *grid = nullptr;
};

void TestQueuesPanel::init()
{
    window = new QMainWindow;
    ui.setupUi(window);
    populateQueuesPanel(ui.widget_queues);
    grid = qobject_cast<QGridLayout *>(ui.widget_queues->layout());
}

void TestQueuesPanel::cleanup()
{
    delete window;
    window = nullptr;
}

QLabel *TestQueuesPanel::cell(int row, int column) const
{
    QLayoutItem *item = grid->itemAtPosition(row, column);
    return item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
}

void TestQueuesPanel::fillsTheContainerOnce()
{
    QVERIFY(grid);
    QCOMPARE(ui.widget_queues->minimumWidth(), 200);
    QCOMPARE(ui.widget_queues->maximumWidth(), 200);
    QCOMPARE(grid->rowCount(), 34);
    QCOMPARE(grid->columnCount(), 2);
    QCOMPARE(grid->count(), 68);

    for (int i = 0; i < grid->count(); ++i) {
        QVERIFY(qobject_cast<QLabel *>(grid->itemAt(i)->widget()));
        QCOMPARE(grid->itemAt(i)->alignment(), Qt::Alignment());
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(rowSpan, 1);
        QCOMPARE(columnSpan, 1);
    }

    // Nothing of the window but the container is touched.
    QCOMPARE(ui.centralwidget->layout(), ui.horizontalLayout);
    QCOMPARE(ui.horizontalLayout->count(), 2);

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(ui.widget_queues->width(), 200);
}

void TestQueuesPanel::rows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("id");

    QTest::newRow("first header") << 0 << "普通模式" << "ID";
    QTest::newRow("first of group 1") << 1 << "匹配模式 征召" << "400";
    // Older lists swap these two; the game has numbered blind pick 430 and
    // ranked solo/duo 420 since 2016.
    QTest::newRow("blind pick") << 2 << "匹配模式 自选" << "430";
    QTest::newRow("ranked solo/duo, slash is ASCII") << 3 << "排位赛 单排/双排" << "420";
    QTest::newRow("last of group 1") << 15 << "新手教程 三" << "2020";
    QTest::newRow("second header") << 16 << "轮换游戏模式" << "ID";
    QTest::newRow("first of group 2") << 17 << "红月决" << "600";
    QTest::newRow("colon and bar are ASCII") << 28 << "奥德赛:淬炼 入门|一星" << "1030";
    QTest::newRow("last of group 2") << 33 << "极限闪击" << "1200";
}

void TestQueuesPanel::rows()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, id);

    QVERIFY(cell(row, 0) && cell(row, 1));
    QCOMPARE(cell(row, 0)->text(), name);
    QCOMPARE(cell(row, 1)->text(), id);
}

void TestQueuesPanel::onlyHeadersLookLikeHeaders()
{
    const QList<int> headerRows{0, 16};
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < 2; ++column) {
            QLabel *label = cell(row, column);
            QVERIFY(label);
            const bool header = headerRows.contains(row);
            QCOMPARE(label->styleSheet(), header ? headerSheet : QString());
            QCOMPARE(label->alignment(),
                     header ? Qt::Alignment(Qt::AlignCenter) : QLabel().alignment());
            // Rows show the hand of something to click; headers keep the
            // cursor of the window.
            if (header)
                QVERIFY(!label->testAttribute(Qt::WA_SetCursor));
            else
                QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        }
    }
}

void TestQueuesPanel::numbersArePlainDecimals()
{
    const QRegularExpression plainDecimal(QStringLiteral("^[1-9][0-9]*$"));
    QSet<QString> seen;
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (row == 0 || row == 16)
            continue;
        const QString number = cell(row, 1)->text();
        QVERIFY2(plainDecimal.match(number).hasMatch(), qPrintable(number));
        seen << number;
    }
    // 32 different queues, and the four-digit ones have no group separator.
    QCOMPARE(seen.size(), 32);
    QVERIFY(seen.contains(QStringLiteral("1090")));
    QVERIFY(seen.contains(QStringLiteral("2000")));
}

void TestQueuesPanel::windowOwnsLabels()
{
    QList<QPointer<QLabel>> labels;
    for (int i = 0; i < grid->count(); ++i) {
        auto *label = qobject_cast<QLabel *>(grid->itemAt(i)->widget());
        QCOMPARE(label->parentWidget(), ui.widget_queues);
        labels << label;
    }
    delete window;
    window = nullptr;
    for (const QPointer<QLabel> &label : labels)
        QVERIFY(label.isNull());
}

void TestQueuesPanel::clicks_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("releasedOnIt");
    QTest::addColumn<QList<int>>("picked");

    QTest::newRow("name") << 5 << 0 << Qt::LeftButton << true << QList<int>{450};
    QTest::newRow("its number") << 5 << 1 << Qt::LeftButton << true << QList<int>{450};
    QTest::newRow("four-digit number") << 10 << 1 << Qt::LeftButton << true << QList<int>{1090};
    QTest::newRow("last name of group 2") << 33 << 0 << Qt::LeftButton << true << QList<int>{1200};
    QTest::newRow("header") << 0 << 0 << Qt::LeftButton << true << QList<int>{};
    QTest::newRow("ID header of group 2") << 16 << 1 << Qt::LeftButton << true << QList<int>{};
    QTest::newRow("right button") << 5 << 0 << Qt::RightButton << true << QList<int>{};
    QTest::newRow("let go off the row") << 5 << 0 << Qt::LeftButton << false << QList<int>{};
}

void TestQueuesPanel::clicks()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, releasedOnIt);
    QFETCH(QList<int>, picked);

    QList<int> seen;
    const QList<QueueLabel *> rows = ui.widget_queues->findChildren<QueueLabel *>();
    QCOMPARE(rows.size(), 64);
    for (QueueLabel *label : rows)
        connect(label, &QueueLabel::picked, this, [&seen](int id) { seen << id; });
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QLabel *label = cell(row, column);
    const QPoint middle = label->rect().center();
    QTest::mousePress(label, button, {}, middle);
    QTest::mouseRelease(label, button, {},
                        releasedOnIt ? middle : QPoint(label->width() + 20, middle.y()));
    QCOMPARE(seen, picked);
}

QTEST_MAIN(TestQueuesPanel)
#include "tst_queuespanel.moc"
