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

// Qt Test cases that build the real main window, let populateQueuesPanel() fill its right-hand
// container, and check the resulting label grid cell by cell. The first tests look at the fixed
// rows and their clicks; the later ones feed the panel hand-made ClientQueue lists or a failure
// text and read back marks, tool tips, an extra group from row 34 on, and state signals. init()
// and cleanup() give each test function and data row a fresh window, and the tests reach the
// labels through the shared window, ui, grid and panel members. Expected positions rest on a fixed
// layout: headers in rows 0 and 16, queues in 1 to 15 and 17 to 33.
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// Compared as an exact string with styleSheet(), so even a change of spacing in the panel's own
// sheet makes the header checks fail.
const QString headerSheet = QStringLiteral("background-color: rgb(76,76,76);");

// Builds a list entry with defaults that suit an offered queue. visible and enabled are not set
// here, so they keep ClientQueue's own defaults; switchedOff() overrides them.
ClientQueue queue(int id, const QString &name, const QString &description = QString(),
                  ClientQueue::Availability availability = ClientQueue::Availability::Available)
{
    ClientQueue entry;
    entry.id = id;
    entry.name = name;
    // Tests for null, not for empty: leaving the argument out copies the name into the
    // description, so such a queue has nothing in its description that tells it apart from a
    // namesake. With a null name as well, both stay null.
    entry.description = description.isNull() ? name : description;
    entry.availability = availability;
    return entry;
}

// Works on a copy and leaves availability alone, so an entry that started as Available is closed
// by these two flags only.
ClientQueue switchedOff(ClientQueue entry, bool visible, bool enabled)
{
    entry.isVisible = visible;
    entry.isEnabled = enabled;
    return entry;
}

// The labels of the panel's client rows (those after the two fixed groups)
// that are shown narrower than their text needs: a screen shows them cut
// off. Labels that wrap are left out.
QStringList clippedLabels(const QGridLayout *grid)
{
    QStringList clipped;
    for (int i = 0; i < grid->count(); ++i) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        const auto *label = qobject_cast<const QLabel *>(grid->itemAt(i)->widget());
        // Rows 0 to 33 are the fixed groups, hence the 34. Hidden labels are skipped, so a caller
        // must show the window and let the layout run first; otherwise the list comes back empty
        // whatever the texts are.
        if (row >= 34 && label->isVisible() && !label->wordWrap() && label->width() < label->sizeHint().width())
            clipped.append(QStringLiteral("%1 (%2 < %3)").arg(label->text()).arg(label->width()).arg(label->sizeHint().width()));
    }
    return clipped;
}

} // namespace

using Availability = ClientQueue::Availability;
// addColumn() and QFETCH carry values through the meta-type system, and offers_data() has a column
// of this type.
Q_DECLARE_METATYPE(QList<ClientQueue>)

class TestQueuesPanel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, and again for each row
    // of a _data table, so no marks or offers carry over from one case to the next.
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

    // The chosen client's queue list
    void marks_data();
    void marks();
    void offers_data();
    void offers();
    void offerRowsAreClickable();
    void longNamesAreCutWithTheirToolTip_data();
    void longNamesAreCutWithTheirToolTip();
    void thousandsOfOffers();
    void failureLine();
    void forgettingRestoresThePlainList();

private:
    // Returns null where the grid has no label at that position. A label that spans both columns
    // is returned for column 0 and for column 1 alike, which offerRows() relies on.
    QLabel *cell(int row, int column) const;
    QStringList offerRows() const;

    // Owned by the test and deleted in cleanup(). The pointers in ui, and grid, point into this
    // window's object tree, so they are valid only between init() and the deletion of the window.
    QMainWindow *window = nullptr;
    Ui_MainWindow ui;
    QGridLayout *grid = nullptr;
    QueuesPanel *panel = nullptr;
};

void TestQueuesPanel::init()
{
    window = new QMainWindow;
    ui.setupUi(window);
    // setupUi() has to come first, since it creates the container passed here. The layout is read
    // only after this call, because the panel's grid is what the tests want.
    panel = populateQueuesPanel(ui.widget_queues);
    grid = qobject_cast<QGridLayout *>(ui.widget_queues->layout());
}

