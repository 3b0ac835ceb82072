#include "app/aboutdialog.h"
#include "app/botfilloutcome.h"
#include "app/clientsession.h"
#include "app/failurenote.h"
#include "app/mainwindow.h"
#include "app/outcomeline.h"
#include "discovery/clientdiscovery.h"
#include "discovery/processsource.h"
#include "hostilefaults.h"
#include "livesession.h"
#include "logcatcher.h"
#include "modalanswerer.h"
#include "ownclientssource.h"
#include "widgetlookup.h"
#include "tools/simulatedclient/clientlockfile.h"
#include "tools/simulatedclient/simulatedclient.h"
#include "ui/queuespanel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(SimulatedQueues::Reply)

namespace {

const QString summonerShown = QStringLiteral("云顶小白#48213");
const QString summonerWarning = QStringLiteral("请先开启游戏再获取召唤师信息！");
const QString guardWarning = QStringLiteral("请先获取召唤师信息在进行创建！");
const QString nameCritical = QStringLiteral("未能获取到正确的召唤师信息，请联系作者！");
const QString noLockfile = QStringLiteral("请检查游戏是否正在运行并重试.\n如游戏已启动依旧无法获取请重启软件或大厅客户端!");

// The most of an answer that the result pane shows, in UTF-16 characters.
constexpr int paneLimit = 1 << 16;

// What the pane shows of an answer cut after `shown` characters.
QString cutInPane(const QString &text, int shown)
{
    return text.left(shown) + QStringLiteral("\n……（回复过长，共 %1 个字符，此处只显示前 %2 个）").arg(text.size()).arg(shown);
}

// A machine on which one client runs, from `exePath`; empty: one whose path
// could not be read.
class OneClientSource : public ProcessSource
{
public:
    explicit OneClientSource(const QString &exePath) : exePath(exePath.toStdWString()) {}

    bool listProcesses(std::vector<ProcessEntry> &entries) override
    {
        entries.push_back({L"LeagueClient.exe", clientPid});
        return true;
    }
    Handle openProcess(std::uint32_t pid, OpenFailure &failure) override
    {
        failure = OpenFailure::Failed;
        return pid == clientPid && !exePath.empty() ? 1 : noProcess;
    }
    void closeProcess(Handle) override {}
    std::size_t imageFileName(Handle, wchar_t *buffer, std::size_t capacity) override
    {
        return writeTerminated(exePath, buffer, capacity);
    }
    std::size_t logicalDriveStrings(wchar_t *, std::size_t) override { return 0; }
    std::size_t dosDeviceName(const wchar_t *, wchar_t *, std::size_t) override { return 0; }
    CommandLineRead commandLine(Handle, std::vector<std::wstring> &) override { return CommandLineRead::Failed; }
    // The client runs, and so does this test, whose id the lockfiles name.
    bool processRuns(std::uint32_t pid) override
    {
        return pid == clientPid || pid == std::uint32_t(QCoreApplication::applicationPid());
    }

private:
    static constexpr std::uint32_t clientPid = 4242;
    const std::wstring exePath;
};

// A simulated client with its lockfile in a folder of its own: the folder a
// user's client would be installed in.
struct Client
{
    QTemporaryDir dir;
    SimulatedClient server;
    std::unique_ptr<ClientLockFile> lockFile;

    Client()
    {
        if (server.start()) {
            lockFile = std::make_unique<ClientLockFile>(dir.path());
            lockFile->write(QCoreApplication::applicationPid(), server.port(), server.password());
        }
    }
    bool ready() const { return dir.isValid() && lockFile && QFile::exists(lockFile->path()); }
    QString exePath(QChar separator = QLatin1Char('/')) const
    {
        return dir.path() + separator + QStringLiteral("LeagueClient.exe");
    }
    QList<QByteArray> lobbyBodies() const
    {
        QList<QByteArray> bodies;
        for (const RecordedRequest &entry : server.authorisedRequests()) {
            if (entry.request.method == "POST")
                bodies.append(entry.request.body);
        }
        return bodies;
    }
};

// A box as one line, kind, title, text and whether the window is its
// parent, so that one comparison shows all of it when it fails.
QString shape(QMessageBox::Icon icon, const QString &title, const QString &text, bool onWindow)
{
    return QStringLiteral("%1 | %2 | %3 | %4")
        .arg(int(icon))
        .arg(title, text, onWindow ? QStringLiteral("on the window") : QStringLiteral("no parent"));
}

QString shape(const SeenBox &box, const QWidget *window)
{
    return shape(box.icon, box.title, box.text, box.parent.data() == window);
}

// How the client behaves for the press of a row of outcomeLineSaysWhatHappened.
enum class Behaviour {
    AsUsual,
    NoQueueList,     // its queue list answers 404: the window knows none
    ErrorPage,       // status 500, a body that is no JSON
    NotJson,         // status 200, a body that is no JSON
    Gone,            // nothing listens at the lockfile's port any more
    Hangs,           // takes the request and never answers
    RefusesSummoner, // answers the summoner read with its error document, 404
};

} // namespace

Q_DECLARE_METATYPE(Behaviour)

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUp();
    void aboutActionShowsTheBoxAgain();
    void aboutBoxIsQtsAboutBox();
    void runningClientIsListed();
    void emptyPathWarns_data();
    void emptyPathWarns();
    void pathGivesTheClientFolder_data();
    void pathGivesTheClientFolder();
    void failedLockfileReadSendsNothing();
    void createIsGuarded_data();
    void createIsGuarded();
    void summonerWithoutName_data();
    void summonerWithoutName();
    void pathChangeForgetsTheSummoner();
    void queueIdSteps_data();
    void queueIdSteps();
    void queueRowClickFillsTheQueueId_data();
    void queueRowClickFillsTheQueueId();
    void jsonIsSentAsTyped();
    void practiceToolNameRepeatsWithinASecond();
    void resultPaneHoldsTheLastReplyAlone();
    void hostileAnswersShowAsTheyArrived_data();
    void hostileAnswersShowAsTheyArrived();
    void longAnswersAreCutInThePane_data();
    void longAnswersAreCutInThePane();

    // The queue panel and the client's queue list
    void queuePanelShowsWhatTheClientOffers();
    void queuePanelClearsForAnotherClient_data();
    void queuePanelClearsForAnotherClient();
    void queueListFailureShowsOneLine_data();
    void queueListFailureShowsOneLine();
    void noQueueListWithoutASummoner();
    void thousandsOfQueuesFromTheClient();

    // The line that says what came of a press
    void outcomeLineSaysWhatHappened_data();
    void outcomeLineSaysWhatHappened();

    // The practice lobby's empty seats filled with bots
    void fillBotsFromTheWindow_data();
    void fillBotsFromTheWindow();

private:
    void openWindow();
    void selectPath(const QString &path, bool manual);
    bool press(const char *button);
    bool readSummoner(const QString &exePath);
    bool queuesSettle();
    bool streamSettles();
    ClientSession *session() const { return window->findChild<ClientSession *>(); }
    QLabel *queueCell(int row, int column) const;
    QStringList offeredIds() const;
    int ticksWhileReading();

    std::unique_ptr<ModalAnswerer> answerer;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<Client> client;
};

void TestMainWindow::init()
{
    // No client of another program on this machine is listed or followed:
    // each test chooses its own.
    setProcessSourceFactory([] { return std::make_unique<OwnClientsSource>(QStringList()); });
    client = std::make_unique<Client>();
    QVERIFY(client->ready());
    openWindow();
}

void TestMainWindow::cleanup()
{
    setProcessSourceFactory({});
    window.reset();
    answerer.reset();
    client.reset();
}

// Builds and shows the window; its constructor shows the about box, which
// the answerer closes.
void TestMainWindow::openWindow()
{
    answerer = std::make_unique<ModalAnswerer>();
    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(answerer->count(), 1);
    answerer->clear();
}

