#include "app/mainwindow.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QSpinBox>
#include <ctime>

#include "api/lobbymanager.h"
#include "app/aboutdialog.h"
#include "app/failurenote.h"
#include "app/outcomeline.h"
#include "discovery/clientdiscovery.h"
#include "discovery/lockfilereader.h"
#include "ui/queuespanel.h"
#include "ui/wrappedlabel.h"
#include "ui_mainwindow.h"

namespace {

// What is cut off a client's executable path to get its folder: the length
// of "/LeagueClient.exe", whichever separator precedes the name.
const int clientExeSuffixLength = 17;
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

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui_MainWindow)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Vantorel"));
    ui->statusbar->setVisible(false);
    initQueuesPanel();

    // Shown before the window, so the user reads it first at every start.
    showAboutDialog();

    connect(ui->action_about, &QAction::triggered, this, &MainWindow::showAboutDialog);
    // Another client was chosen: the name shown no longer belongs to it.
    // Level, experience and the summoner id stay, so creation stays allowed.
    connect(ui->cbox_paths, &QComboBox::currentTextChanged, this, [this] {
        currentSummoner.displayName = unknownName;
        onSummonerInfo(currentSummoner);
    });
    connect(ui->btn_refresh, &QAbstractButton::clicked, this, &MainWindow::onRefresh);
    // The queue panel's marks belong to the client chosen: another one,
    // listed or typed, clears them.
    connect(ui->cbox_paths, &QComboBox::currentTextChanged, this, &MainWindow::onChosenClientChanged);
    connect(ui->lineEdit_path, &QLineEdit::textChanged, this, &MainWindow::onChosenClientChanged);
    connect(ui->rbtn_getPath_auto, &QAbstractButton::toggled, this, &MainWindow::onChosenClientChanged);

    onRefresh();
    currentSummoner.displayName = unknownName;
    onSummonerInfo(currentSummoner);

    lockFileReader = new LockFileReader(nullptr);
}

MainWindow::~MainWindow()
{
    delete lobbyManager;
    delete lockFileReader;
    delete ui;
}

