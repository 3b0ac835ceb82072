#include "programdriver.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <memory>

#ifndef Q_OS_WIN
#include <QDir>
#include <QFileInfo>

#include "ownclientssource.h"
#endif

#include "app/clientsession.h"
#include "discovery/clientdiscovery.h"
#include "lobbypanelrows.h"
#include "modalanswerer.h"
#include "ui/lobbypanel.h"
#include "ui/queuespanel.h"

namespace {

const int waitMs = 10000;

QString kindOf(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Warning: return QStringLiteral("warning");
    case QMessageBox::Critical: return QStringLiteral("critical");
    case QMessageBox::Information: return QStringLiteral("information");
    case QMessageBox::Question: return QStringLiteral("question");
    default: return QStringLiteral("none");
    }
}

template<typename T>
T *child(QWidget *window, const char *name)
{
    return window->findChild<T *>(QLatin1String(name));
}

QString textOf(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    return {};
}

// The visible labels and buttons (check boxes and radio buttons among them),
// and combo boxes that fit their contents, of the window that are narrower
// or lower than their text needs in their own font, or than their size
// hint, which adds the padding and indicator around it: a screen shows them
// cut off. Labels that wrap are left out,
// their size hint is not what they need.
QJsonArray clippedWidgets(QWidget *window)
{
    QJsonArray clipped;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        auto *label = qobject_cast<const QLabel *>(widget);
        // A combo box that fits its contents says in its size hint what
        // its longest item needs.
        auto *combo = qobject_cast<const QComboBox *>(widget);
        const bool fitsContents = combo && combo->sizeAdjustPolicy() == QComboBox::AdjustToContents;
        if (!label && !qobject_cast<const QAbstractButton *>(widget) && !fitsContents)
            continue;
        if (!widget->isVisible() || (label && label->wordWrap()))
            continue;
        const QSize needs = widget->sizeHint().expandedTo(
            widget->fontMetrics().size(Qt::TextShowMnemonic, textOf(widget)));
        if (widget->width() >= needs.width() && widget->height() >= needs.height())
            continue;
        clipped.append(QJsonObject{
            {QStringLiteral("widget"), widget->objectName().isEmpty()
                 ? QString::fromLatin1(widget->metaObject()->className())
                 : widget->objectName()},
            {QStringLiteral("text"), textOf(widget)},
            {QStringLiteral("width"), widget->width()},
            {QStringLiteral("height"), widget->height()},
            {QStringLiteral("needs"), QJsonArray{needs.width(), needs.height()}}});
    }
    return clipped;
}

QJsonArray rectArray(const QRect &rect)
{
    return QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()};
}

// What the queue panel shows of the client: "none", "listed" or "failed".
QString queuePanelState(QWidget *window)
{
    const auto *panel = window->findChild<QueuesPanel *>();
    switch (panel ? panel->clientState() : QueuesPanel::ClientState::None) {
    case QueuesPanel::ClientState::Listed: return QStringLiteral("listed");
    case QueuesPanel::ClientState::Failed: return QStringLiteral("failed");
    case QueuesPanel::ClientState::None: break;
    }
    return QStringLiteral("none");
}

// The rows the lobby panel shows, one array per list (0: team 100 or the
// members, 1: team 200), each row its name and its mark.
QJsonArray lobbyRows(QWidget *window)
{
    const auto *panel = window->findChild<LobbyPanel *>();
    QJsonArray lists;
    for (int list = 0; list < 2; ++list) {
        QJsonArray rows;
        for (const LobbyPanelRow &row : panel ? lobbyPanelRows(panel, list) : QList<LobbyPanelRow>())
            rows.append(QJsonObject{{QStringLiteral("name"), row.name}, {QStringLiteral("mark"), row.mark}});
        lists.append(rows);
    }
    return lists;
}

// The window follows a practice lobby: the last lobby its client made.
bool followsPracticeLobby(QWidget *window)
{
    const auto *session = window->findChild<ClientSession *>();
    return session && session->lobbyState() == ClientSession::LobbyState::Known
        && session->lobby().gameMode == QLatin1String("PRACTICETOOL");
}

