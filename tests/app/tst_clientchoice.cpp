// Every press acts on the client the window shows at that moment, and every
// failure tells the user what happened: the real window, following its
// clients by itself, against real simulated-client programs that start,
// stop, die, restart and hang around it, with a lockfile as Riot's client
// keeps one, and without, as the Chinese servers' client runs.

#include "app/clientsession.h"
#include "app/clientwatcher.h"
#include "app/mainwindow.h"
#include "app/outcomeline.h"
#include "clientprogram.h"
#include "discovery/clientdiscovery.h"
#include "modalanswerer.h"
#include "ownclientssource.h"
#include "ui/queuespanel.h"
#include "widgetlookup.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

const QString summonerShown = QStringLiteral("云顶小白#48213");
const QString noLockfile = QStringLiteral("请检查游戏是否正在运行并重试.\n如游戏已启动依旧无法获取请重启软件或大厅客户端!");
const QString nameCritical = QStringLiteral("未能获取到正确的召唤师信息，请联系作者！");
const QString guardWarning = QStringLiteral("请先获取召唤师信息在进行创建！");
const QString noPathWarning = QStringLiteral("请先开启游戏再获取召唤师信息！");

enum class Scenario {
    SwitchedBack, // summoner read from client B, then client A chosen in the list, and read by itself
    Restarted,    // client A restarted in its folder, on a new port, and read again by itself
    Stopped,      // client A quit and took its lockfile with it; no other client runs
    Killed,       // client A killed, its lockfile left behind; no other client runs
    WrongPath,    // a typed path with no client behind it
    Hanging,      // the chosen client takes every request and never answers
    Typed,        // client A's path typed, and read by itself once typing stopped
    TypedThroughLink, // the same through a symbolic link to its folder
    Denied,       // client A's window runs with rights that keep its command line closed
};

// What the result pane holds after the press.
enum class Pane {
    Unchanged, // as before the press
    Cleared,   // empty: what it held belonged to a client no longer followed
    Answer,    // the chosen client's answer
    Note,      // a note on why no answer came
};

const QString queueListPath = QStringLiteral("/lol-game-queues/v1/queues");
const QString botOfferPath = QStringLiteral("/lol-lobby/v2/lobby/custom/available-bots");

// The requests a client received for the presses; those for its queue list,
// which the window sends after each summoner read, and for the bots on
// offer, after each custom lobby made, are not counted.
QList<QJsonObject> pressRequests(const ClientProgram &client)
{
    QList<QJsonObject> found;
    for (const QJsonObject &request : client.requests()) {
        // What the window reads by itself: the queue list and the bots on
        // offer after a read, and the event stream with what it follows.
        const QString target = request.value(QStringLiteral("target")).toString();
        const bool followed = request.value(QStringLiteral("upgrade")).toBool()
            || target == QLatin1String("/lol-gameflow/v1/gameflow-phase")
            || target.startsWith(QLatin1String("/lol-summoner/v2/summoners/puuid/"))
            || (target == QLatin1String("/lol-lobby/v2/lobby")
                && request.value(QStringLiteral("method")).toString() == QLatin1String("GET"));
        if (target != queueListPath && target != botOfferPath && !followed)
            found.append(request);
    }
    return found;
}

int queueListRequests(const ClientProgram &client)
{
    const QList<QJsonObject> all = client.requests();
    return int(std::count_if(all.cbegin(), all.cend(), [](const QJsonObject &request) {
        return request.value(QStringLiteral("target")).toString() == queueListPath;
    }));
}

// The test's clients, but no command line may be read, as for a client
// started as administrator by a program that is not.
class DenyingProcessSource : public OwnClientsSource
{
public:
    using OwnClientsSource::OwnClientsSource;
    CommandLineRead commandLine(Handle, std::vector<std::wstring> &) override { return CommandLineRead::Denied; }
};

// Every message the program writes while a test runs: the clients'
// passwords must reach none of them.
QStringList messages;
QtMessageHandler testLogHandler = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    messages.append(message);
    testLogHandler(type, context, message);
}

struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

Q_DECLARE_METATYPE(Scenario)
Q_DECLARE_METATYPE(Pane)
Q_DECLARE_METATYPE(ClientProgram::Kind)

