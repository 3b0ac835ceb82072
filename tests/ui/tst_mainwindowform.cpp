// The main window's form as uic builds it from ui/mainwindow.ui: the
// widget tree, the layouts, the texts, the initial states and the order in
// which the objects are created (which is the keyboard focus chain).

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QScrollBar>
#include <QStatusBar>
#include <QtTest>

#include "ui/lobbypanel.h"
#include "ui/queuescrollarea.h"
#include "ui/queuespanel.h"
#include "ui_mainwindow.h"

namespace {

using Field = QPair<QString, QObject *>;

// Every object of the form with a field of its own, in the order in which
// the fields are declared (spacers excluded: they are not QObjects).
QVector<Field> formFields(const Ui_MainWindow &ui)
{
    return {
        {"action_about", ui.action_about},
        {"centralwidget", ui.centralwidget},
        {"horizontalLayout", ui.horizontalLayout},
        {"verticalLayout_2", ui.verticalLayout_2},
        {"gridLayout_2", ui.gridLayout_2},
        {"rbtn_getPath_auto", ui.rbtn_getPath_auto},
        {"btn_refresh", ui.btn_refresh},
        {"cbox_paths", ui.cbox_paths},
        {"rbtn_getPath_manual", ui.rbtn_getPath_manual},
        {"lineEdit_path", ui.lineEdit_path},
        {"gbox", ui.gbox},
        {"verticalLayout", ui.verticalLayout},
        {"horizontalLayout_3", ui.horizontalLayout_3},
        {"btn_getSummonerInfo", ui.btn_getSummonerInfo},
        {"lbl_title_name", ui.lbl_title_name},
        {"lbl_name", ui.lbl_name},
        {"lbl_title_level", ui.lbl_title_level},
        {"lbl_level", ui.lbl_level},
        {"lbl_title_xp", ui.lbl_title_xp},
        {"lbl_xp", ui.lbl_xp},
        {"lbl_phase", ui.lbl_phase},
        {"horizontalLayout_lobby", ui.horizontalLayout_lobby},
        {"verticalLayout_panes", ui.verticalLayout_panes},
        {"cbox_createFromJson", ui.cbox_createFromJson},
        {"textEdit_json", ui.textEdit_json},
        {"cbox_result", ui.cbox_result},
        {"lbl_outcome", ui.lbl_outcome},
        {"textEdit_result", ui.textEdit_result},
        {"widget_lobby", ui.widget_lobby},
        {"horizontalLayout_2", ui.horizontalLayout_2},
        {"gridLayout_lobbies", ui.gridLayout_lobbies},
        {"btn_createFromJson", ui.btn_createFromJson},
        {"btn_create5V5Tutorial", ui.btn_create5V5Tutorial},
        {"cbox_botDifficulty", ui.cbox_botDifficulty},
        {"btn_fillBots", ui.btn_fillBots},
        {"gridLayout", ui.gridLayout},
        {"sbox_queueId", ui.sbox_queueId},
        {"cbox_increment", ui.cbox_increment},
        {"lbl_currentId", ui.lbl_currentId},
        {"lbl_title_currentId", ui.lbl_title_currentId},
        {"lbl_title_queueId", ui.lbl_title_queueId},
        {"btn_createFromQueueId", ui.btn_createFromQueueId},
        {"scrollArea_queues", ui.scrollArea_queues},
        {"widget_queues", ui.widget_queues},
        {"menubar", ui.menubar},
        {"menu", ui.menu},
        {"statusbar", ui.statusbar},
    };
}

// One layout item as text: the object's name or the spacer's shape, and for
// a grid its cell and span ("name (row,column rows x columns)").
QString describeItem(QLayout *layout, int index)
{
    QLayoutItem *item = layout->itemAt(index);
    QString text;
    if (item->widget())
        text = item->widget()->objectName();
    else if (item->layout())
        text = item->layout()->objectName();
    else if (QSpacerItem *spacer = item->spacerItem())
        text = QStringLiteral("spacer %1x%2 h%3 v%4")
                   .arg(spacer->sizeHint().width())
                   .arg(spacer->sizeHint().height())
                   .arg(spacer->sizePolicy().horizontalPolicy())
                   .arg(spacer->sizePolicy().verticalPolicy());
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        text += QStringLiteral(" (%1,%2 %3x%4)").arg(row).arg(column).arg(rowSpan).arg(columnSpan);
    }
    return text;
}