void TestMainWindow::selectPath(const QString &path, bool manual)
{
    if (manual) {
        child<QRadioButton>(window.get(), "rbtn_getPath_manual")->click();
        child<QLineEdit>(window.get(), "lineEdit_path")->setText(path);
    } else {
        // The one client this machine runs, as process discovery lists it.
        setProcessSourceFactory([path] { return std::make_unique<OneClientSource>(path); });
        child<QRadioButton>(window.get(), "rbtn_getPath_auto")->click();
        QTest::mouseClick(child<QPushButton>(window.get(), "btn_refresh"), Qt::LeftButton);
    }
}

// Clicks a button and waits until the line says how the press ended:
// answered, or nothing sent.
bool TestMainWindow::press(const char *button)
{
    auto *line = child<QLabel>(window.get(), "lbl_outcome");
    QTest::mouseClick(child<QPushButton>(window.get(), button), Qt::LeftButton);
    return QTest::qWaitFor([&] { return !line->property("outcome").toString().isEmpty(); }, 10000);
}

// Reads the summoner of the client at `exePath`, and waits for the queue
// list that the window then asks for to mark the queue panel, or to fail.
bool TestMainWindow::readSummoner(const QString &exePath)
{
    selectPath(exePath, true);
    return press("btn_getSummonerInfo") && queuesSettle() && streamSettles();
}

bool TestMainWindow::streamSettles()
{
    return QTest::qWaitFor([&] { return session() && isLive(*session()); }, 10000);
}

bool TestMainWindow::queuesSettle()
{
    auto *queues = window->findChild<QueuesPanel *>();
    return QTest::qWaitFor([&] { return queues->clientState() != QueuesPanel::ClientState::None; }, 10000);
}

void TestMainWindow::startUp()
{
    // A window of its own: the about box has come and gone before the
    // constructor returns, so before the window can be shown.
    window.reset();
    answerer = std::make_unique<ModalAnswerer>();
    window = std::make_unique<MainWindow>();
    QCOMPARE(answerer->count(), 1);
    QVERIFY(!window->isVisible());
    window->show();

    const SeenBox about = answerer->boxes().first();
    QCOMPARE(about.icon, QMessageBox::NoIcon);
    QCOMPARE(about.title, QStringLiteral("声明"));
    QVERIFY(!about.hadParent);
    QVERIFY(about.text.contains(QStringLiteral(" 1.3.0.0")));

    QCOMPARE(window->windowTitle(), QStringLiteral("Vantorel"));
    QVERIFY(!window->statusBar()->isVisible());
    QCOMPARE(child<QLabel>(window.get(), "lbl_name")->text(), QStringLiteral("未知"));
    QCOMPARE(child<QLabel>(window.get(), "lbl_level")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLabel>(window.get(), "lbl_xp")->text(), QStringLiteral("0 / 0"));
    QVERIFY(child<QRadioButton>(window.get(), "rbtn_getPath_auto")->isChecked());

    // Only the running clients are listed: the form's hint item is gone.
    auto *paths = child<QComboBox>(window.get(), "cbox_paths");
    QStringList listed;
    for (int i = 0; i < paths->count(); ++i)
        listed.append(paths->itemText(i));
    QCOMPARE(listed, findClientPaths(QStringLiteral("LeagueClient.exe")));
    QCOMPARE(answerer->count(), 1);
}

void TestMainWindow::aboutActionShowsTheBoxAgain()
{
    auto *about = window->findChild<QAction *>(QStringLiteral("action_about"));
    QVERIFY(about);
    about->trigger();
    about->trigger();
    QCOMPARE(answerer->count(), 2);
    for (const SeenBox &box : answerer->boxes()) {
        QCOMPARE(box.title, QStringLiteral("声明"));
        QVERIFY(!box.hadParent);
        QVERIFY(box.text.contains(QStringLiteral("点击加入")));
    }
    QCOMPARE(answerer->boxes().at(0).text, answerer->boxes().at(1).text);
}

// The window builds its about box itself; the user sees the box that
// QMessageBox::about() shows with the same title and text, pixel for pixel,
// with the same button and window flags.
void TestMainWindow::aboutBoxIsQtsAboutBox()
{
    struct Shown
    {
        QImage picture;
        QMessageBox::StandardButtons buttons;
        Qt::WindowFlags flags;
    };
    QList<Shown> shown;
    const QMetaObject::Connection seen = connect(answerer.get(), &ModalAnswerer::boxSeen, this,
                                                 [&](const SeenBox &box) {
        QWidget *modal = QApplication::activeModalWidget();
        shown.append({modal->grab().toImage(), box.buttons, modal->windowFlags()});
    });
    window->findChild<QAction *>(QStringLiteral("action_about"))->trigger();
    QMessageBox::about(nullptr, QStringLiteral("声明"), aboutText());
    disconnect(seen);

    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(shown.at(0).buttons, shown.at(1).buttons);
    QCOMPARE(shown.at(0).flags, shown.at(1).flags);
    QVERIFY(!shown.at(0).picture.isNull());
    QCOMPARE(shown.at(0).picture.size(), shown.at(1).picture.size());
    QVERIFY(shown.at(0).picture == shown.at(1).picture);
}

void TestMainWindow::runningClientIsListed()
{
    // A client program of its own, running as LeagueClient.exe.
    QTemporaryDir dir;
    QProcess program;
    program.start(QStringLiteral(SIMULATED_CLIENT_PROGRAM), {QStringLiteral("--dir"), dir.path()});
    QVERIFY(program.waitForReadyRead(10000));
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(dir.filePath(QStringLiteral("lockfile"))); }, 10000));
    const QString exePath = dir.filePath(QStringLiteral("LeagueClient.exe"));

    // The machine's processes as they are, this client's among them.
    const QStringList folders{QFileInfo(dir.path()).canonicalFilePath() + QLatin1Char('/')};
    setProcessSourceFactory([folders] { return std::make_unique<OwnClientsSource>(folders); });
    QTest::mouseClick(child<QPushButton>(window.get(), "btn_refresh"), Qt::LeftButton);
    auto *paths = child<QComboBox>(window.get(), "cbox_paths");
    int found = 0;
    for (int i = 0; i < paths->count(); ++i)
        found += paths->itemText(i) == exePath;
    QCOMPARE(found, 1);

    // Automatic mode reads that client's summoner.
    paths->setCurrentIndex(paths->findText(exePath));
    QVERIFY(press("btn_getSummonerInfo"));
    QCOMPARE(child<QLabel>(window.get(), "lbl_name")->text(), summonerShown);

    program.terminate();
    QVERIFY(program.waitForFinished(10000));
}

void TestMainWindow::emptyPathWarns_data()
{
    QTest::addColumn<bool>("manual");
    QTest::newRow("automatic, an entry that could not be read") << false;
    QTest::newRow("manual, nothing typed") << true;
}

void TestMainWindow::emptyPathWarns()
{
    QFETCH(bool, manual);
    selectPath(QString(), manual);
    child<QPushButton>(window.get(), "btn_getSummonerInfo")->click();

    QCOMPARE(answerer->count(), 1);
    const SeenBox box = answerer->boxes().first();
    QCOMPARE(shape(box, window.get()), shape(QMessageBox::Warning, QStringLiteral("警告!"), summonerWarning, true));
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QTest::qWait(100);
    QVERIFY(client->server.requests().isEmpty());
}

void TestMainWindow::pathGivesTheClientFolder_data()
{
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QChar>("separator");
    QTest::newRow("typed, slash") << true << QChar(QLatin1Char('/'));
    QTest::newRow("typed, backslash") << true << QChar(QLatin1Char('\\'));
    QTest::newRow("listed") << false << QChar(QLatin1Char('/'));
}

void TestMainWindow::pathGivesTheClientFolder()
{
    QFETCH(bool, manual);
    QFETCH(QChar, separator);
    selectPath(client->exePath(separator), manual);
    QVERIFY(press("btn_getSummonerInfo"));

    QCOMPARE(answerer->count(), 0);
    QCOMPARE(child<QLabel>(window.get(), "lbl_name")->text(), summonerShown);
    const QJsonObject document = client->server.summoner().document();
    QCOMPARE(child<QLabel>(window.get(), "lbl_level")->text(),
             QString::number(document.value(QStringLiteral("summonerLevel")).toInt()));
    QCOMPARE(child<QLabel>(window.get(), "lbl_xp")->text(),
             QStringLiteral("%1 / %2")
                 .arg(document.value(QStringLiteral("xpSinceLastLevel")).toInt())
                 .arg(document.value(QStringLiteral("xpUntilNextLevel")).toInt()));
    QCOMPARE(child<QPlainTextEdit>(window.get(), "textEdit_result")->toPlainText(),
             QString::fromUtf8(client->server.summoner().body()));
}