// The object name of the lobby panel's row that shows `name`; empty when
// none does.
QString rowShowing(QWidget *window, const QString &name)
{
    const auto labels = window->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^lbl_lobbyName_\\d+_\\d+$")));
    for (const QLabel *label : labels) {
        if (label->isVisible() && label->text() == name)
            return label->objectName();
    }
    return QString();
}

} // namespace

ProgramDriver::ProgramDriver(const QString &scenario, QObject *parent)
    : QObject(parent)
    , scenario(scenario)
    , output(qEnvironmentVariable("VANTOREL_DRIVER_OUTPUT"))
    , answerer(new ModalAnswerer(this))
{
    if (!output.fileName().isEmpty())
        output.open(QIODevice::WriteOnly | QIODevice::Append);
#ifndef Q_OS_WIN
    // The window sees the client it was given alone, if any: clients of
    // other programs on this machine (another test's) must not change what
    // it reports. Under wine each session's prefix lists its own processes.
    const QString client = qEnvironmentVariable("VANTOREL_DRIVER_CLIENT");
    setProcessSourceFactory([client] {
        QStringList folders;
        if (!client.isEmpty()) {
            const QString folder = QFileInfo(client).absolutePath();
            const QString real = QFileInfo(folder).canonicalFilePath();
            folders.append((real.isEmpty() ? QDir::cleanPath(folder) : real) + QLatin1Char('/'));
        }
        return std::make_unique<OwnClientsSource>(folders);
    });
#endif
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &ProgramDriver::poll);
    timer->start(5);
}

QMainWindow *ProgramDriver::mainWindow() const
{
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget *w : widgets) {
        if (auto *window = qobject_cast<QMainWindow *>(w); window && window->isVisible())
            return window;
    }
    return nullptr;
}

void ProgramDriver::report(const QJsonObject &line)
{
    const QByteArray text = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    if (output.isOpen()) {
        output.write(text);
        output.flush();
        return;
    }
    std::fputs(text.constData(), stdout);
    std::fflush(stdout);
}

void ProgramDriver::reportNewBoxes()
{
    const auto &boxes = answerer->boxes();
    for (; boxesReported < boxes.size(); ++boxesReported) {
        const SeenBox &box = boxes.at(boxesReported);
        report({{QStringLiteral("box"), kindOf(box.icon)},
                {QStringLiteral("title"), box.title},
                {QStringLiteral("text"), box.text},
                {QStringLiteral("parented"), box.hadParent},
                {QStringLiteral("windowShown"), mainWindow() != nullptr}});
    }
}

void ProgramDriver::poll()
{
    reportNewBoxes();
    if (started || !mainWindow())
        return;
    // The window is up: run the scenario once, outside this timer's slot.
    started = true;
    QTimer::singleShot(0, this, &ProgramDriver::run);
}

void ProgramDriver::reportWindowState(const QString &step)
{
    QMainWindow *window = mainWindow();
    auto *paths = child<QComboBox>(window, "cbox_paths");
    QJsonArray items;
    for (int i = 0; i < paths->count(); ++i)
        items.append(paths->itemText(i));
    report({{QStringLiteral("step"), step},
            {QStringLiteral("applicationName"), QCoreApplication::applicationName()},
            {QStringLiteral("displayName"), QGuiApplication::applicationDisplayName()},
            {QStringLiteral("desktopFileName"), QGuiApplication::desktopFileName()},
            {QStringLiteral("version"), QCoreApplication::applicationVersion()},
            {QStringLiteral("title"), window->windowTitle()},
            {QStringLiteral("statusBarVisible"), window->statusBar()->isVisible()},
            // The system's display languages, most preferred first, which
            // chose the window's language at start.
            {QStringLiteral("uiLanguages"), QJsonArray::fromStringList(QLocale::system().uiLanguages())},
            {QStringLiteral("summonerButton"), child<QPushButton>(window, "btn_getSummonerInfo")->text()},
            {QStringLiteral("lobbyTitle"), child<QLabel>(window, "lbl_lobbyTitle")->text()},
            {QStringLiteral("paths"), items},
            {QStringLiteral("name"), child<QLabel>(window, "lbl_name")->text()},
            {QStringLiteral("level"), child<QLabel>(window, "lbl_level")->text()},
            {QStringLiteral("xp"), child<QLabel>(window, "lbl_xp")->text()},
            {QStringLiteral("queueId"), child<QSpinBox>(window, "sbox_queueId")->value()},
            {QStringLiteral("currentId"), child<QLabel>(window, "lbl_currentId")->text()},
            {QStringLiteral("queuePanel"), queuePanelState(window)},
            {QStringLiteral("outcome"), child<QLabel>(window, "lbl_outcome")->text()},
            {QStringLiteral("outcomeTone"), child<QLabel>(window, "lbl_outcome")->property("outcome").toString()},
            {QStringLiteral("result"),
             child<QPlainTextEdit>(window, "textEdit_result")->toPlainText()}});
}

