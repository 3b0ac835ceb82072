#include "app/mainwindow.h"

#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <ctime>

#include "api/botfiller.h"
#include "api/lobbymanager.h"
#include "app/aboutdialog.h"
#include "app/botfilloutcome.h"
#include "app/failurenote.h"
#include "app/outcomeline.h"
#include "discovery/clientcredentials.h"
#include "discovery/clientdiscovery.h"
#include "discovery/lockfilereader.h"
#include "ui/gameflowphase.h"
#include "ui/lobbypanel.h"
#include "ui/queuespanel.h"
#include "ui/wrappedlabel.h"
#include "ui_mainwindow.h"

namespace {

// The name shown while no summoner is read, as the form has it.
QString unknownName()
{
    return MainWindow::tr("未知");
}

// The result pane lays a reply out, and paints it, while the window waits.
// A reply is mostly one long line: at about 0.4 s per MB a 64 MB answer
// froze the window for some 45 s, and a run without blanks (base64, say)
// costs the square of its length to wrap, a minute for 1 MB. Longer
// answers are shown up to this many UTF-16 characters, about 0.3 s at
// worst, with a note; the client's real answers are a few KB. The log and
// result() still carry the whole text.
constexpr int resultPaneLimit = 1 << 16;

QString shownResult(const QString &result)
{
    if (result.size() <= resultPaneLimit)
        return result;
    int shown = resultPaneLimit;
    if (result.at(shown - 1).isHighSurrogate())
        --shown; // never half a surrogate pair
    return result.left(shown) + QLatin1Char('\n')
        + MainWindow::tr("……（回复过长，共 %1 个字符，此处只显示前 %2 个）").arg(result.size()).arg(shown);
}

// The titles of the boxes a press opens.
QString warningTitle()
{
    return MainWindow::tr("警告!");
}

QString errorTitle()
{
    return MainWindow::tr("错误!");
}

// What the line says while the session waits for its client.
OutcomeLine waitingLine(ClientSession::Phase phase)
{
    return phase == ClientSession::Phase::Connecting ? waitingForApiLine() : waitingForSignInLine();
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui_MainWindow)
    , watcher(new ClientWatcher(this))
    , lockFileReader(new LockFileReader(this))
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Vantorel"));
    ui->statusbar->setVisible(false);
    initQueuesPanel();

    // Shown before the window, so the user reads it first at every start.
    showAboutDialog();

    connect(ui->action_about, &QAction::triggered, this, &MainWindow::showAboutDialog);
    connect(ui->btn_refresh, &QAbstractButton::clicked, this, &MainWindow::onRefresh);
    // The client chosen, listed or typed.
    connect(ui->cbox_paths, &QComboBox::currentTextChanged, this, &MainWindow::onPathChosen);
    connect(ui->lineEdit_path, &QLineEdit::textChanged, this, &MainWindow::onPathChosen);
    connect(ui->rbtn_getPath_auto, &QAbstractButton::toggled, this, &MainWindow::onPathChosen);

    connect(watcher, &ClientWatcher::listChanged, this, &MainWindow::showPathList);
    connect(watcher, &ClientWatcher::stateChanged, this, &MainWindow::onWatcherStateChanged);
    connect(watcher, &ClientWatcher::runStarted, this, &MainWindow::onRunStarted);
    connect(watcher, &ClientWatcher::runEnded, this, &MainWindow::onRunEnded);

    // The first look: the list shows the running clients alone, without
    // the form's hint item.
    onRefresh();
    showPathList();
    showSummoner();
}

MainWindow::~MainWindow()
{
    delete ui;
}

// Looking for clients every couple of seconds, and reading the one chosen,
// begin once the window has painted its first frame, which waits for none
// of it: the frame is painted while the window's first expose event is
// handled, and a zero timer runs once that is done.
void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!followingBegun && windowHandle()) {
        followingBegun = true;
        windowHandle()->installEventFilter(this);
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, watcher, &ClientWatcher::start);
    }
    return QMainWindow::eventFilter(watched, event);
}

// The box QMessageBox::about() shows, without its detour: about() asks the
// style for the information icon, on a Linux desktop a search of the icon
// theme on disk, only to put the window icon in its place, and this program
// sets none. Same title, text, OK button and look.
void MainWindow::showAboutDialog()
{
    QMessageBox box(QMessageBox::NoIcon, aboutTitle(), aboutText(), QMessageBox::Ok);
    box.exec();
}