void TestMainWindow::failedLockfileReadSendsNothing()
{
    auto *pane = child<QPlainTextEdit>(window.get(), "textEdit_result");
    QTemporaryDir empty;
    const QString noClient = empty.path() + QStringLiteral("/LeagueClient.exe");

    // Before any good read, and after one: the reader's box alone, and no
    // request with the credentials of the last good read.
    for (const bool afterGoodRead : {false, true}) {
        if (afterGoodRead) {
            QVERIFY(readSummoner(client->exePath()));
            answerer->clear();
        }
        // The path typed has no client: nothing read before is shown for it.
        selectPath(noClient, true);
        QCOMPARE(child<QLabel>(window.get(), "lbl_name")->text(), QStringLiteral("未知"));
        QCOMPARE(pane->toPlainText(), QString());
        const int requestsBefore = client->server.requests().size();
        const QString paneBefore = pane->toPlainText();
        const QString nameBefore = child<QLabel>(window.get(), "lbl_name")->text();

        child<QPushButton>(window.get(), "btn_getSummonerInfo")->click();
        QTest::qWait(200);

        QCOMPARE(answerer->count(), 1);
        QCOMPARE(shape(answerer->boxes().first(), window.get()),
                 shape(QMessageBox::Warning, QStringLiteral("错误!"), noLockfile, false));
        QCOMPARE(client->server.requests().size(), requestsBefore);
        QCOMPARE(pane->toPlainText(), paneBefore);
        QCOMPARE(child<QLabel>(window.get(), "lbl_name")->text(), nameBefore);
        // The line keeps what the box said, in one line.
        QCOMPARE(child<QLabel>(window.get(), "lbl_outcome")->text(),
                 QStringLiteral("未发送请求：") + noLockfile.section(QLatin1Char('\n'), 0, 0));
    }
}

void TestMainWindow::createIsGuarded_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("from JSON") << QByteArray("btn_createFromJson");
    QTest::newRow("by queue id") << QByteArray("btn_createFromQueueId");
    QTest::newRow("practice tool") << QByteArray("btn_create5V5Tutorial");
}

void TestMainWindow::createIsGuarded()
{
    QFETCH(QByteArray, button);
    // The window has looked for clients and found none: nothing else comes
    // onto the line while the box is open.
    auto *line = child<QLabel>(window.get(), "lbl_outcome");
    QVERIFY(QTest::qWaitFor([&] { return line->text() == noClientLine().text; }, 5000));
    child<QPlainTextEdit>(window.get(), "textEdit_json")->setPlainText(QStringLiteral("{\"queueId\":420}"));
    child<QPushButton>(window.get(), button.constData())->click();

    QCOMPARE(answerer->count(), 1);
    QCOMPARE(shape(answerer->boxes().first(), window.get()),
             shape(QMessageBox::Warning, QStringLiteral("警告!"), guardWarning, true));
    QCOMPARE(child<QLabel>(window.get(), "lbl_currentId")->text(), QStringLiteral("0"));
    QCOMPARE(line->text(), QStringLiteral("未发送请求：请先获取召唤师信息在进行创建！"));
    QCOMPARE(line->property("outcome").toString(), QStringLiteral("failure"));
    QTest::qWait(100);
    QVERIFY(client->server.requests().isEmpty());
}

void TestMainWindow::summonerWithoutName_data()
{
    QTest::addColumn<qint64>("summonerId");
    QTest::addColumn<bool>("mayCreate");
    QTest::newRow("with an id") << qint64(42) << true;
    QTest::newRow("without an id") << qint64(0) << false;
}

void TestMainWindow::summonerWithoutName()
{
    QFETCH(qint64, summonerId);
    QFETCH(bool, mayCreate);
    // A summoner read first, so that the labels show something to keep.
    QVERIFY(readSummoner(client->exePath()));
    const QString levelBefore = child<QLabel>(window.get(), "lbl_level")->text();
    QVERIFY(levelBefore != QLatin1String("0"));
    client->server.summoner().setReply(SimulatedSummoner::Reply::NoName);
    client->server.summoner().setSummonerId(summonerId);

    // The labels change only once the box is closed.
    QString levelWhileBoxOpen;
    connect(answerer.get(), &ModalAnswerer::boxSeen, this, [&] {
        levelWhileBoxOpen = child<QLabel>(window.get(), "lbl_level")->text();
    });
    QVERIFY(press("btn_getSummonerInfo"));

    QCOMPARE(answerer->count(), 1);
    QCOMPARE(shape(answerer->boxes().first(), window.get()),
             shape(QMessageBox::Critical, QStringLiteral("错误!"), nameCritical, true));
    QCOMPARE(levelWhileBoxOpen, levelBefore);
    QCOMPARE(child<QLabel>(window.get(), "lbl_name")->text(), QStringLiteral("未知"));
    QCOMPARE(child<QLabel>(window.get(), "lbl_level")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLabel>(window.get(), "lbl_xp")->text(), QStringLiteral("0 / 0"));

    answerer->clear();
    child<QSpinBox>(window.get(), "sbox_queueId")->setValue(450);
    child<QPushButton>(window.get(), "btn_createFromQueueId")->click();
    if (mayCreate) {
        QVERIFY(QTest::qWaitFor([&] { return client->lobbyBodies().size() == 1; }, 10000));
        QCOMPARE(answerer->count(), 0);
    } else {
        QCOMPARE(answerer->count(), 1);
        QCOMPARE(answerer->boxes().first().text, guardWarning);
        QTest::qWait(100);
        QVERIFY(client->lobbyBodies().isEmpty());
    }
}

// The summoner shown belongs to the client it was read from: another path
// shows none, and creation waits until that client's own is read.
void TestMainWindow::pathChangeForgetsTheSummoner()
{
    QVERIFY(readSummoner(client->exePath()));
    QVERIFY(child<QLabel>(window.get(), "lbl_level")->text() != QLatin1String("0"));

    QTemporaryDir other;
    selectPath(other.filePath(QStringLiteral("LeagueClient.exe")), true);
    QCOMPARE(child<QLabel>(window.get(), "lbl_name")->text(), QStringLiteral("未知"));
    QCOMPARE(child<QLabel>(window.get(), "lbl_level")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLabel>(window.get(), "lbl_xp")->text(), QStringLiteral("0 / 0"));
    QCOMPARE(answerer->count(), 0);

    QVERIFY(press("btn_createFromQueueId"));
    QCOMPARE(answerer->count(), 1);
    QCOMPARE(answerer->boxes().first().text, guardWarning);
    QTest::qWait(100);
    QVERIFY(client->lobbyBodies().isEmpty());
}

void TestMainWindow::queueIdSteps_data()
{
    QTest::addColumn<int>("queueId");
    QTest::addColumn<int>("increment");
    QTest::addColumn<int>("next");
    QTest::newRow("no step") << 450 << 0 << 450;
    QTest::newRow("+1") << 420 << 1 << 421;
    QTest::newRow("+10") << 430 << 2 << 440;
    QTest::newRow("+10 at the maximum") << 10000 << 2 << 10000;
    QTest::newRow("+1 from zero") << 0 << 1 << 1;
}

void TestMainWindow::queueIdSteps()
{
    QFETCH(int, queueId);
    QFETCH(int, increment);
    QFETCH(int, next);
    QVERIFY(readSummoner(client->exePath()));
    child<QSpinBox>(window.get(), "sbox_queueId")->setValue(queueId);
    child<QComboBox>(window.get(), "cbox_increment")->setCurrentIndex(increment);

    QVERIFY(press("btn_createFromQueueId"));
    QCOMPARE(client->lobbyBodies(), {QStringLiteral("{\"queueId\":%1}").arg(queueId).toUtf8()});
    QCOMPARE(child<QSpinBox>(window.get(), "sbox_queueId")->value(), next);
    QCOMPARE(child<QLabel>(window.get(), "lbl_currentId")->text(), QString::number(queueId));
}