QString spacer()
{
    return QStringLiteral("spacer 40x20 h%1 v%2").arg(QSizePolicy::Expanding).arg(QSizePolicy::Minimum);
}

// The text a user sees for one entry of the texts table.
QString textOf(QMainWindow &window, const QString &objectName, const QString &kind)
{
    if (kind == QLatin1String("windowTitle"))
        return window.windowTitle();
    QObject *object = window.findChild<QObject *>(objectName);
    if (!object)
        return QStringLiteral("<no object %1>").arg(objectName);
    if (kind.startsWith(QLatin1String("item")))
        return qobject_cast<QComboBox *>(object)->itemText(kind.midRef(4).toInt());
    if (auto *action = qobject_cast<QAction *>(object))
        return action->text();
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(object))
        return label->text();
    if (auto *group = qobject_cast<QGroupBox *>(object))
        return group->title();
    if (auto *menu = qobject_cast<QMenu *>(object))
        return menu->title();
    return QStringLiteral("<no text on %1>").arg(objectName);
}

} // namespace

// Receives the by-name connections that setupUi makes, as the controller
// does, and counts the calls.
class SlotWindow : public QMainWindow
{
    Q_OBJECT

public:
    QMap<QString, int> calls;

private slots:
    void on_btn_getSummonerInfo_clicked() { ++calls["btn_getSummonerInfo"]; }
    void on_btn_createFromJson_clicked() { ++calls["btn_createFromJson"]; }
    void on_btn_createFromQueueId_clicked() { ++calls["btn_createFromQueueId"]; }
    void on_btn_create5V5Tutorial_clicked() { ++calls["btn_create5V5Tutorial"]; }
    void on_btn_fillBots_clicked() { ++calls["btn_fillBots"]; }
};

class TestMainWindowForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Structure
    void fieldsCarryTheirObjectNames();
    void objectClassAndParent_data();
    void objectClassAndParent();
    void layoutItems_data();
    void layoutItems();
    void containersHoldTheirLayouts();
    void menuBar();

    // Creation order
    void creationOrderIsTheFocusChain();

    // Texts and initial states
    void texts_data();
    void texts();
    void initialStates();
    void windowObjectName_data();
    void windowObjectName();

    // What the properties mean for a user
    void radioButtonsExcludeEachOther();
    void captionCheckBoxesCannotBeTicked_data();
    void captionCheckBoxesCannotBeTicked();
    void resultPaneIsReadOnly();
    void spinBoxStopsAtItsBounds_data();
    void spinBoxStopsAtItsBounds();
    void sizeLimitsHoldInAWideWindow();
    void queuePanelScrollsInALowWindow_data();
    void queuePanelScrollsInALowWindow();
    void buttonsReachSlotsByName_data();
    void buttonsReachSlotsByName();

private:
    QMainWindow *window = nullptr;
    Ui_MainWindow ui;
};

void TestMainWindowForm::init()
{
    window = new QMainWindow;
    ui.setupUi(window);
}

void TestMainWindowForm::cleanup()
{
    delete window;
    window = nullptr;
}

void TestMainWindowForm::fieldsCarryTheirObjectNames()
{
    for (const Field &field : formFields(ui)) {
        QVERIFY2(field.second, qPrintable(field.first));
        QCOMPARE(field.second->objectName(), field.first);
    }
}