// Looks for clients at once; the choice stays while its client runs.
void MainWindow::onRefresh()
{
    watcher->lookNow();
}

// The list as the last look found it, with the client followed chosen in
// it; nothing is chosen anew by this.
void MainWindow::showPathList()
{
    const QSignalBlocker blocker(ui->cbox_paths);
    const QString shown = watcher->isTyped() ? ui->cbox_paths->currentText() : watcher->exePath();
    ui->cbox_paths->clear();
    ui->cbox_paths->addItems(watcher->listedClients());
    const int index = ui->cbox_paths->findText(shown);
    if (index >= 0 || !watcher->isTyped())
        ui->cbox_paths->setCurrentIndex(index);
}

void MainWindow::onPathChosen()
{
    watcher->choose(chosenPath(), ui->rbtn_getPath_manual->isChecked());
}

void MainWindow::onWatcherStateChanged(ClientWatcher::State state)
{
    if (pressing)
        return;
    switch (state) {
    case ClientWatcher::State::None:
        if (!watcher->isTyped())
            showOutcome(noClientLine());
        else if (!watcher->exePath().isEmpty())
            showOutcome(typedPathIdleLine());
        break;
    case ClientWatcher::State::Gone:
        showOutcome(clientQuitLine());
        break;
    case ClientWatcher::State::Starting:
        showOutcome(clientStartingLine());
        break;
    case ClientWatcher::State::Denied:
        showOutcome(commandLineDeniedLine(uxCommandLineDeniedText()));
        break;
    case ClientWatcher::State::Unreadable:
        showOutcome(lockfileUnreadableLine(watcher->credentials()));
        break;
    case ClientWatcher::State::Running:
        // The session says what it waits for.
        break;
    }
}

// A run of the chosen client begins: a session of its own reads it.
void MainWindow::onRunStarted(const ClientCredentials &credentials)
{
    session = new ClientSession(credentials, ++runs, this);
    connect(session, &ClientSession::phaseChanged, this, &MainWindow::onSessionPhaseChanged);
    connect(session, &ClientSession::summonerChanged, this, &MainWindow::onSummonerChanged);
    connect(session, &ClientSession::lobbyChanged, this, &MainWindow::showLobby);
    connect(session, &ClientSession::gameflowPhaseChanged, this, &MainWindow::showGameflowPhase);
    connect(session, &ClientSession::summonerAnswered, this, &MainWindow::onSummonerAnswered);
    connect(session, &ClientSession::lobbyAnswered, this, &MainWindow::onLobbyAnswered);
    connect(session, &ClientSession::queuesRead, this, &MainWindow::onQueuesRead);
    connect(session, &ClientSession::queuesFailed, this, &MainWindow::onQueuesFailed);
    connect(session, &ClientSession::botsFilled, this, &MainWindow::onBotsFilled);
    connect(session, &ClientSession::fillingChanged, ui->btn_fillBots, &QWidget::setDisabled);
    connect(session, &ClientSession::botDifficultiesRead, this, &MainWindow::showBotDifficulties);
    connect(session, &ClientSession::botDifficultiesFailed, this, &MainWindow::onBotDifficultiesFailed);
    session->start();
}

// The run followed ends (the client quit or started again, or another was
// chosen): nothing read of it is shown any more, its answers neither, and
// creation waits for the next run's summoner.
void MainWindow::onRunEnded()
{
    if (session) {
        session->end();
        session->disconnect(this);
        // Not at once: the box of a press may hold a pointer to it. Until
        // then it is nobody's child: the run followed is the only one.
        session->setParent(nullptr);
        session->deleteLater();
        session = nullptr;
    }
    showSummoner();
    showLobby();
    showGameflowPhase();
    queuesPanel->forgetClient();
    if (!ui->textEdit_result->document()->isEmpty())
        ui->textEdit_result->clear();
    ui->cbox_botDifficulty->clear();
    ui->btn_fillBots->setEnabled(true);
    showOutcome(OutcomeLine());
}