void TestMainWindow::queueRowClickFillsTheQueueId_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("increment");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("next");
    // The box holds 700 before the click.
    QTest::newRow("name, then +1") << 5 << 0 << 1 << 450 << 451;
    QTest::newRow("number, then +10") << 10 << 1 << 2 << 1090 << 1100;
    QTest::newRow("group 2, no step") << 33 << 0 << 0 << 1200 << 1200;
    QTest::newRow("header changes nothing") << 0 << 0 << 1 << 700 << 701;
    QTest::newRow("ID header changes nothing") << 16 << 1 << 2 << 700 << 710;
}

// The click only fills in the box; the create button sends it and steps on
// from there.
void TestMainWindow::queueRowClickFillsTheQueueId()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, increment);
    QFETCH(int, sent);
    QFETCH(int, next);
    QVERIFY(readSummoner(client->exePath()));
    auto *queueId = child<QSpinBox>(window.get(), "sbox_queueId");
    queueId->setValue(700);
    child<QComboBox>(window.get(), "cbox_increment")->setCurrentIndex(increment);
    auto *grid = qobject_cast<QGridLayout *>(child<QWidget>(window.get(), "widget_queues")->layout());
    QVERIFY(grid);
    const int requestsBefore = client->server.requests().size();

    QTest::mouseClick(grid->itemAtPosition(row, column)->widget(), Qt::LeftButton);
    QCOMPARE(queueId->value(), sent);
    QTest::qWait(100);
    QCOMPARE(client->server.requests().size(), requestsBefore);
    QCOMPARE(child<QLabel>(window.get(), "lbl_currentId")->text(), QStringLiteral("0"));

    QVERIFY(press("btn_createFromQueueId"));
    QCOMPARE(client->lobbyBodies(), {QStringLiteral("{\"queueId\":%1}").arg(sent).toUtf8()});
    QCOMPARE(queueId->value(), next);
    QCOMPARE(child<QLabel>(window.get(), "lbl_currentId")->text(), QString::number(sent));
}

void TestMainWindow::jsonIsSentAsTyped()
{
    QVERIFY(readSummoner(client->exePath()));
    // Not looked into by the program: spaces, a line break and a Chinese
    // lobby name go out as typed.
    const QString typed = QStringLiteral(
        "{ \"customGameLobby\": {\"configuration\": {\"gameMode\": \"CLASSIC\", \"mapId\": 11,"
        " \"mutators\": {\"id\": 1}, \"spectatorPolicy\": \"AllAllowed\", \"teamSize\": 5},\n"
        " \"lobbyName\": \"测试房间\", \"lobbyPassword\": null}, \"isCustom\": true }");
    child<QPlainTextEdit>(window.get(), "textEdit_json")->setPlainText(typed);
    QVERIFY(press("btn_createFromJson"));

    QCOMPARE(client->lobbyBodies(), {typed.toUtf8()});
    QCOMPARE(client->server.authorisedRequests().last().status, 200);
}

void TestMainWindow::practiceToolNameRepeatsWithinASecond()
{
    QVERIFY(readSummoner(client->exePath()));
    // Both presses early in one second, so that they share it; not at its
    // very start, where the coarse clock behind time() may still show the
    // second before.
    QVERIFY(QTest::qWaitFor([] {
        const qint64 ms = QDateTime::currentMSecsSinceEpoch() % 1000;
        return ms >= 50 && ms < 150;
    }, 2000));
    QVERIFY(press("btn_create5V5Tutorial"));
    QVERIFY(press("btn_create5V5Tutorial"));

    const QList<QByteArray> bodies = client->lobbyBodies();
    QCOMPARE(bodies.size(), 2);
    QCOMPARE(bodies.at(0), bodies.at(1));
    const QJsonObject lobby = QJsonDocument::fromJson(bodies.first()).object()
                                  .value(QStringLiteral("customGameLobby")).toObject();
    const QString name = lobby.value(QStringLiteral("lobbyName")).toString();
    const QRegularExpression form(QStringLiteral("^Brenth Vantorel 5V5 PRACTICETOOL-(\\d+)$"));
    const QRegularExpressionMatch match = form.match(name);
    QVERIFY2(match.hasMatch(), qPrintable(name));
    QVERIFY(match.captured(1).toInt() < 65535);
    QCOMPARE(lobby.value(QStringLiteral("configuration")).toObject().value(QStringLiteral("teamSize")).toInt(), 5);
}

void TestMainWindow::resultPaneHoldsTheLastReplyAlone()
{
    auto *pane = child<QPlainTextEdit>(window.get(), "textEdit_result");
    QVERIFY(readSummoner(client->exePath()));
    child<QSpinBox>(window.get(), "sbox_queueId")->setValue(9999);
    QVERIFY(press("btn_createFromQueueId"));
    const QString rejected = pane->toPlainText();
    QVERIFY(rejected.contains(QStringLiteral("INVALID_QUEUE")));
    QVERIFY(!rejected.contains(summonerShown));

    // An empty answer empties the pane.
    client->server.summoner().setReply(SimulatedSummoner::Reply::EmptyBody);
    QVERIFY(press("btn_getSummonerInfo"));
    QCOMPARE(pane->toPlainText(), QString());
    QCOMPARE(answerer->count(), 1);
    QCOMPARE(answerer->boxes().first().text, nameCritical);
}

// Reads the summoner of the test's client, waiting long enough for a 64 MB
// answer. Gives how often a 10 ms timer ticked until the answer replaced the
// result pane, or -1 when none came.
int TestMainWindow::ticksWhileReading()
{
    auto *pane = child<QPlainTextEdit>(window.get(), "textEdit_result");
    selectPath(client->exePath(), true);
    LoopTicker ticker;
    int ticks = -1;
    connect(pane, &QPlainTextEdit::textChanged, this, [&] { ticks = ticker.ticks(); });
    child<QPushButton>(window.get(), "btn_getSummonerInfo")->click();
    const bool shown = QTest::qWaitFor([&] { return ticks >= 0; }, 60000);
    disconnect(pane, &QPlainTextEdit::textChanged, this, nullptr);
    QTest::qWait(200); // for a request sent again
    return shown ? ticks : -1;
}

void TestMainWindow::hostileAnswersShowAsTheyArrived_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<QString>("text"); // for Shown::Given
    QTest::addColumn<QStringList>("labels"); // name, level, experience
    QTest::addColumn<bool>("nameBox");
    QTest::addColumn<QList<int>>("statuses"); // of the requests that arrived, in order
    QTest::addColumn<bool>("slow");
    QTest::addColumn<QString>("note"); // how the pane's note on a failed exchange begins

    const QStringList read{summonerShown, QStringLiteral("147"), QStringLiteral("1320 / 2976")};
    const QStringList unknown{QStringLiteral("未知"), QStringLiteral("0"), QStringLiteral("0 / 0")};
    // Qt's challenge round: without credentials first, then with those of
    // the URL.
    const QList<int> answered{401, 200};
    const QString document = summonerDocument();
    const int nameAt = gameNameAt(document);

    const QString noNote;
    const QString handshakeNote = QStringLiteral("未能与游戏客户端建立加密连接（TLS 握手失败）。");
    // The client ends a handshake in a version it does not speak with an
    // alert and closes the connection: Qt reports the closing.
    const QString closedNote = QStringLiteral("游戏客户端在回复之前关闭了连接。");

    QTest::newRow("64 MB") << Fault::Huge << Shown::Whole << QString() << read << false << answered << true << noNote;
    QTest::newRow("dripped") << Fault::Drip << Shown::Whole << QString()
                             << QStringList{QStringLiteral("滴水"), QStringLiteral("30"), QStringLiteral("0 / 0")}
                             << false << answered << true << noNote;
    // Half a body arrived: it is the answer shown.
    QTest::newRow("cut") << Fault::Cut << Shown::Half << QString() << unknown << true << answered << false << noNote;
    QTest::newRow("TLS 1.3 only") << Fault::Tls13Only << Shown::Nothing << QString() << unknown << true << QList<int>()
                                  << false << closedNote;
    QTest::newRow("ClientHello answered in plain text") << Fault::Garbage << Shown::Nothing << QString() << unknown
                                                        << true << QList<int>() << false << handshakeNote;
    QTest::newRow("invalid UTF-8") << Fault::InvalidUtf8 << Shown::Given
                                   << QString(document).insert(nameAt, QChar(0xFFFD)) << unknown << true << answered
                                   << false << noNote;
    // The pane ends at the NUL; the JSON reader takes the NUL into the name.
    QTest::newRow("NUL byte") << Fault::Nul << Shown::Given << document.left(nameAt)
                              << QStringList{QChar(0) + summonerShown, read.at(1), read.at(2)} << false << answered
                              << false << noNote;
    QTest::newRow("nested 100,000 deep") << Fault::Deep << Shown::Whole << QString() << unknown << true << answered
                                         << false << noNote;
    // The client's own error documents are shown as they came.
    QTest::newRow("401 to the right password") << Fault::Reject << Shown::Whole << QString() << unknown << true
                                               << QList<int>{401, 401} << false << noNote;
    QTest::newRow("500") << Fault::ServerError << Shown::Whole << QString() << unknown << true << QList<int>{401, 500}
                         << false << noNote;
}