void TestQueuesPanel::cleanup()
{
    delete window;
    // Deleting a null pointer does nothing, so a test may delete the window itself as long as it
    // also resets this member, as windowOwnsLabels() does.
    window = nullptr;
}

QLabel *TestQueuesPanel::cell(int row, int column) const
{
    QLayoutItem *item = grid->itemAtPosition(row, column);
    return item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
}

void TestQueuesPanel::fillsTheContainerOnce()
{
    // QVERIFY leaves the function on failure, which keeps the lines below from using a null grid
    // when the container has no layout or one of another kind.
    QVERIFY(grid);
    QCOMPARE(ui.widget_queues->minimumWidth(), 200);
    QCOMPARE(ui.widget_queues->maximumWidth(), 200);
    QCOMPARE(grid->rowCount(), 34);
    QCOMPARE(grid->columnCount(), 2);
    // 34 rows of two labels: 2 header rows and 32 queue rows. A panel filled twice would not give
    // this count.
    QCOMPARE(grid->count(), 68);

    for (int i = 0; i < grid->count(); ++i) {
        QVERIFY(qobject_cast<QLabel *>(grid->itemAt(i)->widget()));
        // An empty alignment lets a label take up its whole cell; with one set, the label would
        // shrink towards its size hint and leave part of the row outside it.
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
    // The limits above are only settings; this is the width the layout really gives once the
    // window is on screen.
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

    // Stops here if either label is missing, before its text is read.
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
            // Queue rows are held against a freshly made QLabel, so they must keep Qt's default
            // alignment, whatever that is.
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
    // Rules out signs, leading zeros and group separators: "1090" matches, "1,090" and "0400" do
    // not.
    const QRegularExpression plainDecimal(QStringLiteral("^[1-9][0-9]*$"));
    QSet<QString> seen;
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (row == 0 || row == 16)
            continue;
        const QString number = cell(row, 1)->text();
        QVERIFY2(plainDecimal.match(number).hasMatch(), qPrintable(number));
        // A set drops duplicates, so a number used in two rows would leave fewer than 32 entries
        // at the end.
        seen << number;
    }
    // 32 different queues, and the four-digit ones have no group separator.
    QCOMPARE(seen.size(), 32);
    QVERIFY(seen.contains(QStringLiteral("1090")));
    QVERIFY(seen.contains(QStringLiteral("2000")));
}

void TestQueuesPanel::windowOwnsLabels()
{
    // QPointer turns null by itself when its object is destroyed, so the labels can be checked
    // after the window is gone without touching freed memory.
    QList<QPointer<QLabel>> labels;
    for (int i = 0; i < grid->count(); ++i) {
        auto *label = qobject_cast<QLabel *>(grid->itemAt(i)->widget());
        QCOMPARE(label->parentWidget(), ui.widget_queues);
        labels << label;
    }
    delete window;
    // Without this, cleanup() would delete the same window a second time.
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
    // A list rather than one number, so that a case can expect no signal at all and a signal sent
    // twice is noticed too.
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
    // 32 queue rows of two labels each. The four header labels are not QueueLabel objects, which
    // is why the header cases can expect no pick.
    QCOMPARE(rows.size(), 64);
    // Listens to each label directly; the panel's own picked signal is covered by
    // offerRowsAreClickable(). The lambda refers to a local list, which is fine because the clicks
    // all happen inside this function.
    for (QueueLabel *label : rows)
        connect(label, &QueueLabel::picked, this, [&seen](int id) { seen << id; });
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QLabel *label = cell(row, column);
    const QPoint middle = label->rect().center();
    QTest::mousePress(label, button, {}, middle);
    // Both events are sent to the same label. The second position lies 20 pixels past its right
    // edge, so the label sees a release outside itself, as when the user drags away before letting
    // go.
    QTest::mouseRelease(label, button, {},
                        releasedOnIt ? middle : QPoint(label->width() + 20, middle.y()));
    QCOMPARE(seen, picked);
}

// The third group, one "id name" line a row, after its header.
QStringList TestQueuesPanel::offerRows() const
{
    QStringList rows;
    if (!cell(34, 0) || cell(34, 0)->text() != QStringLiteral("客户端提供"))
        return rows;
    // Ends at the first row without two separate labels. That is either the end of the grid or a
    // line spanning both columns, for which cell() gives the same label twice, so a closing remark
    // is not counted as an offer.
    for (int row = 35; cell(row, 0) && cell(row, 1) && cell(row, 0) != cell(row, 1); ++row)
        rows.append(cell(row, 1)->text() + QLatin1Char(' ') + cell(row, 0)->text());
    return rows;
}