// Logical pixels throughout; the screen's device pixel ratio turns them into
// the screen's own.
void ProgramDriver::reportFit(const QString &step)
{
    QMainWindow *window = mainWindow();
    const QScreen *screen = window->screen();
    const QWidget *createById = child<QWidget>(window, "btn_createFromQueueId");
    const QLabel *outcome = child<QLabel>(window, "lbl_outcome");
    const QWidget *lobbyPanel = child<QWidget>(window, "widget_lobby");
    report({{QStringLiteral("fit"), step},
            {QStringLiteral("devicePixelRatio"), screen->devicePixelRatio()},
            {QStringLiteral("screen"), rectArray(screen->geometry())},
            {QStringLiteral("available"), rectArray(screen->availableGeometry())},
            // The platform's frame, fresh: a widget hears of a frame only
            // when the window system moves it.
            {QStringLiteral("frame"), rectArray(window->windowHandle()->frameGeometry())},
            {QStringLiteral("geometry"), rectArray(window->geometry())},
            {QStringLiteral("inside"), screen->availableGeometry().contains(window->windowHandle()->frameGeometry())},
            {QStringLiteral("minimumSize"), QJsonArray{window->minimumWidth(), window->minimumHeight()}},
            {QStringLiteral("createById"),
             rectArray(QRect(createById->mapToGlobal(QPoint(0, 0)), createById->size()))},
            {QStringLiteral("createByIdVisible"), createById->isVisible()},
            // The line of the last press, which wraps: the height its text
            // needs at the width it has.
            {QStringLiteral("outcome"),
             QJsonObject{{QStringLiteral("text"), outcome->text()},
                         {QStringLiteral("visible"), outcome->isVisible()},
                         {QStringLiteral("rect"), rectArray(QRect(outcome->mapToGlobal(QPoint(0, 0)), outcome->size()))},
                         {QStringLiteral("needs"), outcome->heightForWidth(outcome->width())}}},
            // The lobby panel: on the screen, and as high as its room for
            // a five-a-side lobby.
            {QStringLiteral("lobbyPanel"),
             QJsonObject{{QStringLiteral("visible"), lobbyPanel->isVisible()},
                         {QStringLiteral("rect"), rectArray(QRect(lobbyPanel->mapToGlobal(QPoint(0, 0)), lobbyPanel->size()))},
                         {QStringLiteral("needs"), lobbyPanel->minimumSizeHint().height()}}},
            // 0 when every queue row is in view.
            {QStringLiteral("queuesScroll"),
             child<QAbstractScrollArea>(window, "scrollArea_queues")->verticalScrollBar()->maximum()},
            {QStringLiteral("clipped"), clippedWidgets(window)}});
}

// A window manager frames the window once it is mapped, and the program
// may then fit it again: wait for that, a few seconds at most.
void ProgramDriver::settleOnScreen()
{
    QMainWindow *window = mainWindow();
    if (!QTest::qWaitForWindowExposed(window))
        report({{QStringLiteral("error"), QStringLiteral("the window was never exposed")}});
    // Whether it fits in the end is for the report to tell.
    static_cast<void>(QTest::qWaitFor(
        [window] { return window->screen()->availableGeometry().contains(window->windowHandle()->frameGeometry()); },
        4000));
    QTest::qWait(100); // the layout follows
}

// As a user drags the window's corner as far in as it goes.
void ProgramDriver::shrinkToMinimum()
{
    QMainWindow *window = mainWindow();
    window->resize(window->minimumSize());
    if (!QTest::qWaitFor([window] { return window->size() == window->minimumSize(); }, waitMs))
        report({{QStringLiteral("error"), QStringLiteral("the window kept its size")}});
    QTest::qWait(100); // the layout follows the new size
}