class TestClientChoice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pressActsOnTheClientShownNow_data();
    void pressActsOnTheClientShownNow();
    void lateQueueListMarksNothing_data();
    void lateQueueListMarksNothing();

private:
    bool setUp(Scenario scenario, ClientProgram::Kind kind);
    ClientProgram *clientShown() const;
    bool chooseListed(const ClientProgram &client);
    bool readSummoner();
    bool readByItself();
    bool reachesState(ClientWatcher::State state, int timeoutMs = 10000);
    bool queuesListed() const;
    ClientWatcher *watcher() const { return window->findChild<ClientWatcher *>(); }
    ClientSession *session() const { return window->findChild<ClientSession *>(); }

    std::unique_ptr<ModalAnswerer> answerer;
    std::unique_ptr<MainWindow> window;
    // Client A, and client B beside it: B is the summoner's client in one
    // row, the hanging client in another, and a bystander that must receive
    // nothing in the rest.
    std::unique_ptr<ClientProgram> a;
    std::unique_ptr<ClientProgram> b;
    QTemporaryDir noClient; // a folder without a client
    QStringList ownFolders;  // those of the test's clients
};

void TestClientChoice::init()
{
    messages.clear();
    testLogHandler = qInstallMessageHandler(collect);
    a = std::make_unique<ClientProgram>();
    b = std::make_unique<ClientProgram>();
    // The window lists the test's clients alone, whatever else runs here.
    ownFolders = QStringList{QFileInfo(a->dir.path()).canonicalFilePath() + QLatin1Char('/'),
                             QFileInfo(b->dir.path()).canonicalFilePath() + QLatin1Char('/')};
    setProcessSourceFactory([folders = ownFolders] { return std::make_unique<OwnClientsSource>(folders); });
    answerer = std::make_unique<ModalAnswerer>();
    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    answerer->clear(); // the about box
}

void TestClientChoice::cleanup()
{
    qInstallMessageHandler(testLogHandler);
    setProcessSourceFactory({});
    window.reset();
    answerer.reset();
    a.reset();
    b.reset();
}

// Searches again as the refresh button does, then picks the client's entry
// by its path: other clients may be running on this machine.
bool TestClientChoice::chooseListed(const ClientProgram &client)
{
    child<QRadioButton>(window.get(), "rbtn_getPath_auto")->click();
    QTest::mouseClick(child<QPushButton>(window.get(), "btn_refresh"), Qt::LeftButton);
    auto *paths = child<QComboBox>(window.get(), "cbox_paths");
    const int index = paths->findText(client.exePath());
    paths->setCurrentIndex(index);
    return index >= 0;
}

// Reads the summoner, and waits for the client's queue list that the
// window asks for after it to mark the queue panel.
bool TestClientChoice::readSummoner()
{
    auto *name = child<QLabel>(window.get(), "lbl_name");
    QTest::mouseClick(child<QPushButton>(window.get(), "btn_getSummonerInfo"), Qt::LeftButton);
    return QTest::qWaitFor([&] { return name->text() == summonerShown && queuesListed(); }, 10000);
}

// The window reads the chosen client by itself: its summoner, then its
// queue list.
bool TestClientChoice::readByItself()
{
    auto *name = child<QLabel>(window.get(), "lbl_name");
    return QTest::qWaitFor([&] {
        return session() && session()->phase() == ClientSession::Phase::Ready && name->text() == summonerShown && queuesListed();
    }, 15000);
}

bool TestClientChoice::reachesState(ClientWatcher::State state, int timeoutMs)
{
    return QTest::qWaitFor([&] { return watcher()->state() == state; }, timeoutMs);
}

bool TestClientChoice::queuesListed() const
{
    return window->findChild<QueuesPanel *>()->clientState() == QueuesPanel::ClientState::Listed;
}

// Which of the test's clients the window shows: none for a typed path
// without a client.
ClientProgram *TestClientChoice::clientShown() const
{
    const QString path = child<QRadioButton>(window.get(), "rbtn_getPath_manual")->isChecked()
        ? child<QLineEdit>(window.get(), "lineEdit_path")->text()
        : child<QComboBox>(window.get(), "cbox_paths")->currentText();
    // A typed path may lead through a link.
    const auto folderOf = [](const QString &exePath) {
        return QFileInfo(QFileInfo(exePath).absolutePath()).canonicalFilePath();
    };
    for (ClientProgram *client : {a.get(), b.get()}) {
        if (!folderOf(path).isEmpty() && folderOf(client->exePath()) == folderOf(path))
            return client;
    }
    return nullptr;
}