void TestMainWindowForm::objectClassAndParent_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");

    // Layouts nested into another layout end up as that layout's child.
    QTest::newRow("action_about") << "QAction" << "MainWindow";
    QTest::newRow("centralwidget") << "QWidget" << "MainWindow";
    QTest::newRow("horizontalLayout") << "QHBoxLayout" << "centralwidget";
    QTest::newRow("verticalLayout_2") << "QVBoxLayout" << "horizontalLayout";
    QTest::newRow("gridLayout_2") << "QGridLayout" << "verticalLayout_2";
    QTest::newRow("rbtn_getPath_auto") << "QRadioButton" << "centralwidget";
    QTest::newRow("btn_refresh") << "QPushButton" << "centralwidget";
    QTest::newRow("cbox_paths") << "QComboBox" << "centralwidget";
    QTest::newRow("rbtn_getPath_manual") << "QRadioButton" << "centralwidget";
    QTest::newRow("lineEdit_path") << "QLineEdit" << "centralwidget";
    QTest::newRow("gbox") << "QGroupBox" << "centralwidget";
    QTest::newRow("verticalLayout") << "QVBoxLayout" << "gbox";
    QTest::newRow("horizontalLayout_3") << "QHBoxLayout" << "verticalLayout";
    QTest::newRow("btn_getSummonerInfo") << "QPushButton" << "gbox";
    QTest::newRow("lbl_title_name") << "QLabel" << "gbox";
    QTest::newRow("lbl_name") << "QLabel" << "gbox";
    QTest::newRow("lbl_title_level") << "QLabel" << "gbox";
    QTest::newRow("lbl_level") << "QLabel" << "gbox";
    QTest::newRow("lbl_title_xp") << "QLabel" << "gbox";
    QTest::newRow("lbl_xp") << "QLabel" << "gbox";
    QTest::newRow("lbl_phase") << "QLabel" << "gbox";
    QTest::newRow("horizontalLayout_lobby") << "QHBoxLayout" << "verticalLayout";
    QTest::newRow("verticalLayout_panes") << "QVBoxLayout" << "horizontalLayout_lobby";
    QTest::newRow("cbox_createFromJson") << "QCheckBox" << "gbox";
    QTest::newRow("textEdit_json") << "QPlainTextEdit" << "gbox";
    QTest::newRow("cbox_result") << "QCheckBox" << "gbox";
    QTest::newRow("lbl_outcome") << "WrappedLabel" << "gbox";
    QTest::newRow("textEdit_result") << "QPlainTextEdit" << "gbox";
    QTest::newRow("widget_lobby") << "LobbyPanel" << "gbox";
    QTest::newRow("horizontalLayout_2") << "QHBoxLayout" << "verticalLayout";
    QTest::newRow("gridLayout_lobbies") << "QGridLayout" << "horizontalLayout_2";
    QTest::newRow("btn_createFromJson") << "QPushButton" << "gbox";
    QTest::newRow("btn_create5V5Tutorial") << "QPushButton" << "gbox";
    QTest::newRow("cbox_botDifficulty") << "QComboBox" << "gbox";
    QTest::newRow("btn_fillBots") << "QPushButton" << "gbox";
    QTest::newRow("gridLayout") << "QGridLayout" << "horizontalLayout_2";
    QTest::newRow("sbox_queueId") << "QSpinBox" << "gbox";
    QTest::newRow("cbox_increment") << "QComboBox" << "gbox";
    QTest::newRow("lbl_currentId") << "QLabel" << "gbox";
    QTest::newRow("lbl_title_currentId") << "QLabel" << "gbox";
    QTest::newRow("lbl_title_queueId") << "QLabel" << "gbox";
    QTest::newRow("btn_createFromQueueId") << "QPushButton" << "gbox";
    QTest::newRow("scrollArea_queues") << "QueueScrollArea" << "centralwidget";
    QTest::newRow("widget_queues") << "QWidget" << "qt_scrollarea_viewport";
    QTest::newRow("menubar") << "QMenuBar" << "MainWindow";
    QTest::newRow("menu") << "QMenu" << "menubar";
    QTest::newRow("statusbar") << "QStatusBar" << "MainWindow";
}