void TestQueuesPanel::marks_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("dimmed");
    QTest::addColumn<QString>("toolTip");

    // The tool tips are rich text, with %1 standing for the client's name. That is why the name
    // holding markup is expected in escaped form further down.
    const QString offered = QStringLiteral("<p>客户端目前提供此队列。<br>客户端中的名称：%1</p>");
    const QString off = QStringLiteral("<p>客户端目前未开放此队列。<br>客户端中的名称：%1</p>");
    const QString notAllowed = QStringLiteral("<p>此账号不满足此队列的条件。<br>客户端中的名称：%1</p>");
    // Two offered queues named alike are told apart by their descriptions.
    QTest::newRow("offered, named like another") << 1 << false << offered.arg(QStringLiteral("匹配模式 征召模式"));
    QTest::newRow("the other") << 2 << false << offered.arg(QStringLiteral("匹配模式 自选模式"));
    QTest::newRow("hidden") << 3 << true << off.arg(QStringLiteral("排位赛 单排/双排"));
    QTest::newRow("disabled") << 4 << true << off.arg(QStringLiteral("排位赛 灵活排位"));
    QTest::newRow("platform disabled") << 5 << true << off.arg(QStringLiteral("极地大乱斗"));
    QTest::newRow("closed to the account") << 6 << true << notAllowed.arg(QStringLiteral("冠军杯赛"));
    QTest::newRow("a state not known here") << 7 << true << off.arg(QStringLiteral("入门"));
    QTest::newRow("no name from the client") << 13 << true << QStringLiteral("<p>客户端目前未开放此队列。</p>");
    QTest::newRow("name that looks like markup") << 14 << false << offered.arg(QStringLiteral("&lt;b&gt;二&lt;/b&gt;"));
    QTest::newRow("not listed") << 17 << true << QStringLiteral("<p>客户端的队列列表中没有此队列。</p>");
    QTest::newRow("not listed, group 2") << 33 << true << QStringLiteral("<p>客户端的队列列表中没有此队列。</p>");
}

void TestQueuesPanel::marks()
{
    QFETCH(int, row);
    QFETCH(bool, dimmed);
    QFETCH(QString, toolTip);
    // Rows 1 to 7 stand for 400, 430, 420, 440, 450, 700 and 830, and rows 13 and 14 for 2000 and
    // 2010. Queues 600 (row 17) and 1200 (row 33) are absent here on purpose of the "not listed"
    // cases.
    panel->showClientQueues({
        queue(400, QStringLiteral("匹配模式"), QStringLiteral("征召模式")),
        queue(430, QStringLiteral("匹配模式"), QStringLiteral("自选模式")),
        switchedOff(queue(420, QStringLiteral("排位赛 单排/双排")), false, true),
        switchedOff(queue(440, QStringLiteral("排位赛 灵活排位")), true, false),
        queue(450, QStringLiteral("极地大乱斗"), QString(), Availability::PlatformDisabled),
        queue(700, QStringLiteral("冠军杯赛"), QString(), Availability::DoesntMeetRequirements),
        queue(830, QStringLiteral("入门"), QString(), Availability::Unrecognised),
        queue(2000, QString(), QString(), Availability::PlatformDisabled),
        queue(2010, QStringLiteral("<b>二</b>")),
    });

    QCOMPARE(panel->clientState(), QueuesPanel::ClientState::Listed);
    for (int column : {0, 1}) {
        // A property that was never set reads as an invalid QVariant, and toBool() makes that
        // false, so an unmarked label need not carry the property.
        QCOMPARE(cell(row, column)->property("dimmed").toBool(), dimmed);
        QCOMPARE(cell(row, column)->toolTip(), toolTip);
    }
    // The rows stay as they are, and clickable.
    QCOMPARE(cell(row, 0)->text(), QueueCatalogue::fixedGroups().at(row < 16 ? 0 : 1).queues.at(row < 16 ? row - 1 : row - 17).name);
    QVERIFY(qobject_cast<QueueLabel *>(cell(row, 0)));
    QCOMPARE(cell(row, 0)->cursor().shape(), Qt::PointingHandCursor);
}

