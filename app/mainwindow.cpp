#include "app/mainwindow.h"

#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <ctime>

#include "api/botfiller.h"
#include "api/lobbymanager.h"
#include "app/aboutdialog.h"
#include "app/botfilloutcome.h"
#include "app/failurenote.h"
#include "app/outcomeline.h"
#include "discovery/clientcredentials.h"
#include "discovery/clientdiscovery.h"
#include "ui/queuespanel.h"
#include "ui/wrappedlabel.h"
#include "ui_mainwindow.h"

namespace {

const QString unknownName = QStringLiteral("未知");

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
    return result.left(shown)
        + QStringLiteral("\n……（回复过长，共 %1 个字符，此处只显示前 %2 个）").arg(result.size()).arg(shown);
}

// A summoner whose name could not be read. The id is kept: such a
// summoner may still create lobbies.
SummonerInfo namelessSummoner(const SummonerInfo &info)
{
    return SummonerInfo{unknownName, info.summonerId, 0, 0, 0};
}

// The start's summoner: nobody read, creation locked.
SummonerInfo noSummoner()
{
    return namelessSummoner(SummonerInfo());
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui_MainWindow)
    , chosen(new ChosenClient(this))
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

    connect(chosen, &ChosenClient::listChanged, this, &MainWindow::showPathList);
    connect(chosen, &ChosenClient::runChanged, this, &MainWindow::onRunChanged);
    connect(chosen, &ChosenClient::phaseChanged, this, &MainWindow::onPhaseChanged);
    connect(chosen, &ChosenClient::summonerAnswered, this, &MainWindow::onSummonerAnswered);
    connect(chosen, &ChosenClient::lobbyAnswered, this, &MainWindow::onLobbyAnswered);
    connect(chosen, &ChosenClient::queuesRead, this, &MainWindow::onQueuesRead);
    connect(chosen, &ChosenClient::queuesFailed, this, &MainWindow::onQueuesFailed);
    connect(chosen, &ChosenClient::botsFilled, this, &MainWindow::onBotsFilled);
    connect(chosen, &ChosenClient::botDifficultiesRead, this, &MainWindow::showBotDifficulties);
    connect(chosen, &ChosenClient::botDifficultiesFailed, this, &MainWindow::onBotDifficultiesFailed);

    // The first look: the list shows the running clients alone, without
    // the form's hint item.
    onRefresh();
    showPathList();
    showSummoner(noSummoner());

    // Looking for clients every couple of seconds, and reading the one
    // chosen, begin once the window has painted its first frame.
    chosen->followOnceShown(this);
}

MainWindow::~MainWindow()
{
    delete ui;
}

// The box QMessageBox::about() shows, without its detour: about() asks the
// style for the information icon, on a Linux desktop a search of the icon
// theme on disk, only to put the window icon in its place, and this program
// sets none. Same title, text, OK button and look.
void MainWindow::showAboutDialog()
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("声明"), aboutText(), QMessageBox::Ok);
    box.exec();
}

// Looks for clients at once; the choice stays while its client runs.
void MainWindow::onRefresh()
{
    chosen->lookNow();
}

// The list as the last look found it, with the client followed chosen in
// it; nothing is chosen anew by this.
void MainWindow::showPathList()
{
    const QSignalBlocker blocker(ui->cbox_paths);
    const QString shown = chosen->isTyped() ? ui->cbox_paths->currentText() : chosen->exePath();
    ui->cbox_paths->clear();
    ui->cbox_paths->addItems(chosen->listedClients());
    const int index = ui->cbox_paths->findText(shown);
    if (index >= 0 || !chosen->isTyped())
        ui->cbox_paths->setCurrentIndex(index);
}

void MainWindow::onPathChosen()
{
    chosen->choose(chosenPath(), ui->rbtn_getPath_manual->isChecked());
}

// Another client, or the same one started again, or none: what was read
// of the one before is not shown for it, its answers neither, and creation
// waits for its own summoner.
void MainWindow::onRunChanged()
{
    showSummoner(noSummoner());
    queuesPanel->forgetClient();
    if (!ui->textEdit_result->document()->isEmpty())
        ui->textEdit_result->clear();
    ui->cbox_botDifficulty->clear();
    showOutcome(OutcomeLine());
}

void MainWindow::onPhaseChanged(ChosenClient::Phase phase)
{
    switch (phase) {
    case ChosenClient::Phase::None:
        if (!chosen->isTyped())
            showOutcome(noClientLine());
        else if (!chosen->exePath().isEmpty())
            showOutcome(typedPathIdleLine());
        break;
    case ChosenClient::Phase::Gone:
        showOutcome(clientQuitLine());
        break;
    case ChosenClient::Phase::Starting:
        showOutcome(clientStartingLine());
        break;
    case ChosenClient::Phase::Denied:
        showOutcome(commandLineDeniedLine(uxCommandLineDeniedText));
        break;
    case ChosenClient::Phase::Reading:
        showOutcome(readingSummonerLine());
        break;
    case ChosenClient::Phase::Connecting:
        showOutcome(waitingForApiLine());
        break;
    case ChosenClient::Phase::SigningIn:
        showOutcome(waitingForSignInLine());
        break;
    case ChosenClient::Phase::Ready:
    case ChosenClient::Phase::Failed:
        // The answer that got there says it.
        break;
    }
}

// A read the user asked for keeps its box for a summoner without a name;
// one the window made by itself opens none.
void MainWindow::onSummonerAnswered(const ClientAnswer &answer, bool automatic)
{
    const SummonerInfo info = SummonerInfo::fromJson(answer.body);
    if (automatic && info.displayName.isEmpty())
        showSummoner(namelessSummoner(info));
    else
        onSummonerInfo(info);
    showAnswer(answer.body, answer.error, answer.errorText);
    showOutcome(summonerOutcome(answer, timeoutSeconds()));
}