void TestMainWindowForm::objectClassAndParent()
{
    QFETCH(QString, className);
    QFETCH(QString, parentName);

    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QList<QObject *> found = window->findChildren<QObject *>(name);
    QCOMPARE(found.size(), 1);
    QCOMPARE(QString::fromLatin1(found.first()->metaObject()->className()), className);
    QVERIFY(found.first()->parent());
    QCOMPARE(found.first()->parent()->objectName(), parentName);
}

void TestMainWindowForm::layoutItems_data()
{
    QTest::addColumn<QStringList>("items");

    QTest::newRow("horizontalLayout") << QStringList{"verticalLayout_2", "scrollArea_queues"};
    QTest::newRow("verticalLayout_2") << QStringList{"gridLayout_2", "gbox"};
    // Added in creation order: the refresh button before the path list.
    QTest::newRow("gridLayout_2") << QStringList{
        "rbtn_getPath_auto (0,0 1x1)", "btn_refresh (0,3 1x1)", "cbox_paths (0,1 1x2)",
        "rbtn_getPath_manual (1,0 1x1)", "lineEdit_path (1,1 1x3)"};
    QTest::newRow("verticalLayout") << QStringList{"horizontalLayout_3", "horizontalLayout_lobby", "horizontalLayout_2"};
    // The phase at the end of the summoner's row, above the lobby panel.
    QTest::newRow("horizontalLayout_3") << QStringList{
        "btn_getSummonerInfo", "lbl_title_name", "lbl_name", "lbl_title_level",
        "lbl_level", "lbl_title_xp", "lbl_xp", spacer(), "lbl_phase"};
    // The lobby panel beside the panes, from the JSON caption down.
    QTest::newRow("horizontalLayout_lobby") << QStringList{"verticalLayout_panes", "widget_lobby"};
    QTest::newRow("verticalLayout_panes") << QStringList{
        "cbox_createFromJson", "textEdit_json", "cbox_result", "lbl_outcome", "textEdit_result"};
    QTest::newRow("horizontalLayout_2") << QStringList{"gridLayout_lobbies", spacer(), "gridLayout"};
    QTest::newRow("gridLayout_lobbies") << QStringList{
        "btn_createFromJson (0,0 1x1)", "btn_create5V5Tutorial (0,1 1x1)", "cbox_botDifficulty (1,0 1x1)",
        "btn_fillBots (1,1 1x1)"};
    QTest::newRow("gridLayout") << QStringList{
        "sbox_queueId (0,1 1x2)", "cbox_increment (0,3 1x1)", "lbl_currentId (0,5 1x1)",
        "lbl_title_currentId (0,4 1x1)", "lbl_title_queueId (0,0 1x1)",
        "btn_createFromQueueId (1,0 1x6)"};
}

void TestMainWindowForm::layoutItems()
{
    QFETCH(QStringList, items);

    auto *layout = window->findChild<QLayout *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(layout);
    QStringList actual;
    for (int i = 0; i < layout->count(); ++i) {
        actual << describeItem(layout, i);
        QCOMPARE(layout->itemAt(i)->alignment(), Qt::Alignment());
        if (auto *box = qobject_cast<QBoxLayout *>(layout))
            QCOMPARE(box->stretch(i), 0);
    }
    QCOMPARE(actual, items);
}