// Brings the clients and the window to the moment before the press, once
// the window has settled on what it shows.
bool TestClientChoice::setUp(Scenario scenario, ClientProgram::Kind kind)
{
    const auto fail = [](const char *what) {
        qWarning("set-up failed: %s", what);
        return false;
    };
    a->kind = kind;
    // Players' folders are often named so.
    if (kind != ClientProgram::Kind::Lockfile)
        a->folder = QStringLiteral("英雄联盟 WeGame");
    if (!QDir().mkpath(a->clientDir()))
        return fail("client A's folder");
    if (!a->start())
        return fail("client A");
    // A client that quits leaves the choice to any other that runs: the
    // rows of a client gone have none beside it.
    const bool alone = scenario == Scenario::Stopped || scenario == Scenario::Killed;
    if (!alone && !b->start(scenario == Scenario::Hanging ? QStringList{QStringLiteral("--delay"), QStringLiteral("60000")}
                                                          : QStringList()))
        return fail("client B");

    if (scenario == Scenario::SwitchedBack)
        return (chooseListed(*b) && readSummoner() && chooseListed(*a) && readByItself()) || fail("A read after B");
    // Its automatic read is taken, and hangs.
    if (scenario == Scenario::Hanging)
        return (chooseListed(*b) && QTest::qWaitFor([&] { return !pressRequests(*b).isEmpty(); }, 10000))
            || fail("hanging client listed");
    if (!chooseListed(*a) || !readByItself())
        return fail("summoner read from A");

    switch (scenario) {
    case Scenario::Restarted: {
        a->record = QStringLiteral("record-restarted.jsonl");
        if (!a->stop() || !a->start())
            return fail("restart");
        // The window reads the new run by itself, whether or not it saw the
        // old one go.
        const bool readAgain = QTest::qWaitFor([&] { return !pressRequests(*a).isEmpty(); }, 15000) && readByItself();
        return readAgain || fail("restarted client read again");
    }
    case Scenario::Stopped:
        return (a->stop() && reachesState(ClientWatcher::State::Gone)) || fail("stop");
    case Scenario::Killed:
        return (a->kill() && reachesState(ClientWatcher::State::Gone)) || fail("kill");
    case Scenario::WrongPath:
        child<QRadioButton>(window.get(), "rbtn_getPath_manual")->click();
        child<QLineEdit>(window.get(), "lineEdit_path")->setText(noClient.filePath(QStringLiteral("LeagueClient.exe")));
        return reachesState(ClientWatcher::State::None) || fail("wrong path");
    case Scenario::Typed:
    case Scenario::TypedThroughLink: {
        QString typed = a->exePath();
        if (scenario == Scenario::TypedThroughLink) {
            const QString link = noClient.filePath(QStringLiteral("链接 to client"));
            if (!QFile::link(a->clientDir(), link))
                return fail("link");
            typed = link + QStringLiteral("/LeagueClient.exe");
        }
        child<QRadioButton>(window.get(), "rbtn_getPath_manual")->click();
        child<QLineEdit>(window.get(), "lineEdit_path")->setText(typed);
        return readByItself() || fail("typed path read");
    }
    case Scenario::Denied:
        setProcessSourceFactory([folders = ownFolders] { return std::make_unique<DenyingProcessSource>(folders); });
        return true;
    default:
        return true;
    }
}