void TestMainWindow::hostileAnswersShowAsTheyArrived()
{
    QFETCH(Fault, fault);
    QFETCH(Shown, shown);
    QFETCH(QString, text);
    QFETCH(QStringList, labels);
    QFETCH(bool, nameBox);
    QFETCH(QList<int>, statuses);
    QFETCH(bool, slow);
    QFETCH(QString, note);
    applyFault(&client->server, fault, SimulatedClient::summonerPath);
    // The summoner's read alone: a client without the event stream, whose
    // window reads nothing else by itself.
    client->server.setStreamRefused(true);
    LogCatcher log;
    log.watchFor(client->server.password());

    const int ticks = ticksWhileReading();
    QVERIFY(ticks >= 0);

    const QByteArray summonerPath = SimulatedClient::summonerPath;
    QCOMPARE(statusesArrived(client->server, summonerPath), statuses);
    // One connection for the read, and one for the stream, asked for once.
    QCOMPARE(client->server.connectionCount(), 2);
    QVERIFY(credentialsOnSecondAlone(client->server, summonerPath));
    text = expectedText(client->server, shown, text, summonerPath);
    QVERIFY(shown != Shown::Nothing || text.isEmpty());
    const QString pane = child<QPlainTextEdit>(window.get(), "textEdit_result")->toPlainText();
    if (note.isEmpty()) {
        const QString inPane = text.size() > paneLimit ? cutInPane(text, paneLimit) : text;
        QCOMPARE(pane.size(), inPane.size());
        QVERIFY(pane == inPane);
    } else {
        // Nothing came to show: the pane says why, with Qt's own words.
        QVERIFY2(pane.startsWith(note) && pane.contains(QStringLiteral("\n（Qt：")), qPrintable(pane));
        QVERIFY(log.carries(pane));
    }

    QCOMPARE((QStringList{child<QLabel>(window.get(), "lbl_name")->text(), child<QLabel>(window.get(), "lbl_level")->text(),
                          child<QLabel>(window.get(), "lbl_xp")->text()}),
             labels);
    QCOMPARE(answerer->count(), nameBox ? 1 : 0);
    if (nameBox)
        QCOMPARE(answerer->boxes().first().text, nameCritical);
    if (slow)
        QVERIFY2(ticks >= 5, qPrintable(QStringLiteral("%1 ticks").arg(ticks)));
    QVERIFY(log.carries(text));
    QVERIFY(!log.leaked());
}

void TestMainWindow::longAnswersAreCutInThePane_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("shown"); // characters before the note; 0: no note

    // One run without blanks: the hardest text for the pane to wrap.
    const auto run = [](int size) { return QByteArray(size, 'a'); };
    const QByteArray emoji = QStringLiteral("\U0001F600").toUtf8(); // two UTF-16 characters
    QTest::newRow("one under the limit") << run(paneLimit - 1) << 0;
    QTest::newRow("at the limit") << run(paneLimit) << 0;
    QTest::newRow("one over the limit") << run(paneLimit + 1) << paneLimit;
    QTest::newRow("surrogate pair across the limit") << run(paneLimit - 1) + emoji + 'b' << paneLimit - 1;
    QTest::newRow("surrogate pair ending at the limit") << run(paneLimit - 2) + emoji + 'b' << paneLimit;
}

void TestMainWindow::longAnswersAreCutInThePane()
{
    QFETCH(QByteArray, body);
    QFETCH(int, shown);
    client->server.summoner().setRawBody(body);
    LogCatcher log;

    QVERIFY(ticksWhileReading() >= 0);

    const QString text = QString::fromUtf8(body);
    const QString pane = child<QPlainTextEdit>(window.get(), "textEdit_result")->toPlainText();
    const QString expected = shown == 0 ? text : cutInPane(text, shown);
    QCOMPARE(pane.size(), expected.size());
    QVERIFY(pane == expected);
    // Only the pane is cut: the log has the whole answer.
    QVERIFY(log.carries(text));
}

QLabel *TestMainWindow::queueCell(int row, int column) const
{
    auto *grid = qobject_cast<QGridLayout *>(child<QWidget>(window.get(), "widget_queues")->layout());
    QLayoutItem *item = grid->itemAtPosition(row, column);
    return item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
}

// The numbers of the third group, "客户端提供", in order.
QStringList TestMainWindow::offeredIds() const
{
    QStringList ids;
    if (!queueCell(34, 0) || queueCell(34, 0)->text() != QStringLiteral("客户端提供"))
        return ids;
    for (int row = 35; queueCell(row, 1) && queueCell(row, 0) != queueCell(row, 1); ++row)
        ids.append(queueCell(row, 1)->text());
    return ids;
}

void TestMainWindow::queuePanelShowsWhatTheClientOffers()
{
    LogCatcher log;
    log.watchFor(client->server.password());
    QVERIFY(readSummoner(client->exePath()));

    // The result pane keeps the summoner's answer; the list went to the
    // same client, once, and to the panel alone.
    auto *pane = child<QPlainTextEdit>(window.get(), "textEdit_result");
    QCOMPARE(pane->toPlainText(), QString::fromUtf8(client->server.summoner().body()));
    QCOMPARE(requestsFor(client->server, SimulatedClient::queuesPath).last().status, 200);
    QCOMPARE(statusesArrived(client->server, SimulatedClient::queuesPath).count(200), 1);
    QCOMPARE(answerer->count(), 0);

    // Marks of the fixed rows: 450 offered, 700 switched off, 1100 closed
    // to this account, 600 not listed any more.
    QVERIFY(!queueCell(5, 0)->property("dimmed").toBool());
    QVERIFY(queueCell(5, 0)->toolTip().contains(QStringLiteral("客户端中的名称：极地大乱斗")));
    QVERIFY(queueCell(6, 1)->property("dimmed").toBool());
    QVERIFY(queueCell(6, 1)->toolTip().contains(QStringLiteral("未开放此队列。<br>客户端中的名称：冠军杯赛")));
    QVERIFY(queueCell(11, 0)->property("dimmed").toBool());
    QVERIFY(queueCell(11, 0)->toolTip().contains(QStringLiteral("此账号不满足")));
    QVERIFY(queueCell(17, 0)->property("dimmed").toBool());
    QVERIFY(queueCell(17, 0)->toolTip().contains(QStringLiteral("没有此队列")));
    // Draft and blind pick share a name in the client: their descriptions
    // tell them apart.
    QVERIFY(queueCell(1, 0)->toolTip().contains(QStringLiteral("匹配模式 征召模式")));
    QVERIFY(queueCell(2, 0)->toolTip().contains(QStringLiteral("匹配模式 自选模式")));

    // Today's modes beyond the fixed rows; 490 is hidden by the client.
    QCOMPARE(offeredIds(), (QStringList{"480", "870", "880", "890", "1130", "1160", "1700", "2300", "2400"}));
    QVERIFY(queueCell(43, 0)->toolTip().contains(QStringLiteral("客户端中的名称：海克斯大乱斗</p>")));

    // A row of the third group, then a dimmed one: each click fills in its
    // number, and the lobby goes to the client as typed; the client
    // refuses the queue it does not offer.
    auto *queueId = child<QSpinBox>(window.get(), "sbox_queueId");
    QTest::mouseClick(queueCell(43, 0), Qt::LeftButton);
    QCOMPARE(queueId->value(), 2400);
    QVERIFY(press("btn_createFromQueueId"));
    QTest::mouseClick(queueCell(6, 0), Qt::LeftButton);
    QCOMPARE(queueId->value(), 700);
    QVERIFY(press("btn_createFromQueueId"));
    QCOMPARE(client->lobbyBodies(), (QList<QByteArray>{"{\"queueId\":2400}", "{\"queueId\":700}"}));
    QVERIFY(pane->toPlainText().contains(QStringLiteral("Queue 700 is not available: PlatformDisabled.")));
    QCOMPARE(answerer->count(), 0);
    QVERIFY(!log.leaked());
}