void TestMainWindowForm::containersHoldTheirLayouts()
{
    QCOMPARE(window->centralWidget(), ui.centralwidget);
    QCOMPARE(ui.centralwidget->layout(), ui.horizontalLayout);
    QCOMPARE(ui.gbox->layout(), ui.verticalLayout);
    QCOMPARE(ui.scrollArea_queues->widget(), ui.widget_queues);
    QCOMPARE(ui.scrollArea_queues->frameShape(), QFrame::NoFrame);
    QCOMPARE(ui.scrollArea_queues->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(ui.scrollArea_queues->widgetResizable());
    // The queue panel installs its own grid later.
    QCOMPARE(ui.widget_queues->layout(), nullptr);
    QCOMPARE(ui.widget_queues->sizePolicy(), QWidget().sizePolicy());
}

void TestMainWindowForm::menuBar()
{
    QCOMPARE(window->menuBar(), ui.menubar);
    QCOMPARE(window->statusBar(), ui.statusbar);
    QCOMPARE(ui.menubar->geometry(), QRect(0, 0, 850, 23));
    QCOMPARE(ui.menubar->actions(), QList<QAction *>{ui.menu->menuAction()});
    QCOMPARE(ui.menu->actions(), QList<QAction *>{ui.action_about});
    QCOMPARE(ui.action_about->parent(), window);
}

void TestMainWindowForm::creationOrderIsTheFocusChain()
{
    // Qt links each new widget into its window's focus chain when it is
    // created, and Tab follows that chain: walking it gives the creation
    // order of the form's widgets.
    QStringList expected;
    for (const Field &field : formFields(ui)) {
        auto *widget = qobject_cast<QWidget *>(field.second);
        if (widget && !widget->isWindow())
            expected << field.first;
    }

    QStringList chain;
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (expected.contains(w->objectName()))
            chain << w->objectName();
    }
    QCOMPARE(chain, expected);
}

void TestMainWindowForm::texts_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");

    QTest::newRow("window title") << "" << "windowTitle" << "MainWindow";
    QTest::newRow("action_about") << "action_about" << "text" << "关于";
    QTest::newRow("rbtn_getPath_auto") << "rbtn_getPath_auto" << "text" << "自动获取路径";
    QTest::newRow("btn_refresh") << "btn_refresh" << "text" << "";
    QTest::newRow("cbox_paths item 0") << "cbox_paths" << "item0"
                                       << "请通过右侧的按钮自动获取游戏路径或手动填入LeagueClient.exe的路径";
    QTest::newRow("rbtn_getPath_manual") << "rbtn_getPath_manual" << "text" << "手动填写路径";
    QTest::newRow("gbox") << "gbox" << "title" << "基础功能";
    QTest::newRow("btn_getSummonerInfo") << "btn_getSummonerInfo" << "text" << "获取召唤师信息";
    QTest::newRow("lbl_title_name") << "lbl_title_name" << "text" << "名字:";
    QTest::newRow("lbl_name") << "lbl_name" << "text" << "未知";
    QTest::newRow("lbl_title_level") << "lbl_title_level" << "text" << "等级:";
    QTest::newRow("lbl_level") << "lbl_level" << "text" << "0";
    QTest::newRow("lbl_title_xp") << "lbl_title_xp" << "text" << "经验:";
    QTest::newRow("lbl_xp") << "lbl_xp" << "text" << "0 / 0";
    QTest::newRow("lbl_phase") << "lbl_phase" << "text" << "";
    QTest::newRow("cbox_createFromJson") << "cbox_createFromJson" << "text" << "根据Json创建房间";
    QTest::newRow("cbox_result") << "cbox_result" << "text" << "返回结果，包含了房间的相关信息";
    QTest::newRow("btn_createFromJson") << "btn_createFromJson" << "text" << "根据Json创建";
    QTest::newRow("btn_create5V5Tutorial") << "btn_create5V5Tutorial" << "text" << "创建5V5训练模式";
    QTest::newRow("btn_fillBots") << "btn_fillBots" << "text" << "填充人机";
    QTest::newRow("cbox_increment item 0") << "cbox_increment" << "item0" << "不递增";
    QTest::newRow("cbox_increment item 1") << "cbox_increment" << "item1" << "+1";
    QTest::newRow("cbox_increment item 2") << "cbox_increment" << "item2" << "+10";
    QTest::newRow("lbl_currentId") << "lbl_currentId" << "text" << "0";
    QTest::newRow("lbl_title_currentId") << "lbl_title_currentId" << "text" << "当前ID";
    QTest::newRow("lbl_title_queueId") << "lbl_title_queueId" << "text" << "QueueId";
    QTest::newRow("btn_createFromQueueId") << "btn_createFromQueueId" << "text"
                                           << "根据ID创建 (右侧整理的部分可能有出入)";
    QTest::newRow("menu") << "menu" << "title" << "关于";
}