void TestClientChoice::pressActsOnTheClientShownNow_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<ClientProgram::Kind>("kind"); // client A's
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QStringList>("boxes"); // their texts, in order
    QTest::addColumn<Pane>("pane");
    QTest::addColumn<QString>("note");      // how the note begins
    QTest::addColumn<bool>("arrives");      // at the client shown, and at no other

    const QByteArray summoner("btn_getSummonerInfo");
    const QByteArray json("btn_createFromJson");
    const QByteArray queueId("btn_createFromQueueId");
    const QByteArray practice("btn_create5V5Tutorial");
    const auto lockfile = ClientProgram::Kind::Lockfile;
    const auto noLockfileKind = ClientProgram::Kind::NoLockfile;

    QTest::newRow("switched back, summoner") << Scenario::SwitchedBack << lockfile << summoner << QStringList() << Pane::Answer
                                             << QString() << true;
    QTest::newRow("switched back, JSON") << Scenario::SwitchedBack << lockfile << json << QStringList() << Pane::Answer << QString()
                                         << true;
    QTest::newRow("switched back, queue id") << Scenario::SwitchedBack << lockfile << queueId << QStringList() << Pane::Answer
                                             << QString() << true;
    QTest::newRow("switched back, practice tool") << Scenario::SwitchedBack << lockfile << practice << QStringList() << Pane::Answer
                                                  << QString() << true;
    QTest::newRow("restarted on a new port") << Scenario::Restarted << lockfile << queueId << QStringList() << Pane::Answer
                                             << QString() << true;
    // The client gone, its summoner went with it: creation is locked again.
    QTest::newRow("stopped") << Scenario::Stopped << lockfile << queueId << QStringList{guardWarning} << Pane::Cleared
                             << QString() << false;
    QTest::newRow("killed, JSON") << Scenario::Killed << lockfile << json << QStringList{guardWarning} << Pane::Cleared
                                  << QString() << false;
    // Its lockfile is left behind, but nothing runs there: nothing is listed.
    QTest::newRow("killed, summoner") << Scenario::Killed << lockfile << summoner << QStringList{noPathWarning}
                                      << Pane::Cleared << QString() << false;
    QTest::newRow("wrong path") << Scenario::WrongPath << lockfile << summoner << QStringList{noLockfile} << Pane::Cleared
                                << QString() << false;
    // The summoner reply without a summoner keeps its box; the pane says why.
    QTest::newRow("never answers") << Scenario::Hanging << lockfile << summoner << QStringList{nameCritical} << Pane::Note
                                   << QStringLiteral("游戏客户端在 15 秒内没有任何回应，请求已取消。") << true;

    // The Chinese servers' client keeps no lockfile: its window's command
    // line carries the credentials, behind the Riot Client's pair.
    QTest::newRow("no lockfile: listed, summoner") << Scenario::SwitchedBack << noLockfileKind << summoner
                                                   << QStringList() << Pane::Answer << QString() << true;
    QTest::newRow("no lockfile: listed, queue id") << Scenario::SwitchedBack << noLockfileKind << queueId
                                                   << QStringList() << Pane::Answer << QString() << true;
    QTest::newRow("no lockfile: typed, practice tool") << Scenario::Typed << noLockfileKind << practice
                                                       << QStringList() << Pane::Answer << QString() << true;
    QTest::newRow("no lockfile: typed through a link, summoner") << Scenario::TypedThroughLink << noLockfileKind
                                                                 << summoner << QStringList() << Pane::Answer
                                                                 << QString() << true;
    QTest::newRow("no lockfile: restarted with a new port and password")
        << Scenario::Restarted << noLockfileKind << json << QStringList() << Pane::Answer << QString() << true;
    QTest::newRow("only the window runs: listed, summoner")
        << Scenario::SwitchedBack << ClientProgram::Kind::UxOnly << summoner << QStringList() << Pane::Answer
        << QString() << true;
    QTest::newRow("no lockfile: stopped") << Scenario::Stopped << noLockfileKind << queueId << QStringList{guardWarning}
                                          << Pane::Cleared << QString() << false;
    // The same client, but its credentials can no longer be read: nothing
    // read of it before is trusted.
    QTest::newRow("no lockfile: command line closed to this program")
        << Scenario::Denied << noLockfileKind << summoner << QStringList{uxCommandLineDeniedText()} << Pane::Cleared
        << QString() << false;
}