void TestMainWindow::queuePanelClearsForAnotherClient_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("another path typed") << "typed" << true;
    QTest::newRow("a listed client chosen instead") << "listed" << true;
    QTest::newRow("another client in the list, typed mode") << "listed in typed mode" << false;
    QTest::newRow("a search in typed mode") << "refresh in typed mode" << false;
}

// The marks and the third group belong to the client they came from, until
// that client's summoner is read again.
void TestMainWindow::queuePanelClearsForAnotherClient()
{
    QFETCH(QString, change);
    QFETCH(bool, cleared);
    QVERIFY(readSummoner(client->exePath()));
    auto *queues = window->findChild<QueuesPanel *>();
    QCOMPARE(queues->clientState(), QueuesPanel::ClientState::Listed);

    auto *paths = child<QComboBox>(window.get(), "cbox_paths");
    if (change == QLatin1String("typed")) {
        child<QLineEdit>(window.get(), "lineEdit_path")->setText(QStringLiteral("/other/LeagueClient.exe"));
    } else if (change == QLatin1String("listed")) {
        paths->addItem(QStringLiteral("/other/LeagueClient.exe"));
        paths->setCurrentIndex(paths->count() - 1);
        child<QRadioButton>(window.get(), "rbtn_getPath_auto")->click();
    } else if (change == QLatin1String("listed in typed mode")) {
        paths->addItem(QStringLiteral("/other/LeagueClient.exe"));
        paths->setCurrentIndex(paths->count() - 1);
    } else {
        QTest::mouseClick(child<QPushButton>(window.get(), "btn_refresh"), Qt::LeftButton);
    }

    QCOMPARE(queues->clientState(), cleared ? QueuesPanel::ClientState::None : QueuesPanel::ClientState::Listed);
    QCOMPARE(queueCell(6, 0)->property("dimmed").toBool(), !cleared);
    QCOMPARE(offeredIds().isEmpty(), cleared);

    // Reading the first client again marks the panel again.
    QVERIFY(readSummoner(client->exePath()));
    QVERIFY(queueCell(6, 0)->property("dimmed").toBool());
    QCOMPARE(offeredIds().size(), 9);
}

void TestMainWindow::queueListFailureShowsOneLine_data()
{
    QTest::addColumn<SimulatedQueues::Reply>("reply");
    QTest::addColumn<int>("status");     // of a fault on the list's answers
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("reason"); // in the line's tool tip

    using Reply = SimulatedQueues::Reply;
    QTest::newRow("older client: 404") << Reply::Missing << 0 << false
                                       << QStringLiteral("客户端没有提供队列列表（HTTP 404），可能是较旧的版本。");
    QTest::newRow("garbage") << Reply::Garbage << 0 << false << QStringLiteral("客户端的回答不是队列列表。");
    QTest::newRow("error status") << Reply::List << 500 << false << QStringLiteral("客户端拒绝了队列列表的请求（HTTP 500）。");
    QTest::newRow("cut halfway") << Reply::List << 0 << true << QStringLiteral("游戏客户端在回复之前关闭了连接。<br>（Qt：");
}

// No box and nothing in the result pane: the panel stays the plain list,
// with one line that says so.
void TestMainWindow::queueListFailureShowsOneLine()
{
    QFETCH(SimulatedQueues::Reply, reply);
    QFETCH(int, status);
    QFETCH(bool, cut);
    QFETCH(QString, reason);
    client->server.queues().setReply(reply);
    client->server.setReplyStatus(SimulatedClient::queuesPath, status);
    client->server.setCutReply(SimulatedClient::queuesPath, cut);
    LogCatcher log;
    log.watchFor(client->server.password());
    QVERIFY(readSummoner(client->exePath()));

    QCOMPARE(window->findChild<QueuesPanel *>()->clientState(), QueuesPanel::ClientState::Failed);
    auto *line = child<QLabel>(window.get(), "lbl_queuesFailure");
    QTRY_VERIFY(line->isVisible()); // shown from the event loop, as every widget added to a shown one
    QCOMPARE(line->text(), QStringLiteral("未能读取客户端的队列列表"));
    QVERIFY2(line->toolTip().contains(reason), qPrintable(line->toolTip()));
    QCOMPARE(answerer->count(), 0);
    QCOMPARE(child<QPlainTextEdit>(window.get(), "textEdit_result")->toPlainText(),
             QString::fromUtf8(client->server.summoner().body()));
    QVERIFY(!queueCell(6, 0)->property("dimmed").toBool());
    QVERIFY(offeredIds().isEmpty());
    QVERIFY(!log.leaked());
}

// A summoner reply without a summoner (an error document, say) is no
// read: nothing more is asked of the client.
void TestMainWindow::noQueueListWithoutASummoner()
{
    client->server.setReplyStatus(SimulatedClient::summonerPath, 500);
    selectPath(client->exePath(), true);
    QVERIFY(press("btn_getSummonerInfo"));
    QTest::qWait(300);
    QCOMPARE(answerer->count(), 1);
    QVERIFY(requestsFor(client->server, SimulatedClient::queuesPath).isEmpty());
    QCOMPARE(window->findChild<QueuesPanel *>()->clientState(), QueuesPanel::ClientState::None);
}

// Thousands of entries, names of any length: the window shows at most its
// hundred rows of them, and keeps its width.
void TestMainWindow::thousandsOfQueuesFromTheClient()
{
    QJsonArray list;
    for (int id = 3000; id < 6000; ++id) {
        list.append(QJsonObject{{QStringLiteral("id"), id},
                                {QStringLiteral("name"), QString(id % 7 ? 12 : 5000, QChar(0x961F))},
                                {QStringLiteral("description"), QString()},
                                {QStringLiteral("queueAvailability"), QStringLiteral("Available")}});
    }
    client->server.queues().setList(QJsonDocument(list).toJson(QJsonDocument::Compact));
    QVERIFY(readSummoner(client->exePath()));

    QCOMPARE(offeredIds().size(), QueuesPanel::maxOfferRows);
    QCOMPARE(child<QLabel>(window.get(), "lbl_clientQueuesMore")->text(),
             QStringLiteral("另有 2900 个客户端提供的队列未列出"));
    QCOMPARE(child<QWidget>(window.get(), "widget_queues")->width(), 200);
}

// How the client's lobby and bots stand when "填充人机" is pressed.
enum class FillCase {
    FreshPractice,  // the practice lobby the window made, the difficulty chosen in the list
    NothingChosen,  // a practice lobby made in the client itself: nothing listed yet
    FriendOpposite, // a person on the other team
    QueueLobby,
    BotsDisabled,
    TencentEasy,    // EASY alone on offer
    RefusedHalfWay, // the client refuses the fourth bot
    NeverAnswers,   // the client takes the lobby read and never answers
};
Q_DECLARE_METATYPE(FillCase)