void TestQueuesPanel::offers_data()
{
    QTest::addColumn<QList<ClientQueue>>("queues");
    QTest::addColumn<QStringList>("rows");

    // Of the six, 450 already has a fixed row, 490 is invisible, and 1710 and 1100 are not
    // available. 480 and 2400 remain, and they are sorted although 2400 comes first in the list.
    QTest::newRow("by id; fixed and not offered ones left out")
        << QList<ClientQueue>{queue(2400, QStringLiteral("海克斯大乱斗")), queue(480, QStringLiteral("快速模式")),
                              queue(450, QStringLiteral("极地大乱斗")),
                              switchedOff(queue(490, QStringLiteral("快速匹配")), false, true),
                              queue(1710, QStringLiteral("斗魂竞技场"), QString(), Availability::PlatformDisabled),
                              queue(1100, QStringLiteral("云顶之弈"), QString(), Availability::DoesntMeetRequirements)}
        << QStringList{"480 快速模式", "2400 海克斯大乱斗"};
    // The description is added only where it helps: 1810 and 1820 differ in it, while 1700 and
    // 1710 repeat their name as description and so show the name alone.
    QTest::newRow("one name, two queues")
        << QList<ClientQueue>{queue(1820, QStringLiteral("无尽狂潮"), QStringLiteral("双人")),
                              queue(1810, QStringLiteral("无尽狂潮"), QStringLiteral("单人")),
                              queue(1700, QStringLiteral("斗魂竞技场")), queue(1710, QStringLiteral("斗魂竞技场"))}
        << QStringList{"1700 斗魂竞技场", "1710 斗魂竞技场", "1810 无尽狂潮 单人", "1820 无尽狂潮 双人"};
    QTest::newRow("no name: the description, or a word for none")
        << QList<ClientQueue>{queue(3100, QString(), QStringLiteral("自选 自定义")), queue(3140, QString(), QString())}
        << QStringList{"3100 自选 自定义", "3140 （无名称）"};
    // With the limit of 10000 set in offers(), both ends count as valid: 0 and 10000 stay, -1 and
    // 10001 go.
    QTest::newRow("only the numbers the box takes")
        << QList<ClientQueue>{queue(10001, QStringLiteral("太大")), queue(10000, QStringLiteral("最大")),
                              queue(-1, QStringLiteral("负数")), queue(0, QStringLiteral("零"))}
        << QStringList{"0 零", "10000 最大"};
    QTest::newRow("an id listed twice: its first entry")
        << QList<ClientQueue>{queue(480, QStringLiteral("快速模式")), queue(480, QStringLiteral("别名"))}
        << QStringList{"480 快速模式"};
    QTest::newRow("nothing beyond the fixed rows: no group")
        << QList<ClientQueue>{queue(400, QStringLiteral("匹配模式"))} << QStringList();
    QTest::newRow("empty list: no group") << QList<ClientQueue>() << QStringList();
}

void TestQueuesPanel::offers()
{
    QFETCH(QList<ClientQueue>, queues);
    QFETCH(QStringList, rows);
    panel->setHighestQueueId(10000);
    panel->showClientQueues(queues);

    QCOMPARE(offerRows(), rows);
    // Nothing after the group.
    QCOMPARE(grid->count(), 68 + (rows.isEmpty() ? 0 : 2 + 2 * rows.size()));
    if (!rows.isEmpty()) {
        QCOMPARE(cell(34, 1)->text(), QStringLiteral("ID"));
        QCOMPARE(cell(34, 0)->styleSheet(), headerSheet);
        QCOMPARE(cell(34, 1)->styleSheet(), headerSheet);
    }
}