void MainWindow::onSessionPhaseChanged(ClientSession::Phase phase)
{
    switch (phase) {
    case ClientSession::Phase::Reading:
        showOutcome(readingSummonerLine());
        break;
    case ClientSession::Phase::Connecting:
    case ClientSession::Phase::SigningIn:
        showSummoner();
        showOutcome(waitingLine(phase));
        break;
    case ClientSession::Phase::Ready:
    case ClientSession::Phase::Failed:
        // The answer that got there says it.
        break;
    }
}

// The client told of its summoner by itself: a sign-in, a sign-out, or
// another account. The result pane stays the answer to the last press.
void MainWindow::onSummonerChanged(bool news)
{
    showSummoner();
    if (!news)
        return;
    const SummonerInfo info = session->summoner();
    if (session->phase() == ClientSession::Phase::SigningIn)
        showOutcome(waitingForSignInLine());
    else if (!info.displayName.isEmpty())
        showOutcome(summonerReadLine(info));
}

// The lobby the client is in, as the session follows it; nothing while
// no client's run is followed or its stream is not open.
void MainWindow::showLobby()
{
    LobbyPanel *panel = ui->widget_lobby;
    if (!session) {
        panel->showNoClient();
        return;
    }
    switch (session->lobbyState()) {
    case ClientSession::LobbyState::Unknown:
        panel->showNoClient();
        break;
    case ClientSession::LobbyState::None:
        panel->showNoLobby();
        break;
    case ClientSession::LobbyState::Known:
        panel->showLobby(session->lobby(), session->riotIds(), session->championNames());
        break;
    }
}

void MainWindow::showGameflowPhase()
{
    ui->lbl_phase->setText(gameflowPhaseText(session ? session->gameflowPhase() : QString()));
}

// The session has taken the summoner from the answer already. A press
// whose answer names nobody, for a reason that waiting does not mend, gets
// the box first, and the summoner after it; a read the window made by
// itself opens none.
void MainWindow::onSummonerAnswered(const ClientReply &reply, bool pressed)
{
    const bool waiting = ClientSession::isWaiting(session->phase());
    if (!pressed || waiting || !session->summoner().displayName.isEmpty()) {
        showSummonerAnswer(reply);
        return;
    }
    // The box runs an event loop of its own, opened from the main one:
    // what it lets through is written as it comes, and this answer after
    // the box only while it is still the summoner's latest.
    const QPointer<ClientSession> answered = session;
    const int generation = session->summonerGeneration();
    QTimer::singleShot(0, this, [this, answered, generation, reply] {
        if (answered != session)
            return;
        QMessageBox::critical(this, errorTitle(), tr("未能获取到正确的召唤师信息，请联系作者！"), QMessageBox::Ok,
                              QMessageBox::NoButton);
        if (answered == session && answered->summonerGeneration() == generation)
            showSummonerAnswer(reply);
    });
}

// The summoner, the client's answer, and what came of it on the line: the
// waiting that goes on, or the answer's own words.
void MainWindow::showSummonerAnswer(const ClientReply &reply)
{
    showSummoner();
    showAnswer(reply);
    const ClientSession::Phase phase = session->phase();
    showOutcome(ClientSession::isWaiting(phase) ? waitingLine(phase) : summonerOutcome(reply, timeoutSeconds()));
}

void MainWindow::onLobbyAnswered(const ClientReply &reply, std::optional<int> askedQueue)
{
    showAnswer(reply);
    showOutcome(lobbyOutcome(reply, askedQueue, queuesPanel->catalogue(), timeoutSeconds()));
}

void MainWindow::onBotsFilled(const BotFillResult &result)
{
    // A fill the lobby followed had no seat for sent nothing: the pane
    // keeps the answer to the last press that brought one.
    if (result.reply.httpStatus != 0 || result.reply.error != QNetworkReply::NoError)
        showAnswer(result.reply);
    showOutcome(botFillOutcome(result, timeoutSeconds()));
    if (!result.offered.isEmpty())
        showBotDifficulties(result.offered);
    // The choice shows the difficulty the bots joined at.
    const int used = ui->cbox_botDifficulty->findData(result.difficulty);
    if (!result.added.isEmpty() && used >= 0)
        ui->cbox_botDifficulty->setCurrentIndex(used);
}