void TestMainWindow::fillBotsFromTheWindow_data()
{
    QTest::addColumn<FillCase>("fillCase");
    QTest::addColumn<QString>("line");   // a pattern for the whole line
    QTest::addColumn<int>("seated");     // bots in the lobby afterwards
    QTest::addColumn<QString>("difficulty"); // of every bot seated
    const auto exactly = [](const QString &text) { return QRegularExpression::escape(text); };

    QTest::newRow("fresh practice lobby") << FillCase::FreshPractice
                                          << exactly(QStringLiteral("已添加 9 个人机（一般）：己方 4 个，对方 5 个")) << 9
                                          << QStringLiteral("RSINTERMEDIATE");
    QTest::newRow("nothing chosen: the easiest") << FillCase::NothingChosen
                                                 << exactly(QStringLiteral("已添加 9 个人机（入门）：己方 4 个，对方 5 个"))
                                                 << 9 << QStringLiteral("RSINTRO");
    QTest::newRow("a friend on the other team") << FillCase::FriendOpposite
                                                << exactly(QStringLiteral("已添加 8 个人机（一般）：己方 4 个，对方 4 个")) << 8
                                                << QStringLiteral("RSINTERMEDIATE");
    QTest::newRow("queue lobby") << FillCase::QueueLobby << QStringLiteral("无法添加人机：.+") << 0 << QString();
    QTest::newRow("bots disabled") << FillCase::BotsDisabled << QStringLiteral("无法添加人机：.+") << 0 << QString();
    QTest::newRow("only EASY") << FillCase::TencentEasy
                               << exactly(QStringLiteral("已添加 9 个人机（新手）：己方 4 个，对方 5 个")) << 9
                               << QStringLiteral("EASY");
    QTest::newRow("refused half way") << FillCase::RefusedHalfWay
                                      << QStringLiteral("已添加 3 个人机（一般）：己方 3 个；添加第 4 个时客户端拒绝了请求（HTTP 500）.*")
                                      << 3 << QStringLiteral("RSINTERMEDIATE");
    QTest::newRow("never answers") << FillCase::NeverAnswers << QStringLiteral("无法添加人机：读取房间信息时.+") << 0
                                   << QString();
}

// One press fills the seats left, at the difficulty the client offers,
// through the window; the line says what came of it and the pane shows the
// lobby as it then is.
void TestMainWindow::fillBotsFromTheWindow()
{
    QFETCH(FillCase, fillCase);
    QFETCH(QString, line);
    QFETCH(int, seated);
    QFETCH(QString, difficulty);
    SimulatedClient &server = client->server;
    if (fillCase == FillCase::TencentEasy)
        server.bots().setOffer(SimulatedBots::Offer::Tencent);
    if (fillCase == FillCase::BotsDisabled)
        server.bots().setOffer(SimulatedBots::Offer::Disabled);
    if (fillCase == FillCase::RefusedHalfWay)
        server.bots().setAddLimit(3);
    QVERIFY(readSummoner(client->exePath()));
    auto *choice = child<QComboBox>(window.get(), "cbox_botDifficulty");
    auto *label = child<QLabel>(window.get(), "lbl_outcome");

    if (fillCase == FillCase::QueueLobby) {
        child<QSpinBox>(window.get(), "sbox_queueId")->setValue(420);
        QVERIFY(press("btn_createFromQueueId"));
    } else if (fillCase == FillCase::NothingChosen) {
        server.lobby().create(QJsonDocument(QJsonObject{
            {QStringLiteral("customGameLobby"),
             QJsonObject{{QStringLiteral("configuration"),
                          QJsonObject{{QStringLiteral("gameMode"), QStringLiteral("PRACTICETOOL")}, {QStringLiteral("mapId"), 11},
                                      {QStringLiteral("mutators"), QJsonObject{{QStringLiteral("id"), 1}}},
                                      {QStringLiteral("spectatorPolicy"), QStringLiteral("AllAllowed")},
                                      {QStringLiteral("teamSize"), 5}}},
                         {QStringLiteral("lobbyName"), QStringLiteral("客户端里建的")}}}}).toJson());
        // The client tells the window of it on its event stream.
        QVERIFY(QTest::qWaitFor([&] { return session()->lobbyState() == ClientSession::LobbyState::Known; }, 5000));
    } else {
        QVERIFY(press("btn_create5V5Tutorial"));
        QVERIFY(label->text().endsWith(practiceLobbyBotsNote()));
        // The choice lists what the client's bots offer.
        if (fillCase != FillCase::BotsDisabled)
            QVERIFY(QTest::qWaitFor([&] { return choice->count() > 0; }, 5000));
        if (fillCase == FillCase::FriendOpposite)
            QVERIFY(server.lobby().addPerson(200, QStringLiteral("好友"), 4015052131));
    }
    if (!difficulty.isEmpty() && fillCase != FillCase::NothingChosen) {
        const int index = choice->findData(difficulty);
        QVERIFY2(index >= 0, qPrintable(difficulty));
        choice->setCurrentIndex(index);
    }
    if (fillCase == FillCase::NeverAnswers) {
        session()->setTransferTimeout(500);
        server.setReplyDelay(SimulatedClient::lobbyPath, 60000);
    }
    const int addsBefore = int(std::count_if(server.requests().cbegin(), server.requests().cend(), [](const RecordedRequest &r) {
        return r.request.path() == SimulatedClient::addBotPath;
    }));

    QVERIFY(press("btn_fillBots"));
    const QRegularExpression expected(QRegularExpression::anchoredPattern(line));
    QVERIFY2(expected.match(label->text()).hasMatch(), qPrintable(label->text()));
    QCOMPARE(answerer->count(), 0);

    // What sits in the lobby: bots of one difficulty, each champion once.
    const QJsonObject lobby = QJsonDocument::fromJson(server.lobby().current().body).object();
    QSet<int> champions;
    int bots = 0;
    for (const QString &team : {QStringLiteral("customTeam100"), QStringLiteral("customTeam200")}) {
        for (const QJsonValue &entry : lobby.value(QStringLiteral("gameConfig")).toObject().value(team).toArray()) {
            if (!entry.toObject().value(QStringLiteral("isBot")).toBool())
                continue;
            ++bots;
            QCOMPARE(entry.toObject().value(QStringLiteral("botDifficulty")).toString(), difficulty);
            champions.insert(entry.toObject().value(QStringLiteral("botChampionId")).toInt());
        }
    }
    QCOMPARE(bots, seated);
    QCOMPARE(champions.size(), seated);
    // Nothing was added to a lobby that cannot take bots.
    const int adds = int(std::count_if(server.requests().cbegin(), server.requests().cend(), [](const RecordedRequest &r) {
        return r.request.path() == SimulatedClient::addBotPath;
    })) - addsBefore;
    QCOMPARE(adds, seated + (fillCase == FillCase::RefusedHalfWay ? 1 : 0));
    // The pane shows the lobby with its bots, or the client's last answer.
    const QString pane = child<QPlainTextEdit>(window.get(), "textEdit_result")->toPlainText();
    if (seated > 0 && fillCase != FillCase::RefusedHalfWay)
        QCOMPARE(pane, QString::fromUtf8(server.lobby().current().body));
    if (fillCase == FillCase::NeverAnswers)
        QVERIFY2(pane.startsWith(QStringLiteral("游戏客户端在 0 秒内没有任何回应")), qPrintable(pane));
    if (!difficulty.isEmpty())
        QCOMPARE(choice->currentData().toString(), difficulty);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

void TestMainWindow::outcomeLineSaysWhatHappened_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("input");   // the JSON typed, or the queue number
    QTest::addColumn<QString>("line");    // a pattern for the whole line
    QTest::addColumn<QString>("outcome"); // the line's tone: "success" or "failure"

    const QByteArray summoner("btn_getSummonerInfo");
    const QByteArray json("btn_createFromJson");
    const QByteArray queueId("btn_createFromQueueId");
    const QByteArray practice("btn_create5V5Tutorial");
    const auto exactly = [](const QString &text) { return QRegularExpression::escape(text); };

    QTest::newRow("summoner read") << Behaviour::AsUsual << summoner << QString()
                                   << exactly(QStringLiteral("已读取召唤师：云顶小白#48213（等级 147）"))
                                   << QStringLiteral("success");
    // The client's own name of the queue.
    QTest::newRow("lobby from JSON") << Behaviour::AsUsual << json << QStringLiteral("{\"queueId\":420}")
                                     << exactly(QStringLiteral("已创建房间：排位赛 单排/双排（420）"))
                                     << QStringLiteral("success");
    QTest::newRow("lobby by number") << Behaviour::AsUsual << queueId << QStringLiteral("450")
                                     << exactly(QStringLiteral("已创建房间：极地大乱斗（450）"))
                                     << QStringLiteral("success");
    QTest::newRow("practice tool") << Behaviour::AsUsual << practice << QString()
                                   << QStringLiteral("已创建自定义房间：Brenth Vantorel 5V5 PRACTICETOOL-\\d+（训练模式） ")
                                          + exactly(practiceLobbyBotsNote())
                                   << QStringLiteral("success");
    // Without the client's list, the fixed rows name the queue.
    QTest::newRow("lobby by number, no queue list") << Behaviour::NoQueueList << queueId << QStringLiteral("450")
                                                    << exactly(QStringLiteral("已创建房间：极地大乱斗（450）"))
                                                    << QStringLiteral("success");

    // Refusals, explained by the client's list.
    QTest::newRow("queue switched off") << Behaviour::AsUsual << queueId << QStringLiteral("900")
                                        << exactly(QStringLiteral("客户端拒绝创建房间（HTTP 400）：无限乱斗（900），该模式当前未开放"))
                                        << QStringLiteral("failure");
    QTest::newRow("queue closed to the account")
        << Behaviour::AsUsual << json << QStringLiteral("{\"queueId\":1100}")
        << exactly(QStringLiteral("客户端拒绝创建房间（HTTP 400）：云顶之弈（排位）（1100），此账号不满足该模式的条件"))
        << QStringLiteral("failure");
    QTest::newRow("queue not in the list")
        << Behaviour::AsUsual << queueId << QStringLiteral("1010")
        << exactly(QStringLiteral("客户端拒绝创建房间（HTTP 400）：冰雪无限火力（1010），客户端的队列列表中没有该模式"))
        << QStringLiteral("failure");
    QTest::newRow("queue that nothing names")
        << Behaviour::AsUsual << queueId << QStringLiteral("4242")
        << exactly(QStringLiteral("客户端拒绝创建房间（HTTP 400）：队列 4242，客户端的队列列表中没有该模式"))
        << QStringLiteral("failure");
    // Without the list the client's own message says why.
    QTest::newRow("refused, no queue list") << Behaviour::NoQueueList << queueId << QStringLiteral("1010")
                                            << exactly(QStringLiteral("客户端拒绝创建房间（HTTP 400）：Queue 1010 is not available."))
                                            << QStringLiteral("failure");
    QTest::newRow("refused, a body that is no lobby request")
        << Behaviour::AsUsual << json << QStringLiteral("{\"queueId\":")
        << QStringLiteral("客户端拒绝创建房间（HTTP 400）：Failed to parse the request body as JSON: .+")
        << QStringLiteral("failure");
    QTest::newRow("error page that is no JSON") << Behaviour::ErrorPage << queueId << QStringLiteral("450")
                                                << exactly(QStringLiteral("客户端拒绝创建房间（HTTP 500）"))
                                                << QStringLiteral("failure");
    QTest::newRow("answer that is no JSON") << Behaviour::NotJson << json << QStringLiteral("{\"queueId\":450}")
                                            << exactly(QStringLiteral("无法确认是否已创建房间：客户端的回答不是房间信息（HTTP 200）"))
                                            << QStringLiteral("failure");

    // No answer: what the pane's note says first. A summoner read that
    // meets a client not yet accepting connections, or nobody signed in,
    // says what the window waits for, as its own reads do, and opens no box.
    QTest::newRow("summoner, connection refused") << Behaviour::Gone << summoner << QString()
                                                  << exactly(waitingForApiLine().text) << QString();
    QTest::newRow("no answer in time") << Behaviour::Hangs << queueId << QStringLiteral("450")
                                       << exactly(QStringLiteral("游戏客户端在 15 秒内没有任何回应，请求已取消。"))
                                       << QStringLiteral("failure");
    QTest::newRow("summoner refused: nobody signed in") << Behaviour::RefusesSummoner << summoner << QString()
                                                        << exactly(waitingForSignInLine().text) << QString();
    QTest::newRow("summoner refused otherwise") << Behaviour::ErrorPage << summoner << QString()
                                                << exactly(QStringLiteral("未能读取召唤师信息：客户端拒绝了请求（HTTP 500）"))
                                                << QStringLiteral("failure");
}