void TestClientChoice::pressActsOnTheClientShownNow()
{
    QFETCH(Scenario, scenario);
    QFETCH(ClientProgram::Kind, kind);
    QFETCH(QByteArray, button);
    QFETCH(QStringList, boxes);
    QFETCH(Pane, pane);
    QFETCH(QString, note);
    QFETCH(bool, arrives);

    QVERIFY(setUp(scenario, kind));
    // Nothing a press did not ask for may come from now on: the window has
    // read what it reads by itself.
    QVERIFY2(answerer->count() == 0, qPrintable(answerer->boxes().value(0).text));
    const QList<ClientProgram *> clients{a.get(), b.get()};
    QMap<ClientProgram *, int> before;
    QMap<ClientProgram *, int> queueListsBefore;
    for (ClientProgram *client : clients) {
        before[client] = pressRequests(*client).size();
        queueListsBefore[client] = queueListRequests(*client);
    }

    auto *result = child<QPlainTextEdit>(window.get(), "textEdit_result");
    auto *queue = child<QSpinBox>(window.get(), "sbox_queueId");
    auto *currentId = child<QLabel>(window.get(), "lbl_currentId");
    child<QPlainTextEdit>(window.get(), "textEdit_json")->setPlainText(QStringLiteral("{\"queueId\":450}"));
    queue->setValue(450);
    child<QComboBox>(window.get(), "cbox_increment")->setCurrentIndex(1);
    const QString paneBefore = result->toPlainText();
    const QStringList labelsBefore{child<QLabel>(window.get(), "lbl_name")->text(),
                                   child<QLabel>(window.get(), "lbl_level")->text()};

    // The window keeps painting while it waits for the client.
    PaintCounter counter;
    result->viewport()->installEventFilter(&counter);
    QTimer repaint;
    connect(&repaint, &QTimer::timeout, result->viewport(), QOverload<>::of(&QWidget::update));
    repaint.start(100);

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(child<QPushButton>(window.get(), button.constData()), Qt::LeftButton);
    // Taken after the press, which may search for clients again.
    ClientProgram *const shown = clientShown();
    // A summoner read that came through is followed by the client's queue
    // list, which marks the panel.
    const bool listFollows = button == "btn_getSummonerInfo" && pane == Pane::Answer;
    const auto answered = [&] {
        if (!shown) // another client of this machine, listed first
            return child<QLabel>(window.get(), "lbl_name")->text() == summonerShown;
        const QList<QJsonObject> requests = pressRequests(*shown);
        return requests.size() > before.value(shown)
            && result->toPlainText().toUtf8()
            == QByteArray::fromBase64(requests.last().value(QStringLiteral("answer")).toString().toLatin1())
            && (!listFollows || queuesListed());
    };
    const auto settled = [&] {
        switch (pane) {
        case Pane::Unchanged:
        case Pane::Cleared:
            return answerer->count() == boxes.size();
        case Pane::Answer:
            return answered();
        case Pane::Note:
            return result->toPlainText().startsWith(note);
        }
        return false;
    };
    QVERIFY2(QTest::qWaitFor(settled, 30000), qPrintable(result->toPlainText()));
    QTest::qWait(300); // for anything that should not come
    const qint64 elapsed = clock.elapsed();
    result->viewport()->removeEventFilter(&counter);

    QStringList seen;
    for (const SeenBox &box : answerer->boxes())
        seen.append(box.text);
    QCOMPARE(seen, boxes);
    // A press that sent nothing says so in the line, with the box's reason.
    if (pane == Pane::Unchanged || pane == Pane::Cleared)
        QCOMPARE(child<QLabel>(window.get(), "lbl_outcome")->text(),
                 QStringLiteral("未发送请求：") + boxes.last().section(QLatin1Char('\n'), 0, 0));

    // The request reached the client shown and no other, once.
    QVERIFY(shown || !arrives);
    for (ClientProgram *client : clients) {
        const QList<QJsonObject> requests = pressRequests(*client);
        const int expected = arrives && client == shown ? 1 : 0;
        QCOMPARE(requests.size() - before.value(client), expected);
        // The queue list is asked of the same client, and of no other.
        QCOMPARE(queueListRequests(*client) - queueListsBefore.value(client), listFollows && client == shown ? 1 : 0);
        if (expected == 1) {
            const bool get = button == "btn_getSummonerInfo";
            QCOMPARE(requests.last().value(QStringLiteral("method")).toString(),
                     get ? QStringLiteral("GET") : QStringLiteral("POST"));
        }
    }

    const QString text = result->toPlainText();
    const QStringList labels{child<QLabel>(window.get(), "lbl_name")->text(),
                             child<QLabel>(window.get(), "lbl_level")->text()};
    switch (pane) {
    case Pane::Unchanged:
        QCOMPARE(text, paneBefore);
        QCOMPARE(labels, labelsBefore);
        break;
    case Pane::Cleared:
        QCOMPARE(text, QString());
        QCOMPARE(labels, (QStringList{QStringLiteral("未知"), QStringLiteral("0")}));
        break;
    case Pane::Answer:
        QVERIFY(answered());
        break;
    case Pane::Note:
        QVERIFY(text.contains(QStringLiteral("（Qt：")));
        QVERIFY(!text.contains(shown->password()) || shown->password().isEmpty());
        break;
    }
    if (scenario == Scenario::Hanging) {
        // Qt's time-out is a coarse timer, which may fire up to 5% early.
        QVERIFY2(elapsed >= 14250 && elapsed < 25000, qPrintable(QString::number(elapsed)));
        QVERIFY2(counter.paints >= 100, qPrintable(QString::number(counter.paints)));
    }

    // The program logs what it read and what came back, but never a
    // client's password, wherever it came from.
    for (ClientProgram *client : clients) {
        const QString password = client->password();
        QVERIFY(!password.isEmpty() || scenario == Scenario::Stopped || client->process.state() == QProcess::NotRunning);
        for (const QString &message : qAsConst(messages))
            QVERIFY2(password.isEmpty() || !message.contains(password), qPrintable(message));
    }

    // The queue number steps on only when its lobby was asked for.
    if (button == "btn_createFromQueueId") {
        QCOMPARE(queue->value(), arrives ? 451 : 450);
        QCOMPARE(currentId->text(), arrives ? QStringLiteral("450") : QStringLiteral("0"));
    }
}