void TestQueuesPanel::offerRowsAreClickable()
{
    QList<int> seen;
    connect(panel, &QueuesPanel::picked, this, [&seen](int id) { seen << id; });
    // No limit is set in this test, so the panel's initial one has to let 2400 through. Sorted by
    // id, 480 lands in row 35 and 2400 in row 36.
    panel->showClientQueues({queue(480, QStringLiteral("快速模式")), queue(2400, QStringLiteral("海克斯大乱斗"))});
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QTest::mouseClick(cell(35, 0), Qt::LeftButton);
    QTest::mouseClick(cell(36, 1), Qt::LeftButton);
    QTest::mouseClick(cell(34, 0), Qt::LeftButton); // the header
    QTest::mouseClick(cell(4, 1), Qt::LeftButton);  // a fixed row, marked now
    // The outer parentheses keep the preprocessor from taking the commas in the braces as
    // separators between macro arguments. The header click adds nothing, and 440 shows that a
    // dimmed row still picks.
    QCOMPARE(seen, (QList<int>{480, 2400, 440}));
    QCOMPARE(cell(35, 0)->cursor().shape(), Qt::PointingHandCursor);
}

void TestQueuesPanel::longNamesAreCutWithTheirToolTip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("inToolTip");

    const QString longer = QStringLiteral("极地大乱斗 召唤师峡谷 无限火力 克隆大作战");
    const QString endless = QString(100000, QChar(0x961F)); // 队
    QTest::newRow("short") << QStringLiteral("快速模式") << false << QStringLiteral("快速模式");
    QTest::newRow("longer than the column") << longer << true << longer;
    // The tool tip is limited too: 200 characters must be followed directly by the ellipsis and
    // the closing tag, so the full 100,000 would not match.
    QTest::newRow("100,000 characters") << endless << true << QString(200, QChar(0x961F)) + QStringLiteral("…</p>");
    QTest::newRow("ASCII without a break") << QString(300, QLatin1Char('W')) << true << QString(200, QLatin1Char('W'));
    // The client's text, never markup.
    QTest::newRow("markup") << QStringLiteral("<i>粗</i>") << false << QStringLiteral("&lt;i&gt;粗&lt;/i&gt;");
}

// The panel keeps its width: a name longer than its column ends in "…",
// and its tool tip holds it, and no label is shown narrower than its text.
void TestQueuesPanel::longNamesAreCutWithTheirToolTip()
{
    QFETCH(QString, name);
    QFETCH(bool, cut);
    QFETCH(QString, inToolTip);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    panel->setHighestQueueId(10000);
    panel->showClientQueues({queue(9999, name), queue(480, QStringLiteral("快速模式"))});
    // Lets the pending layout requests run, so the widths measured below belong to the new rows.
    QCoreApplication::processEvents();

    // 480 sorts before 9999, so the name under test is in row 36, though it was passed first.
    QLabel *label = cell(36, 0);
    QCOMPARE(cell(36, 1)->text(), QStringLiteral("9999"));
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text().endsWith(QStringLiteral("…")), cut);
    if (!cut)
        QCOMPARE(label->text(), name);
    else
        QVERIFY(name.startsWith(label->text().chopped(1)));
    // Only the start of the tool tip goes into the failure message, as it can be long.
    QVERIFY2(label->toolTip().contains(inToolTip), qPrintable(label->toolTip().left(300)));
    QCOMPARE(cell(36, 1)->toolTip(), label->toolTip());
    QCOMPARE(ui.widget_queues->width(), 200);
    QVERIFY2(clippedLabels(grid).isEmpty(), qPrintable(clippedLabels(grid).join(QLatin1Char('\n'))));
}

void TestQueuesPanel::thousandsOfOffers()
{
    QList<ClientQueue> queues;
    // 5000 queues, 3000 to 7999. The id % 40 extra characters make the names differ in length from
    // 0 to 39 added characters, so both short and overlong ones reach the layout.
    for (int id = 3000; id < 8000; ++id)
        queues.append(queue(id, QStringLiteral("队列 %1 ").arg(id) + QString(id % 40, QChar(0x961F))));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    panel->setHighestQueueId(10000);
    panel->showClientQueues(queues);
    QCoreApplication::processEvents();

    const QStringList rows = offerRows();
    QCOMPARE(rows.size(), QueuesPanel::maxOfferRows);
    QVERIFY(rows.first().startsWith(QStringLiteral("3000 队列 3000")));
    // Rows 3000 to 3099 make 100, so maxOfferRows is 100 and 5000 - 100 = 4900 are reported as
    // left out. Only the number is checked here, since this name has 19 added characters and may
    // be cut.
    QVERIFY(rows.last().startsWith(QStringLiteral("3099 ")));
    auto *more = ui.widget_queues->findChild<QLabel *>(QStringLiteral("lbl_clientQueuesMore"));
    QVERIFY(more);
    QCOMPARE(more->text(), QStringLiteral("另有 4900 个客户端提供的队列未列出"));
    // The remark follows the last offer directly: the group header is row 34, offers start at 35,
    // and this is row 135.
    QCOMPARE(grid->itemAtPosition(35 + QueuesPanel::maxOfferRows, 0)->widget(), more);
    QCOMPARE(ui.widget_queues->width(), 200);
    QVERIFY2(clippedLabels(grid).isEmpty(), qPrintable(clippedLabels(grid).join(QLatin1Char('\n'))));
}