void TestMainWindowForm::texts()
{
    QFETCH(QString, objectName);
    QFETCH(QString, kind);
    QFETCH(QString, text);

    QCOMPARE(textOf(*window, objectName, kind), text);
}

void TestMainWindowForm::initialStates()
{
    QCOMPARE(window->size(), QSize(850, 750));

    QVERIFY(ui.rbtn_getPath_auto->isChecked());
    QVERIFY(!ui.rbtn_getPath_manual->isChecked());
    QCOMPARE(ui.rbtn_getPath_manual->maximumSize(), QSize(100, QWIDGETSIZE_MAX));
    QCOMPARE(ui.btn_refresh->sizePolicy(), QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));

    // The hint is a real item, not placeholder text: it is the current text
    // until the controller lists the paths.
    QCOMPARE(ui.cbox_paths->count(), 1);
    QCOMPARE(ui.cbox_paths->currentIndex(), 0);
    QCOMPARE(ui.cbox_paths->currentText(), ui.cbox_paths->itemText(0));
    QVERIFY(ui.cbox_paths->itemIcon(0).isNull());
    QVERIFY(!ui.cbox_paths->itemData(0).isValid());
    QVERIFY(ui.cbox_paths->placeholderText().isEmpty());
    QVERIFY(!ui.cbox_paths->isEditable());

    QCOMPARE(ui.cbox_increment->count(), 3);
    QCOMPARE(ui.cbox_increment->currentIndex(), 0);
    QVERIFY(!ui.cbox_increment->isEditable());

    QVERIFY(ui.lineEdit_path->text().isEmpty());
    QVERIFY(!ui.lineEdit_path->isReadOnly());
    QVERIFY(ui.textEdit_json->toPlainText().isEmpty());
    QVERIFY(!ui.textEdit_json->isReadOnly());
    QVERIFY(ui.textEdit_result->toPlainText().isEmpty());
    QVERIFY(ui.textEdit_result->isReadOnly());

    QVERIFY(!ui.cbox_createFromJson->isCheckable());
    QVERIFY(!ui.cbox_result->isCheckable());

    // The line of what came of a press: empty until the first, plain text
    // whatever the client puts in it, wrapped rather than widening the
    // window, and open to copying.
    QVERIFY(ui.lbl_outcome->text().isEmpty());
    // The client's phase and lobby: nothing known until the window follows
    // a client. The phase may be a name the client sends: plain text.
    QVERIFY(ui.lbl_phase->text().isEmpty());
    QCOMPARE(ui.lbl_phase->textFormat(), Qt::PlainText);
    QCOMPARE(ui.widget_lobby->state(), LobbyPanel::State::NoClient);
    QCOMPARE(ui.lbl_outcome->textFormat(), Qt::PlainText);
    QVERIFY(ui.lbl_outcome->wordWrap());
    QCOMPARE(ui.lbl_outcome->textInteractionFlags(), Qt::TextInteractionFlags(Qt::TextSelectableByMouse));

    for (QLabel *centred : {ui.lbl_name, ui.lbl_level, ui.lbl_xp, ui.lbl_currentId})
        QCOMPARE(centred->alignment(), Qt::AlignCenter);
    QCOMPARE(ui.lbl_currentId->minimumSize(), QSize(40, 0));

    QCOMPARE(ui.sbox_queueId->minimum(), 0);
    QCOMPARE(ui.sbox_queueId->maximum(), 10000);
    QCOMPARE(ui.sbox_queueId->value(), 0);
    QCOMPARE(ui.sbox_queueId->singleStep(), 1);

    // The form itself sets no look and disables nothing.
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
        QVERIFY2(widget->styleSheet().isEmpty(), qPrintable(widget->objectName()));
    }
    QVERIFY(ui.statusbar->isVisibleTo(window));
}