void ProgramDriver::pressAndWaitForResult(const char *button)
{
    QMainWindow *window = mainWindow();
    QSignalSpy replaced(child<QPlainTextEdit>(window, "textEdit_result"),
                        &QPlainTextEdit::textChanged);
    QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
    replaced.wait(waitMs);
    reportNewBoxes();
    reportWindowState(QLatin1String(button));
}

// The window lists a client that starts after it within a look or two.
void ProgramDriver::chooseClient(const QString &exePath)
{
    if (exePath.isEmpty())
        return;
    auto *paths = child<QComboBox>(mainWindow(), "cbox_paths");
    const bool found = QTest::qWaitFor([&] { return paths->findText(exePath) >= 0; }, 3 * waitMs);
    Q_UNUSED(found)
    const int index = paths->findText(exePath);
    report({{QStringLiteral("client"), exePath}, {QStringLiteral("listed"), index >= 0}});
    if (index >= 0)
        paths->setCurrentIndex(index);
}

// The summoner, which the window reads by itself once the client chosen
// answers, then the client's queue list that it asks for after it: the
// state is reported once the panel shows it, or when the client has kept
// it waiting too long.
void ProgramDriver::readSummoner()
{
    QMainWindow *window = mainWindow();
    auto *name = child<QLabel>(window, "lbl_name");
    // What the name shows while none is read, in the window's language.
    const QString unknown = QCoreApplication::translate("MainWindow", "未知");
    const bool settled = QTest::qWaitFor(
        [&] { return name->text() != unknown && queuePanelState(window) != QLatin1String("none"); },
        3 * waitMs);
    if (!settled)
        report({{QStringLiteral("error"), QStringLiteral("the window did not read the summoner by itself")}});
    reportNewBoxes();
    reportWindowState(QStringLiteral("summoner"));
}

void ProgramDriver::saveScreenshot(const QString &file)
{
    if (file.isEmpty())
        return;
    QMainWindow *window = mainWindow();
    report({{QStringLiteral("screenshot"), file},
            {QStringLiteral("saved"), window->grab().save(file)},
            {QStringLiteral("clipped"), clippedWidgets(window)}});
}

void ProgramDriver::holdUntil(const QString &file)
{
    if (file.isEmpty())
        return;
    // Where the window and a few of its parts are on the screen, in the
    // screen's own pixels, so that a picture of the screen can be read.
    QMainWindow *window = mainWindow();
    // What changed last is painted now; wine puts a window's new pixels on
    // the X display a moment after Qt hands them over.
    window->repaint();
    QTest::qWait(300);
    const qreal ratio = window->devicePixelRatioF();
    QJsonObject widgets;
    // The lobby panel's first row of team 200: a bot, named in Chinese, once
    // the lobby is filled.
    for (const char *name : {"centralwidget", "btn_getSummonerInfo", "lbl_title_level", "lbl_name", "textEdit_result",
                             "lbl_outcome", "widget_lobby", "lbl_lobbyName_1_0"}) {
        const QWidget *widget = child<QWidget>(window, name);
        if (!widget || !widget->isVisible())
            continue;
        const QRectF onScreen(QPointF(widget->mapToGlobal(QPoint(0, 0))) * ratio, QSizeF(widget->size()) * ratio);
        widgets.insert(QLatin1String(name), rectArray(onScreen.toAlignedRect()));
    }
    report({{QStringLiteral("holding"), file}, {QStringLiteral("widgets"), widgets}});
    QDeadlineTimer deadline(60000);
    while (!QFile::exists(file) && !deadline.hasExpired())
        QTest::qWait(50);
}

void ProgramDriver::createLobbies()
{
    QMainWindow *window = mainWindow();
    child<QPlainTextEdit>(window, "textEdit_json")
        ->setPlainText(qEnvironmentVariable("VANTOREL_DRIVER_JSON"));
    pressAndWaitForResult("btn_createFromJson");

    child<QSpinBox>(window, "sbox_queueId")->setValue(420);
    child<QComboBox>(window, "cbox_increment")->setCurrentIndex(1);
    pressAndWaitForResult("btn_createFromQueueId");

    pressAndWaitForResult("btn_create5V5Tutorial");
    waitForFriend(qEnvironmentVariable("VANTOREL_DRIVER_FRIEND"));
    // The client may answer the creation before its event tells of the
    // lobby, which the fill's button goes by: pressed once the window
    // follows the practice lobby, as a user presses it once the panel
    // shows it.
    static_cast<void>(QTest::qWaitFor([window] { return followsPracticeLobby(window); }, waitMs));
    // Its empty seats filled, at the difficulty the choice shows once the
    // client has said which it offers.
    QComboBox *difficulty = child<QComboBox>(window, "cbox_botDifficulty");
    const bool offered = QTest::qWaitFor([difficulty] { return difficulty->count() > 0; }, waitMs);
    Q_UNUSED(offered)
    pressAndWaitForResult("btn_fillBots");
    reportFilledLobby();
}