// The difficulties the client's bots offer; the one chosen stays chosen
// while it is offered.
void MainWindow::showBotDifficulties(const QList<BotDifficulty> &difficulties)
{
    QComboBox *choice = ui->cbox_botDifficulty;
    const QString chosenCode = choice->currentData().toString();
    choice->clear();
    for (const BotDifficulty &difficulty : difficulties)
        choice->addItem(difficulty.label, difficulty.code);
    choice->setCurrentIndex(qMax(0, choice->findData(chosenCode)));
    choice->setToolTip(tr("人机难度：客户端提供 %n 种", nullptr, int(difficulties.size())));
}

// Nothing on the line, which belongs to the press: the choice says it.
void MainWindow::onBotDifficultiesFailed(const ClientReply &reply)
{
    const QString why = botDifficultiesFailure(reply, timeoutSeconds()).text;
    qDebug().noquote() << "bot difficulties not read:" << why;
    ui->cbox_botDifficulty->setToolTip(why);
}

// The client's whole answer, or, when none came, why.
void MainWindow::showAnswer(const ClientReply &reply)
{
    if (reply.body.isEmpty() && reply.error != QNetworkReply::NoError) {
        const QString note = requestFailureNote(reply.error, reply.errorText, timeoutSeconds());
        qDebug().noquote() << "request failed:" << note;
        ui->textEdit_result->setPlainText(note);
        return;
    }
    ui->textEdit_result->setPlainText(shownResult(HttpManager::bodyText(reply.body)));
}

int MainWindow::timeoutSeconds() const
{
    return session ? session->timeoutSeconds() : HttpManager::requestTimeoutMs / 1000;
}

// The summoner of the run followed: "未知", "0" and "0 / 0" while none is
// read, and for a summoner the client named no name for.
void MainWindow::showSummoner()
{
    const SummonerInfo info = session ? session->summoner() : SummonerInfo();
    const bool named = !info.displayName.isEmpty();
    ui->lbl_name->setText(named ? info.displayName : unknownName());
    ui->lbl_level->setText(QString::number(named ? info.summonerLevel : 0));
    ui->lbl_xp->setText(QStringLiteral("%1 / %2")
                            .arg(named ? info.xpSinceLastLevel : 0)
                            .arg(named ? info.xpUntilNextLevel : 0));
}

bool MainWindow::hasSummonerInfo()
{
    if (session && session->canCreate())
        return true;
    refuse(warningTitle(), tr("请先获取召唤师信息在进行创建！"), this);
    return false;
}