void TestMainWindowForm::windowObjectName_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("unnamed window") << "" << "MainWindow";
    QTest::newRow("named window") << "vantorelWindow" << "vantorelWindow";
}

void TestMainWindowForm::windowObjectName()
{
    QFETCH(QString, before);
    QFETCH(QString, after);

    QMainWindow other;
    other.setObjectName(before);
    Ui_MainWindow otherUi;
    otherUi.setupUi(&other);
    QCOMPARE(other.objectName(), after);
}

void TestMainWindowForm::radioButtonsExcludeEachOther()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QTest::mouseClick(ui.rbtn_getPath_manual, Qt::LeftButton);
    QVERIFY(ui.rbtn_getPath_manual->isChecked());
    QVERIFY(!ui.rbtn_getPath_auto->isChecked());

    QTest::mouseClick(ui.rbtn_getPath_auto, Qt::LeftButton);
    QVERIFY(ui.rbtn_getPath_auto->isChecked());
    QVERIFY(!ui.rbtn_getPath_manual->isChecked());

    // A second click on the checked one does not leave both unchecked.
    QTest::mouseClick(ui.rbtn_getPath_auto, Qt::LeftButton);
    QVERIFY(ui.rbtn_getPath_auto->isChecked());
}

void TestMainWindowForm::captionCheckBoxesCannotBeTicked_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("pane");

    QTest::newRow("json") << "cbox_createFromJson" << "textEdit_json";
    QTest::newRow("result") << "cbox_result" << "textEdit_result";
}

void TestMainWindowForm::captionCheckBoxesCannotBeTicked()
{
    QFETCH(QString, caption);
    QFETCH(QString, pane);

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *box = window->findChild<QCheckBox *>(caption);
    auto *edit = window->findChild<QPlainTextEdit *>(pane);
    QVERIFY(box && edit);

    QSignalSpy toggled(box, &QCheckBox::toggled);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(!box->isChecked());
    QCOMPARE(toggled.count(), 0);
    QVERIFY(edit->isVisible());
}

void TestMainWindowForm::resultPaneIsReadOnly()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));

    ui.textEdit_result->setFocus();
    QTest::keyClicks(ui.textEdit_result, QStringLiteral("typed"));
    QVERIFY(ui.textEdit_result->toPlainText().isEmpty());

    ui.textEdit_result->setPlainText(QStringLiteral("{\"reply\":1}"));
    QCOMPARE(ui.textEdit_result->toPlainText(), QStringLiteral("{\"reply\":1}"));

    ui.textEdit_json->setFocus();
    QTest::keyClicks(ui.textEdit_json, QStringLiteral("{}"));
    QCOMPARE(ui.textEdit_json->toPlainText(), QStringLiteral("{}"));
}

void TestMainWindowForm::spinBoxStopsAtItsBounds_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("expected");

    QTest::newRow("up to the maximum") << 9995 << 10 << 10000;
    QTest::newRow("one past the maximum") << 10000 << 1 << 10000;
    QTest::newRow("down to the minimum") << 5 << -10 << 0;
    QTest::newRow("one below the minimum") << 0 << -1 << 0;
    QTest::newRow("inside the range") << 420 << 10 << 430;
}

void TestMainWindowForm::spinBoxStopsAtItsBounds()
{
    QFETCH(int, start);
    QFETCH(int, steps);
    QFETCH(int, expected);

    ui.sbox_queueId->setValue(start);
    ui.sbox_queueId->stepBy(steps);
    QCOMPARE(ui.sbox_queueId->value(), expected);
    ui.sbox_queueId->setValue(start + steps);
    QCOMPARE(ui.sbox_queueId->value(), expected);
}