void TestClientChoice::lateQueueListMarksNothing_data()
{
    QTest::addColumn<bool>("pressed"); // the other client's summoner read by a press too, before the late list comes
    QTest::newRow("switched away") << false;
    QTest::newRow("switched away, the other client read by a press") << true;
}

// Client B answers its queue list late; the user has chosen client A by
// then, which the window reads by itself. B's list must not mark the panel,
// which shows A's list alone.
void TestClientChoice::lateQueueListMarksNothing()
{
    QFETCH(bool, pressed);
    constexpr int lateMs = 4000;
    QFile list(a->dir.filePath(QStringLiteral("queues.json")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(R"([{"id":4242,"name":"自定义队列","description":"","queueAvailability":"Available"},)"
               R"({"id":700,"name":"冠军杯赛","description":"","queueAvailability":"Available"}])");
    list.close();
    QVERIFY(a->start({QStringLiteral("--queues"), list.fileName()}));
    QVERIFY(b->start({QStringLiteral("--queues-delay"), QString::number(lateMs)}));
    auto *panel = window->findChild<QueuesPanel *>();

    QVERIFY(chooseListed(*b));
    auto *name = child<QLabel>(window.get(), "lbl_name");
    // B has the request for its list, and holds its answer back.
    QVERIFY(QTest::qWaitFor([&] { return name->text() == summonerShown && queueListRequests(*b) == 1; }, 10000));
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    QCOMPARE(panel->clientState(), QueuesPanel::ClientState::None);

    QVERIFY(chooseListed(*a));
    QVERIFY(readByItself());
    if (pressed)
        QVERIFY(readSummoner());
    QVERIFY(sinceAsked.elapsed() < lateMs);
    // B's list comes, and is left aside.
    QTest::qWait(int(lateMs + 1500 - sinceAsked.elapsed()));

    QCOMPARE(panel->clientState(), QueuesPanel::ClientState::Listed);
    QCOMPARE(panel->catalogue().mark(700), QueueCatalogue::Mark::Offered);
    QCOMPARE(panel->catalogue().clientOffers(10000).size(), 1);
    QCOMPARE(panel->catalogue().clientOffers(10000).first().id, 4242);
    QCOMPARE(queueListRequests(*a), pressed ? 2 : 1);
    QCOMPARE(queueListRequests(*b), 1);
}

QTEST_MAIN(TestClientChoice)
#include "tst_clientchoice.moc"