// A press that sends nothing: the box says why, and the line keeps it,
// unless the box's event loop let something newer onto it.
void MainWindow::refuse(const QString &title, const QString &text, QWidget *parent)
{
    const int shownBefore = outcomesShown;
    QMessageBox::warning(parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
    if (outcomesShown == shownBefore)
        showOutcome(notSentLine(text));
}

// The words say how it went; a dynamic property gives them the style
// sheet's colour for it.
void MainWindow::showOutcome(const OutcomeLine &line)
{
    ++outcomesShown;
    WrappedLabel *label = ui->lbl_outcome;
    label->setWrappedText(line.text);
    const char *tone = line.tone == OutcomeLine::Tone::Success ? "success"
        : line.tone == OutcomeLine::Tone::Failure              ? "failure"
                                                               : "";
    if (label->property("outcome").toString() == QLatin1String(tone))
        return;
    label->setProperty("outcome", QLatin1String(tone));
    label->style()->unpolish(label);
    label->style()->polish(label);
}

void MainWindow::initQueuesPanel()
{
    queuesPanel = populateQueuesPanel(ui->widget_queues);
    // Rows of queues the number box cannot take would put another number
    // into it.
    queuesPanel->setHighestQueueId(ui->sbox_queueId->maximum());
    // A click on a row only fills in the number: the lobby is created, and
    // stepped on from there, by the create button as before.
    connect(queuesPanel, &QueuesPanel::picked, ui->sbox_queueId, &QSpinBox::setValue);
}

void MainWindow::onQueuesRead(const QList<ClientQueue> &queues)
{
    queuesPanel->showClientQueues(queues);
}

// No box and nothing in the result pane: the panel keeps its plain list
// and says, in one line, that the client's list is missing, and why.
void MainWindow::onQueuesFailed(const ClientReply &reply)
{
    const QString note = queueListFailureNote(reply, timeoutSeconds());
    qDebug().noquote() << "queue list failed:" << note;
    queuesPanel->showClientFailure(note);
}

// The path of the client chosen now, listed or typed.
QString MainWindow::chosenPath() const
{
    QString path;
    if (ui->rbtn_getPath_manual->isChecked())
        path = ui->lineEdit_path->text();
    if (ui->rbtn_getPath_auto->isChecked())
        path = ui->cbox_paths->currentText();
    return path;
}

// Reads the credentials of the client chosen now, listed or typed, afresh:
// every press acts on the client the window shows, at the port it has now,
// and a client started again since the last look is a new run. False, the
// user told, when there is no path or no credentials; nothing may be sent
// then, least of all with the credentials of another client read before.
bool MainWindow::readSelectedClient()
{
    // A client started since the last look is found without a refresh.
    if (ui->rbtn_getPath_auto->isChecked() && ui->cbox_paths->count() == 0)
        onRefresh();
    onPathChosen();
    if (chosenPath().isEmpty()) {
        refuse(warningTitle(), tr("请先开启游戏再获取召唤师信息！"), this);
        return false;
    }
    // The press says what came of it: what the read finds is not said on
    // the line by itself meanwhile.
    const int shownBefore = outcomesShown;
    pressing = true;
    const ClientCredentials credentials = watcher->prepareForPress(lockFileReader);
    pressing = false;
    if (credentials.found() && session)
        return true;
    // The reader's boxes are its own, without a parent, as it has always
    // shown them; a lockfile left behind by a client that has ended gets
    // the same box, and a closed command line one on the window.
    if (credentials.failureShown) {
        if (outcomesShown == shownBefore)
            showOutcome(notSentLine(credentials.failureText()));
        return false;
    }
    const bool denied = credentials.outcome == ClientCredentials::Outcome::CommandLineDenied;
    refuse(errorTitle(), credentials.failureText(), denied ? this : nullptr);
    return false;
}

void MainWindow::on_btn_getSummonerInfo_clicked()
{
    if (!readSelectedClient())
        return;
    session->readSummoner();
    showOutcome(readingSummonerLine());
}

// A lobby press finds the summoner first, then the client's credentials
// afresh: a summoner of a client that has started again since it was read
// is not this client's, and creation waits for the new one's.
bool MainWindow::readyToCreate()
{
    return hasSummonerInfo() && readSelectedClient() && hasSummonerInfo();
}

void MainWindow::on_btn_createFromJson_clicked()
{
    if (!readyToCreate())
        return;
    session->createLobbyFromJson(ui->textEdit_json->toPlainText());
    showOutcome(creatingLobbyLine());
}

void MainWindow::on_btn_createFromQueueId_clicked()
{
    if (!readyToCreate())
        return;
    const auto queueId = static_cast<quint16>(ui->sbox_queueId->value());
    session->createLobbyFromQueueId(queueId);
    showOutcome(creatingLobbyLine());

    // The spin box clamps a step past its maximum.
    switch (ui->cbox_increment->currentIndex()) {
    case 1:
        ui->sbox_queueId->setValue(queueId + 1);
        break;
    case 2:
        ui->sbox_queueId->setValue(queueId + 10);
        break;
    default:
        break;
    }
    ui->lbl_currentId->setText(QString::number(queueId));
}

void MainWindow::on_btn_create5V5Tutorial_clicked()
{
    if (!readyToCreate())
        return;
    // Seeded from the current second at every press: two presses within one
    // second name their lobbies alike.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
    qsrand(static_cast<uint>(std::time(nullptr)));
    const int number = qrand() % 65535;
QT_WARNING_POP
    session->createPracticeToolLobby(QStringLiteral("Brenth Vantorel 5V5 PRACTICETOOL-%1").arg(number));
    showOutcome(creatingLobbyLine());
}

// Fills the seats left in the custom lobby of the client shown, at the
// difficulty chosen, or the easiest on offer before the client has said
// which. One fill at a time: the button is off while one runs.
void MainWindow::on_btn_fillBots_clicked()
{
    if (!readyToCreate() || !session->fillBots(ui->cbox_botDifficulty->currentData().toString()))
        return;
    showOutcome(fillingBotsLine());
}