void TestMainWindowForm::sizeLimitsHoldInAWideWindow()
{
    window->resize(2400, 750);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->width() >= 2400);

    QVERIFY(ui.rbtn_getPath_manual->width() <= 100);
    QVERIFY(ui.lbl_currentId->width() >= 40);
    QCOMPARE(ui.btn_refresh->size(), ui.btn_refresh->sizeHint());
    // The path widgets take the width the radio button leaves.
    QVERIFY(ui.lineEdit_path->width() > 1000);
}

void TestMainWindowForm::queuePanelScrollsInALowWindow_data()
{
    QTest::addColumn<bool>("low");

    QTest::newRow("as tall as it asks") << false;
    QTest::newRow("at its minimum height") << true;
}

// The window asks for room for every queue row but can be much lower than
// the list: the list then scrolls, its rows keep their size and its width,
// and the panes beside it give up height first.
void TestMainWindowForm::queuePanelScrollsInALowWindow()
{
    QFETCH(bool, low);
    populateQueuesPanel(ui.widget_queues);
    const int listHeight = ui.widget_queues->sizeHint().height();
    QVERIFY(window->sizeHint().height() > listHeight);
    QVERIFY(window->minimumSizeHint().height() < listHeight);

    window->resize(window->sizeHint().width(), low ? window->minimumSizeHint().height() : window->sizeHint().height());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QScrollBar *bar = ui.scrollArea_queues->verticalScrollBar();
    QCOMPARE(bar->maximum() > 0, low);
    QCOMPARE(ui.widget_queues->height(), qMax(listHeight, ui.scrollArea_queues->viewport()->height()));
    QCOMPARE(ui.widget_queues->width(), 200);
    QCOMPARE(ui.scrollArea_queues->width(), 200 + bar->sizeHint().width());
    if (low) {
        // The panes and the lobby panel beside them, as low as the panel's
        // room for a five-a-side lobby allows.
        QCOMPARE(ui.horizontalLayout_lobby->geometry().height(), ui.horizontalLayout_lobby->minimumSize().height());
        QCOMPARE(ui.widget_lobby->height(), ui.widget_lobby->minimumSizeHint().height());
        QVERIFY(ui.textEdit_json->height() >= ui.textEdit_json->minimumSizeHint().height());
        QVERIFY(ui.textEdit_result->height() >= ui.textEdit_result->minimumSizeHint().height());
        QCOMPARE(ui.btn_createFromQueueId->height(), ui.btn_createFromQueueId->sizeHint().height());
    }
}

void TestMainWindowForm::buttonsReachSlotsByName_data()
{
    QTest::addColumn<QString>("button");

    QTest::newRow("btn_getSummonerInfo") << "btn_getSummonerInfo";
    QTest::newRow("btn_createFromJson") << "btn_createFromJson";
    QTest::newRow("btn_createFromQueueId") << "btn_createFromQueueId";
    QTest::newRow("btn_create5V5Tutorial") << "btn_create5V5Tutorial";
    QTest::newRow("btn_fillBots") << "btn_fillBots";
}

void TestMainWindowForm::buttonsReachSlotsByName()
{
    QFETCH(QString, button);

    SlotWindow slotWindow;
    Ui_MainWindow slotUi;
    slotUi.setupUi(&slotWindow);
    slotWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&slotWindow));

    auto *pushButton = slotWindow.findChild<QPushButton *>(button);
    QVERIFY(pushButton);
    QTest::mouseClick(pushButton, Qt::LeftButton);
    QCOMPARE(slotWindow.calls, (QMap<QString, int>{{button, 1}}));
}

QTEST_MAIN(TestMainWindowForm)
#include "tst_mainwindowform.moc"