// Every press ends in one line that says, in Chinese, what the client did;
// the pane below it keeps the client's whole answer.
void TestMainWindow::outcomeLineSaysWhatHappened()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(QByteArray, button);
    QFETCH(QString, input);
    QFETCH(QString, line);
    QFETCH(QString, outcome);

    if (behaviour == Behaviour::NoQueueList)
        client->server.queues().setReply(SimulatedQueues::Reply::Missing);
    auto *label = child<QLabel>(window.get(), "lbl_outcome");
    auto *pane = child<QPlainTextEdit>(window.get(), "textEdit_result");
    if (button != "btn_getSummonerInfo" || behaviour == Behaviour::Gone) {
        QVERIFY(readSummoner(client->exePath()));
        QCOMPARE(label->property("outcome").toString(), QStringLiteral("success"));
    }

    const QByteArray path = button == "btn_getSummonerInfo" ? SimulatedClient::summonerPath : SimulatedClient::lobbyPath;
    switch (behaviour) {
    case Behaviour::ErrorPage:
        client->server.setReplyStatus(path, 500);
        client->server.setReplyText(path, "<html><body>Internal Server Error</body></html>");
        break;
    case Behaviour::NotJson:
        client->server.setReplyText(path, "OK");
        break;
    case Behaviour::Gone: {
        // A port on which nothing listens, as a killed client leaves it.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        QVERIFY(client->lockFile->write(QCoreApplication::applicationPid(), port, client->server.password()));
        break;
    }
    case Behaviour::Hangs:
        client->server.setReplyDelay(path, 60000);
        break;
    case Behaviour::RefusesSummoner:
        client->server.setReplyStatus(path, 404);
        break;
    case Behaviour::AsUsual:
    case Behaviour::NoQueueList:
        break;
    }
    const int requestsBefore = client->server.authorisedRequests().size();
    child<QPlainTextEdit>(window.get(), "textEdit_json")->setPlainText(input);
    child<QSpinBox>(window.get(), "sbox_queueId")->setValue(input.toInt());
    if (button == "btn_getSummonerInfo")
        selectPath(client->exePath(), true);

    QTest::mouseClick(child<QPushButton>(window.get(), button.constData()), Qt::LeftButton);
    // Sent, and waiting.
    QCOMPARE(label->text(), button == "btn_getSummonerInfo" ? readingSummonerLine().text : creatingLobbyLine().text);
    QCOMPARE(label->property("outcome").toString(), QString());
    const QRegularExpression expected(QRegularExpression::anchoredPattern(line));
    QVERIFY2(QTest::qWaitFor([&] { return expected.match(label->text()).hasMatch(); }, 30000), qPrintable(label->text()));
    QCOMPARE(label->property("outcome").toString(), outcome);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // What waiting mends gets no box.
    if (outcome.isEmpty())
        QCOMPARE(answerer->count(), 0);

    // The pane holds the client's whole answer, or the note on why none came.
    QList<RecordedRequest> pressed;
    for (const RecordedRequest &request : client->server.authorisedRequests().mid(requestsBefore)) {
        if (request.request.path() == path)
            pressed.append(request);
    }
    if (behaviour == Behaviour::Gone || behaviour == Behaviour::Hangs) {
        const QString note = behaviour == Behaviour::Gone
            ? requestFailureSummary(QNetworkReply::ConnectionRefusedError, HttpManager::requestTimeoutMs / 1000)
            : label->text();
        QVERIFY2(pane->toPlainText().startsWith(note + QLatin1Char('\n')), qPrintable(pane->toPlainText()));
    } else {
        QCOMPARE(pressed.size(), 1);
        QCOMPARE(pane->toPlainText(), QString::fromUtf8(pressed.first().answer));
    }
}