// The client API is made when the first request needs it: building a
// network access manager loads the TLS configuration and Qt's network
// bearer plugins, which a start without a request need not wait for.
LobbyManager *MainWindow::ensureLobbyManager()
{
    if (!lobbyManager) {
        lobbyManager = new LobbyManager();
        connect(lobbyManager, &LobbyManager::result, this, &MainWindow::onResult);
        connect(lobbyManager, &LobbyManager::summonerInfo, this, &MainWindow::onSummonerInfo);
        connect(lobbyManager, &LobbyManager::requestFailed, this, &MainWindow::onRequestFailed);
        // After onSummonerInfo, and its box if any.
        connect(lobbyManager, &LobbyManager::summonerInfo, this, &MainWindow::askForQueues);
        connect(lobbyManager, &LobbyManager::queuesRead, this, &MainWindow::onQueuesRead);
        connect(lobbyManager, &LobbyManager::queuesFailed, this, &MainWindow::onQueuesFailed);
        connect(lobbyManager, &LobbyManager::answered, this, &MainWindow::onAnswered);
    }
    return lobbyManager;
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

void MainWindow::onRefresh()
{
    ui->cbox_paths->clear();
    ui->cbox_paths->addItems(findRunningClients());
}

void MainWindow::onResult(const QString &result)
{
    ui->textEdit_result->setPlainText(shownResult(result));
}

// Follows the empty result of a request that brought no answer, so that the
// pane says why instead of staying blank.
void MainWindow::onRequestFailed(QNetworkReply::NetworkError error, const QString &errorText)
{
    const QString note = requestFailureNote(error, errorText, lobbyManager->transferTimeout() / 1000);
    qDebug().noquote() << "request failed:" << note;
    ui->textEdit_result->setPlainText(note);
}

void MainWindow::onSummonerInfo(const SummonerInfo &info)
{
    currentSummoner = info;
    if (currentSummoner.displayName.isEmpty()) {
        // The id is kept: a summoner whose name could not be read may still
        // create lobbies.
        currentSummoner.displayName = unknownName;
        currentSummoner.summonerLevel = 0;
        currentSummoner.xpSinceLastLevel = 0;
        currentSummoner.xpUntilNextLevel = 0;
        QMessageBox::critical(this, QStringLiteral("错误!"),
                              QStringLiteral("未能获取到正确的召唤师信息，请联系作者！"),
                              QMessageBox::Ok, QMessageBox::NoButton);
    }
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
    refuse(QStringLiteral("警告!"), QStringLiteral("请先获取召唤师信息在进行创建！"));
    return false;
}

// A press that sends nothing: the box says why, and the line keeps it.
void MainWindow::refuse(const QString &title, const QString &text)
{
    QMessageBox::warning(this, title, text, QMessageBox::Ok, QMessageBox::NoButton);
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

void MainWindow::onAnswered(const ClientAnswer &answer)
{
    const int timeoutSeconds = lobbyManager->transferTimeout() / 1000;
    showOutcome(answer.request == ClientAnswer::Request::Summoner
                    ? summonerOutcome(answer, timeoutSeconds)
                    : lobbyOutcome(answer, queuesPanel->catalogue(), timeoutSeconds));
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

void MainWindow::onChosenClientChanged()
{
    const QString path = chosenPath();
    if (path == clientPath)
        return;
    clientPath = path;
    ++clientChoice;
    queuesPanel->forgetClient();
}

// A summoner read of the client chosen now, with a summoner in it: the
// same client is asked what it offers. The credentials held are those of
// that choice, since every press since the choice read its lockfile.
void MainWindow::askForQueues(const SummonerInfo &info)
{
    if (info.summonerId != 0 && summonerChoice == clientChoice)
        lobbyManager->requestQueues(clientChoice);
}

void MainWindow::onQueuesRead(int clientTag, const QList<ClientQueue> &queues)
{
    if (clientTag == clientChoice)
        queuesPanel->showClientQueues(queues);
}

// No box and nothing in the result pane: the panel keeps its plain list
// and says, in one line, that the client's list is missing, and why.
void MainWindow::onQueuesFailed(int clientTag, const QueueListFailure &failure)
{
    if (clientTag != clientChoice)
        return;
    const QString note = queueListFailureNote(failure, lobbyManager->transferTimeout() / 1000);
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

// Reads the credentials of the client chosen now, listed or typed, and
// hands them to the client API, which is made here at the first
// press: every press acts on the client the window shows, at the port it
// has now. False, the user told, when there is no path or the read failed;
// nothing may be sent then, least of all with the credentials of another
// client read before. True: the client API exists.
bool MainWindow::readSelectedClient()
{
    // A client started since the last search is found without a refresh.
    if (ui->rbtn_getPath_auto->isChecked() && ui->cbox_paths->count() == 0)
        onRefresh();
    const QString path = chosenPath();
    if (path.isEmpty()) {
        refuse(QStringLiteral("警告!"), QStringLiteral("请先开启游戏再获取召唤师信息！"));
        return false;
    }

    // The name is not compared: either separator works, and a path too
    // short to hold the name is tried whole (the reader then reports it).
    const QString clientDir = path.size() < clientExeSuffixLength
        ? path
        : path.left(path.size() - clientExeSuffixLength);
    // The lockfile first. The Chinese servers' client keeps none; its
    // window, LeagueClientUx.exe, is started with the same credentials on
    // its command line. Only when neither has them does the lockfile's
    // reader say that no client runs.
    if (!LockFileReader::hasLockFile(clientDir)) {
        const UxLookup ux = readUxCredentials(clientDir);
        switch (ux.outcome) {
        case UxLookup::Outcome::Found: {
            const QString port = QString::fromStdWString(ux.credentials.port);
            qDebug().noquote() << "no lockfile; credentials from the command line of LeagueClientUx.exe, pid"
                               << ux.pid << "port" << port;
            ensureLobbyManager()->setCredentials(port, QString::fromStdWString(ux.credentials.token));
            return true;
        }
        case UxLookup::Outcome::Denied:
            refuse(QStringLiteral("错误!"), uxCommandLineDeniedText);
            return false;
        case UxLookup::Outcome::NotFound:
            break;
        }
    }
    if (!lockFileReader->readLockFile(clientDir)) {
        showOutcome(notSentLine(lockFileReader->failureText()));
        return false;
    }
    ensureLobbyManager()->setCredentials(lockFileReader->port(), lockFileReader->password());
    return true;
}

void MainWindow::on_btn_getSummonerInfo_clicked()
{
    if (!readSelectedClient())
        return;
    lobbyManager->requestSummonerInfo();
    summonerChoice = clientChoice;
    showOutcome(readingSummonerLine());
}

void MainWindow::on_btn_createFromJson_clicked()
{
    if (!hasSummonerInfo() || !readSelectedClient())
        return;
    lobbyManager->createLobbyFromJson(ui->textEdit_json->toPlainText());
    showOutcome(creatingLobbyLine());
}

void MainWindow::on_btn_createFromQueueId_clicked()
{
    if (!hasSummonerInfo() || !readSelectedClient())
        return;
    const auto queueId = static_cast<quint16>(ui->sbox_queueId->value());
    lobbyManager->createLobbyFromQueueId(queueId);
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
    if (!hasSummonerInfo() || !readSelectedClient())
        return;
    // Seeded from the current second at every press: two presses within one
    // second name their lobbies alike.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
    qsrand(static_cast<uint>(std::time(nullptr)));
    const int number = qrand() % 65535;
QT_WARNING_POP
    lobbyManager->createPracticeToolLobby(
        QStringLiteral("Brenth Vantorel 5V5 PRACTICETOOL-%1").arg(number), 5);
    showOutcome(creatingLobbyLine());
}