void TestQueuesPanel::failureLine()
{
    // Starts from a list that adds a group and dims row 5, so the checks below show that the
    // failure removes both.
    panel->showClientQueues({queue(480, QStringLiteral("快速模式")), queue(450, QStringLiteral("极地大乱斗"), QString(),
                                                                           Availability::PlatformDisabled)});
    panel->showClientFailure(QStringLiteral("客户端没有提供队列列表（HTTP 404） & <更多>"));

    QCOMPARE(panel->clientState(), QueuesPanel::ClientState::Failed);
    QLabel *line = cell(34, 0);
    QVERIFY(line);
    QCOMPARE(line->objectName(), QStringLiteral("lbl_queuesFailure"));
    // The label shows a fixed sentence; the reason passed in appears only in the tool tip, escaped
    // because that is rich text.
    QCOMPARE(line->text(), QStringLiteral("未能读取客户端的队列列表"));
    QCOMPARE(line->toolTip(), QStringLiteral("<p>客户端没有提供队列列表（HTTP 404） &amp; &lt;更多&gt;</p>"));
    QVERIFY(line->wordWrap());
    int row, column, rowSpan, columnSpan;
    grid->getItemPosition(grid->indexOf(line), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(columnSpan, 2);
    // The plain list: no marks, no third group.
    QCOMPARE(grid->count(), 69);
    QCOMPARE(cell(5, 0)->property("dimmed").toBool(), false);
    QCOMPARE(cell(5, 0)->toolTip(), QString());

    // A list read later takes its place.
    panel->showClientQueues({queue(480, QStringLiteral("快速模式"))});
    // No events are processed since the call above, so a line merely handed to deleteLater() would
    // still be found here; it has to be gone from the container at once.
    QVERIFY(!ui.widget_queues->findChild<QLabel *>(QStringLiteral("lbl_queuesFailure")));
    QCOMPARE(offerRows(), QStringList{"480 快速模式"});
}

void TestQueuesPanel::forgettingRestoresThePlainList()
{
    // Created before the first change, so it sees them all: one signal for the list and one for
    // the first forgetClient(). The second call changes nothing and must stay silent, which gives
    // 2.
    QSignalSpy changed(panel, &QueuesPanel::clientStateChanged);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Taken while only the fixed rows exist, as the measure for the end of the test.
    const QSize plainSize = ui.widget_queues->sizeHint();
    panel->showClientQueues({queue(480, QStringLiteral("快速模式")), queue(450, QStringLiteral("极地大乱斗"), QString(),
                                                                           Availability::PlatformDisabled)});
    QCOMPARE(offerRows().size(), 1);
    panel->forgetClient();
    panel->forgetClient(); // nothing left to forget

    QCOMPARE(changed.count(), 2);
    QCOMPARE(panel->clientState(), QueuesPanel::ClientState::None);
    // Counts items rather than rows, because a QGridLayout does not lower rowCount() when items
    // are taken out.
    QCOMPARE(grid->count(), 68);
    // Searches the container's children instead of the grid, so a label taken out of the layout
    // but left alive with its mark or tool tip is noticed too.
    for (const QLabel *label : ui.widget_queues->findChildren<QLabel *>()) {
        QVERIFY(!label->property("dimmed").toBool());
        QCOMPARE(label->toolTip(), QString());
    }
    QCoreApplication::processEvents();
    QCOMPARE(ui.widget_queues->sizeHint(), plainSize);
}

// Supplies main() with a QApplication, which the widgets need, and runs the test slots. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestQueuesPanel)
#include "tst_queuespanel.moc"