// A friend whom the client seats in the practice lobby a little after it
// was made: the lobby's event brings a person the window knows only by
// puuid, and the panel shows their Riot ID once the window has read it.
// Reported once it shows, or when it has not within a few seconds.
void ProgramDriver::waitForFriend(const QString &riotId)
{
    if (riotId.isEmpty())
        return;
    QMainWindow *window = mainWindow();
    QElapsedTimer waited;
    waited.start();
    const bool shown = QTest::qWaitFor([&] { return !rowShowing(window, riotId).isEmpty(); }, waitMs);
    report({{QStringLiteral("friend"), riotId},
            {QStringLiteral("shown"), shown},
            {QStringLiteral("afterMs"), qint64(waited.elapsed())},
            {QStringLiteral("row"), rowShowing(window, riotId)},
            {QStringLiteral("phase"), child<QLabel>(window, "lbl_phase")->text()},
            {QStringLiteral("lobby"), lobbyRows(window)}});
}

// The lobby panel once the bots' events have seated each of them (or after
// a few seconds): every seat taken.
void ProgramDriver::reportFilledLobby()
{
    QMainWindow *window = mainWindow();
    const auto *panel = window->findChild<LobbyPanel *>();
    static_cast<void>(QTest::qWaitFor([window] { return rowShowing(window, LobbyPanel::emptySeatText()).isEmpty(); }, waitMs));
    report({{QStringLiteral("filledLobby"), panel && panel->state() == LobbyPanel::State::Lobby},
            {QStringLiteral("status"), child<QLabel>(window, "lbl_lobbyStatus")->text()},
            {QStringLiteral("phase"), child<QLabel>(window, "lbl_phase")->text()},
            {QStringLiteral("lobby"), lobbyRows(window)}});
}

void ProgramDriver::run()
{
    reportWindowState(QStringLiteral("start"));
    if (scenario == QLatin1String("fit")) {
        settleOnScreen();
        reportFit(QStringLiteral("start"));
        // With a client, the line of a lobby press, at the window's size and
        // at its smallest.
        const QString client = qEnvironmentVariable("VANTOREL_DRIVER_CLIENT");
        if (!client.isEmpty()) {
            chooseClient(client);
            readSummoner();
            child<QPlainTextEdit>(mainWindow(), "textEdit_json")->setPlainText(qEnvironmentVariable("VANTOREL_DRIVER_JSON"));
            pressAndWaitForResult("btn_createFromJson");
            QTest::qWait(100); // the layout follows the line's new text
            reportFit(QStringLiteral("line"));
        }
        shrinkToMinimum();
        reportFit(QStringLiteral("minimum"));
    }
    if (scenario == QLatin1String("session")) {
        chooseClient(qEnvironmentVariable("VANTOREL_DRIVER_CLIENT"));
        readSummoner();
        // Let the layout catch up with the new label texts, as a screen
        // would before anyone looks.
        QTest::qWait(100);
        reportFit(QStringLiteral("session"));
        saveScreenshot(qEnvironmentVariable("VANTOREL_DRIVER_SCREENSHOT"));
        createLobbies();
        QTest::qWait(100);
        saveScreenshot(qEnvironmentVariable("VANTOREL_DRIVER_LOBBY_SCREENSHOT"));
        holdUntil(qEnvironmentVariable("VANTOREL_DRIVER_HOLD"));
    }
    mainWindow()->close();
}

static void startProgramDriver()
{
    const QString scenario = qEnvironmentVariable("VANTOREL_DRIVER", QStringLiteral("observe"));
    new ProgramDriver(scenario, QCoreApplication::instance());
}
Q_COREAPP_STARTUP_FUNCTION(startProgramDriver)