void MainWindow::onLobbyAnswered(const ClientAnswer &answer)
{
    showAnswer(answer.body, answer.error, answer.errorText);
    showOutcome(lobbyOutcome(answer, queuesPanel->catalogue(), timeoutSeconds()));
}

void MainWindow::onBotsFilled(const BotFillResult &result)
{
    showAnswer(result.reply.body, result.reply.error, result.reply.errorText);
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
    choice->setToolTip(QStringLiteral("人机难度：客户端提供 %1 种").arg(difficulties.size()));
}

// Nothing on the line, which belongs to the press: the choice says it.
void MainWindow::onBotDifficultiesFailed(const ClientReply &reply)
{
    const QString why = botDifficultiesFailure(reply, timeoutSeconds()).text;
    qDebug().noquote() << "bot difficulties not read:" << why;
    ui->cbox_botDifficulty->setToolTip(why);
}

// The client's whole answer, or, when none came, why.
void MainWindow::showAnswer(const QByteArray &body, QNetworkReply::NetworkError error, const QString &errorText)
{
    if (body.isEmpty() && error != QNetworkReply::NoError) {
        const QString note = requestFailureNote(error, errorText, timeoutSeconds());
        qDebug().noquote() << "request failed:" << note;
        ui->textEdit_result->setPlainText(note);
        return;
    }
    ui->textEdit_result->setPlainText(shownResult(HttpManager::bodyText(body)));
}

int MainWindow::timeoutSeconds()
{
    return chosen->api()->transferTimeout() / 1000;
}

void MainWindow::onSummonerInfo(const SummonerInfo &info)
{
    SummonerInfo shown = info;
    if (shown.displayName.isEmpty()) {
        shown = namelessSummoner(info);
        QMessageBox::critical(this, QStringLiteral("错误!"),
                              QStringLiteral("未能获取到正确的召唤师信息，请联系作者！"),
                              QMessageBox::Ok, QMessageBox::NoButton);
    }
    showSummoner(shown);
}

void MainWindow::showSummoner(const SummonerInfo &info)
{
    currentSummoner = info;
    ui->lbl_name->setText(currentSummoner.displayName);
    ui->lbl_level->setText(QString::number(currentSummoner.summonerLevel));
    ui->lbl_xp->setText(QStringLiteral("%1 / %2")
                            .arg(currentSummoner.xpSinceLastLevel)
                            .arg(currentSummoner.xpUntilNextLevel));
}

bool MainWindow::hasSummonerInfo()
{
    if (currentSummoner.summonerId != 0)
        return true;
    refuse(QStringLiteral("警告!"), QStringLiteral("请先获取召唤师信息在进行创建！"), this);
    return false;
}

// A press that sends nothing: the box says why, and the line keeps it.
void MainWindow::refuse(const QString &title, const QString &text, QWidget *parent)
{
    QMessageBox::warning(parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
    showOutcome(notSentLine(text));
}

// The words say how it went; a dynamic property gives them the style
// sheet's colour for it.
void MainWindow::showOutcome(const OutcomeLine &line)
{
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
void MainWindow::onQueuesFailed(const QueueListFailure &failure)
{
    const QString note = queueListFailureNote(failure, timeoutSeconds());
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

// Reads the credentials of the client chosen now, listed or typed, afresh
// and hands them to the client API: every press acts on the client the
// window shows, at the port it has now. False, the user told, when there
// is no path or no credentials; nothing may be sent then, least of all
// with the credentials of another client read before.
bool MainWindow::readSelectedClient()
{
    // A client started since the last look is found without a refresh.
    if (ui->rbtn_getPath_auto->isChecked() && ui->cbox_paths->count() == 0)
        onRefresh();
    onPathChosen();
    if (chosenPath().isEmpty()) {
        refuse(QStringLiteral("警告!"), QStringLiteral("请先开启游戏再获取召唤师信息！"), this);
        return false;
    }
    const ClientCredentials credentials = chosen->prepareForPress();
    if (credentials.found())
        return true;
    // The lockfile's boxes have no parent, as the reader has always shown
    // them; the denied box belongs to the window.
    const bool denied = credentials.outcome == ClientCredentials::Outcome::CommandLineDenied;
    refuse(QStringLiteral("错误!"), credentials.failureText(), denied ? this : nullptr);
    return false;
}

void MainWindow::on_btn_getSummonerInfo_clicked()
{
    if (!readSelectedClient())
        return;
    chosen->readSummoner();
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
    chosen->api()->createLobbyFromJson(ui->textEdit_json->toPlainText(), chosen->nextTag(ChosenClient::Kind::Lobby));
    showOutcome(creatingLobbyLine());
}

void MainWindow::on_btn_createFromQueueId_clicked()
{
    if (!readyToCreate())
        return;
    const auto queueId = static_cast<quint16>(ui->sbox_queueId->value());
    chosen->api()->createLobbyFromQueueId(queueId, chosen->nextTag(ChosenClient::Kind::Lobby));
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
    chosen->api()->createPracticeToolLobby(QStringLiteral("Brenth Vantorel 5V5 PRACTICETOOL-%1").arg(number), 5,
                                           chosen->nextTag(ChosenClient::Kind::Lobby));
    showOutcome(creatingLobbyLine());
}

// Fills the seats left in the custom lobby of the client shown, at the
// difficulty chosen, or the easiest on offer before the client has said
// which.
void MainWindow::on_btn_fillBots_clicked()
{
    if (!readyToCreate())
        return;
    chosen->fillBots(ui->cbox_botDifficulty->currentData().toString());
    showOutcome(fillingBotsLine());
}
