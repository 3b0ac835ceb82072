// The window follows the game client by itself: whatever starts first, the
// client is listed and its summoner read without a press; a client that
// quits or starts again is never shown as it was; answers of a client no
// longer chosen, or older than the latest of their kind, change nothing on
// screen. The real window against real simulated-client programs.

#include "app/clientsession.h"
#include "app/clientwatcher.h"
#include "app/mainwindow.h"
#include "app/outcomeline.h"
#include "clientprogram.h"
#include "livesession.h"
#include "discovery/clientdiscovery.h"
#include "modalanswerer.h"
#include "ownclientssource.h"
#include "discovery/lockfilereader.h"
#include "ui/lobbypanel.h"
#include "ui/queuespanel.h"
#include "widgetlookup.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

const QString unknownName = QStringLiteral("未知");
const QString guardWarning = QStringLiteral("请先获取召唤师信息在进行创建！");
const QString summonerPath = QStringLiteral("/lol-summoner/v1/current-summoner");

QString shownName(const QString &gameName)
{
    return gameName + QStringLiteral("#48213");
}

// The same, but no command line may be read, as for a client started as
// administrator by a program that is not.
class DenyingProcessSource : public OwnClientsSource
{
public:
    using OwnClientsSource::OwnClientsSource;
    CommandLineRead commandLine(Handle, std::vector<std::wstring> &) override { return CommandLineRead::Denied; }
};

// What the window showed over a while, sampled as often as the event loop
// turns: every text of the line, name label and lock it went through.
struct Watch : QObject
{
    QWidget *window;
    QStringList lines;
    QStringList names;

    explicit Watch(QWidget *window) : window(window)
    {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &Watch::sample);
        timer->start(5);
        sample();
    }
    void sample()
    {
        const QString line = child<QLabel>(window, "lbl_outcome")->text();
        if (lines.isEmpty() || lines.last() != line)
            lines.append(line);
        const QString name = child<QLabel>(window, "lbl_name")->text();
        if (names.isEmpty() || names.last() != name)
            names.append(name);
    }
};

} // namespace

Q_DECLARE_METATYPE(ClientProgram::Kind)

class TestFollowing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void clientIsReadByItself_data();
    void clientIsReadByItself();
    void clientThatQuitsIsForgotten_data();
    void clientThatQuitsIsForgotten();
    void restartedClientIsReadAfresh_data();
    void restartedClientIsReadAfresh();
    void choiceStaysWhileItsClientRuns();
    void typedPathIsFollowed_data();
    void typedPathIsFollowed();
    void closedCommandLineIsSaidWithoutABox();
    void lateSummonerOfAnotherClientChangesNothing();
    void lateLobbyOfAnotherClientChangesNothing();
    void olderLobbyAnswerChangesNothing();

private:
    void openWindow();
    ClientSession *session() const { return window->findChild<ClientSession *>(); }
    QString line() const { return child<QLabel>(window.get(), "lbl_outcome")->text(); }
    QString name() const { return child<QLabel>(window.get(), "lbl_name")->text(); }
    bool readByItself(const QString &gameName, int timeoutMs = 20000);
    bool streamSettles();
    bool chooseListed(const ClientProgram &client);
    QStringList listed() const;

    std::unique_ptr<ModalAnswerer> answerer;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ClientProgram> a;
    std::unique_ptr<ClientProgram> b;
};

void TestFollowing::init()
{
    a = std::make_unique<ClientProgram>();
    b = std::make_unique<ClientProgram>();
    answerer = std::make_unique<ModalAnswerer>();
    const QStringList folders{QFileInfo(a->dir.path()).canonicalFilePath() + QLatin1Char('/'),
                              QFileInfo(b->dir.path()).canonicalFilePath() + QLatin1Char('/')};
    setProcessSourceFactory([folders] { return std::make_unique<OwnClientsSource>(folders); });
}

void TestFollowing::cleanup()
{
    setProcessSourceFactory({});
    window.reset();
    answerer.reset();
    a.reset();
    b.reset();
}

void TestFollowing::openWindow()
{
    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(answerer->count(), 1); // the about box
    answerer->clear();
}

// The summoner of that name shown, read by the window itself, and then the
// client's queue list.
bool TestFollowing::readByItself(const QString &gameName, int timeoutMs)
{
    auto *panel = window->findChild<QueuesPanel *>();
    return QTest::qWaitFor([&] {
        return session() && session()->phase() == ClientSession::Phase::Ready && name() == shownName(gameName)
            && panel->clientState() == QueuesPanel::ClientState::Listed;
    }, timeoutMs);
}

bool TestFollowing::streamSettles()
{
    return QTest::qWaitFor([&] { return session() && isLive(*session()); }, 10000);
}

bool TestFollowing::chooseListed(const ClientProgram &client)
{
    auto *paths = child<QComboBox>(window.get(), "cbox_paths");
    if (!QTest::qWaitFor([&] { return paths->findText(client.exePath()) >= 0; }, 5000))
        return false;
    paths->setCurrentIndex(paths->findText(client.exePath()));
    return true;
}

QStringList TestFollowing::listed() const
{
    auto *paths = child<QComboBox>(window.get(), "cbox_paths");
    QStringList items;
    for (int i = 0; i < paths->count(); ++i)
        items.append(paths->itemText(i));
    return items;
}

void TestFollowing::clientIsReadByItself_data()
{
    QTest::addColumn<ClientProgram::Kind>("kind");
    QTest::addColumn<bool>("clientFirst");
    QTest::addColumn<bool>("late"); // its API comes up after 3 s, the user signs in after 7 s: a read
                                    // is refused, then answered 404, whenever the window first looks

    const auto lockfile = ClientProgram::Kind::Lockfile;
    const auto noLockfile = ClientProgram::Kind::NoLockfile;
    QTest::newRow("window first") << lockfile << false << false;
    QTest::newRow("window first, API and sign-in late") << lockfile << false << true;
    QTest::newRow("client first") << lockfile << true << false;
    QTest::newRow("no lockfile, window first, late") << noLockfile << false << true;
    QTest::newRow("no lockfile, client first") << noLockfile << true << false;
    QTest::newRow("only the client's window, window first") << ClientProgram::Kind::UxOnly << false << false;
}

// Whatever starts first, the client is listed and read without a press,
// no box opens, only reads go out, and nothing more once the summoner is
// read; then a queue and one press make the lobby.
void TestFollowing::clientIsReadByItself()
{
    QFETCH(ClientProgram::Kind, kind);
    QFETCH(bool, clientFirst);
    QFETCH(bool, late);
    a->kind = kind;
    const QStringList options = late ? QStringList{QStringLiteral("--api-delay"), QStringLiteral("3"),
                                                   QStringLiteral("--sign-in-delay"), QStringLiteral("7")}
                                     : QStringList();
    if (clientFirst)
        QVERIFY(a->start(options));
    openWindow();
    Watch watch(window.get());
    if (!clientFirst) {
        // Nothing runs: the line says what the window waits for.
        QVERIFY(QTest::qWaitFor([&] { return line() == noClientLine().text; }, 5000));
        QCOMPARE(listed(), QStringList());
        QVERIFY(a->start(options));
    }

    QVERIFY(readByItself(QStringLiteral("云顶小白")));
    QCOMPARE(listed(), QStringList{a->exePath()});
    QCOMPARE(child<QComboBox>(window.get(), "cbox_paths")->currentText(), a->exePath());
    QCOMPARE(line(), QStringLiteral("已读取召唤师：云顶小白#48213（等级 147）"));
    QCOMPARE(answerer->count(), 0);
    if (late) {
        QVERIFY2(watch.lines.contains(waitingForApiLine().text), qPrintable(watch.lines.join(QLatin1Char('|'))));
        QVERIFY2(watch.lines.contains(waitingForSignInLine().text), qPrintable(watch.lines.join(QLatin1Char('|'))));
    }
    // Only reads went out: the event stream, and what it follows read once
    // it was open; the summoner until it was read, then the list.
    QVERIFY(streamSettles());
    const QList<QJsonObject> read = a->requests();
    QVERIFY(!read.isEmpty());
    QStringList answered;
    for (const QJsonObject &request : read) {
        QCOMPARE(request.value(QStringLiteral("method")).toString(), QStringLiteral("GET"));
        answered.append(QStringLiteral("%1 %2").arg(request.value(QStringLiteral("target")).toString())
                            .arg(request.value(QStringLiteral("status")).toInt()));
    }
    // Signed in late, the summoner was read before the sign-in, and came
    // as the client's own news unless the user was quicker than the
    // client's API.
    const QString summonerRead = late ? QStringLiteral("/lol-summoner/v1/current-summoner 404")
                                      : QStringLiteral("/lol-summoner/v1/current-summoner 200");
    for (const QString &expected : {QStringLiteral("/ 101"), summonerRead, QStringLiteral("/lol-game-queues/v1/queues 200"),
                                    QStringLiteral("/lol-lobby/v2/lobby 404"),
                                    QStringLiteral("/lol-gameflow/v1/gameflow-phase 200")})
        QVERIFY2(answered.contains(expected), qPrintable(answered.join(QLatin1Char('|'))));

    // Looks go on; the client hears nothing more while nothing changes,
    // after the waits for the API and the sign-in above all.
    if (late)
        QTest::qWait(ClientWatcher::lookIntervalMs + 500);
    const auto targets = [](const QList<QJsonObject> &requests) {
        QStringList seen;
        for (const QJsonObject &request : requests)
            seen.append(QStringLiteral("%1 %2").arg(request.value(QStringLiteral("target")).toString()).arg(request.value(QStringLiteral("status")).toInt()));
        return seen;
    };
    QCOMPARE(targets(a->requests()), targets(read));

    child<QSpinBox>(window.get(), "sbox_queueId")->setValue(450);
    QTest::mouseClick(child<QPushButton>(window.get(), "btn_createFromQueueId"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return line() == QStringLiteral("已创建房间：极地大乱斗（450）"); }, 10000));
    const QList<QJsonObject> all = a->requests();
    QCOMPARE(all.size(), read.size() + 1);
    QCOMPARE(all.last().value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
    QCOMPARE(answerer->count(), 0);
}

void TestFollowing::clientThatQuitsIsForgotten_data()
{
    QTest::addColumn<ClientProgram::Kind>("kind");
    QTest::addColumn<bool>("killed"); // a lockfile left behind
    QTest::newRow("quits") << ClientProgram::Kind::Lockfile << false;
    QTest::newRow("killed") << ClientProgram::Kind::Lockfile << true;
    QTest::newRow("no lockfile, quits") << ClientProgram::Kind::NoLockfile << false;
}

// The client gone, nothing of it stays on screen, and creation is locked
// as at the start.
void TestFollowing::clientThatQuitsIsForgotten()
{
    QFETCH(ClientProgram::Kind, kind);
    QFETCH(bool, killed);
    a->kind = kind;
    QVERIFY(a->start());
    openWindow();
    QVERIFY(readByItself(QStringLiteral("云顶小白")));

    QVERIFY(killed ? a->kill() : a->stop());
    QVERIFY(QTest::qWaitFor([&] { return line() == clientQuitLine().text; }, 5000));
    QCOMPARE(listed(), QStringList());
    QCOMPARE((QStringList{name(), child<QLabel>(window.get(), "lbl_level")->text(),
                          child<QLabel>(window.get(), "lbl_xp")->text()}),
             (QStringList{unknownName, QStringLiteral("0"), QStringLiteral("0 / 0")}));
    QCOMPARE(child<QPlainTextEdit>(window.get(), "textEdit_result")->toPlainText(), QString());
    QCOMPARE(window->findChild<QueuesPanel *>()->clientState(), QueuesPanel::ClientState::None);

    const int requests = a->requests().size();
    QTest::mouseClick(child<QPushButton>(window.get(), "btn_create5V5Tutorial"), Qt::LeftButton);
    QVERIFY(answerer->waitForBoxes(1));
    QCOMPARE(answerer->boxes().first().text, guardWarning);
    QCOMPARE(a->requests().size(), requests);
}

void TestFollowing::restartedClientIsReadAfresh_data()
{
    QTest::addColumn<ClientProgram::Kind>("kind");
    QTest::newRow("lockfile") << ClientProgram::Kind::Lockfile;
    QTest::newRow("no lockfile") << ClientProgram::Kind::NoLockfile;
}

// An account switch restarts the client in its folder, with a new port and
// password: the window reads the new run by itself, and once it has seen
// the restart it never shows the summoner of the run before.
void TestFollowing::restartedClientIsReadAfresh()
{
    QFETCH(ClientProgram::Kind, kind);
    a->kind = kind;
    QVERIFY(a->start({QStringLiteral("--game-name"), QStringLiteral("甲")}));
    openWindow();
    QVERIFY(readByItself(QStringLiteral("甲")));
    const QString oldPassword = a->password();

    Watch watch(window.get());
    a->record = QStringLiteral("record-restarted.jsonl");
    QVERIFY(a->stop());
    QVERIFY(a->start({QStringLiteral("--game-name"), QStringLiteral("乙")}));
    QVERIFY(a->password() != oldPassword);
    QVERIFY(readByItself(QStringLiteral("乙")));

    const int forgotten = watch.names.indexOf(unknownName);
    QVERIFY2(forgotten >= 0, qPrintable(watch.names.join(QLatin1Char('|'))));
    QVERIFY2(!watch.names.mid(forgotten).contains(shownName(QStringLiteral("甲"))),
             qPrintable(watch.names.join(QLatin1Char('|'))));
    QCOMPARE(answerer->count(), 0);
    // The new run was asked with its own credentials.
    QVERIFY(!a->requests().isEmpty());
}

// A second client that starts is listed, but the one chosen stays chosen
// while it runs; when it quits, the other is chosen and read.
void TestFollowing::choiceStaysWhileItsClientRuns()
{
    QVERIFY(a->start({QStringLiteral("--game-name"), QStringLiteral("甲")}));
    openWindow();
    QVERIFY(readByItself(QStringLiteral("甲")));

    QVERIFY(b->start({QStringLiteral("--game-name"), QStringLiteral("乙")}));
    QVERIFY(QTest::qWaitFor([&] { return listed().size() == 2; }, 5000));
    QTest::qWait(ClientWatcher::lookIntervalMs + 500);
    QCOMPARE(child<QComboBox>(window.get(), "cbox_paths")->currentText(), a->exePath());
    QCOMPARE(name(), shownName(QStringLiteral("甲")));
    QVERIFY(b->requests().isEmpty());

    QVERIFY(a->stop());
    QVERIFY(readByItself(QStringLiteral("乙")));
    QCOMPARE(listed(), QStringList{b->exePath()});
    QCOMPARE(answerer->count(), 0);
}

void TestFollowing::typedPathIsFollowed_data()
{
    QTest::addColumn<ClientProgram::Kind>("kind");
    QTest::addColumn<bool>("killed"); // outright, its lockfile left behind
    QTest::newRow("lockfile") << ClientProgram::Kind::Lockfile << false;
    QTest::newRow("lockfile, killed") << ClientProgram::Kind::Lockfile << true;
    QTest::newRow("no lockfile") << ClientProgram::Kind::NoLockfile << false;
}

// A path typed is the client chosen: followed from when the user stops
// typing, its client read once it starts there and forgotten once it quits.
void TestFollowing::typedPathIsFollowed()
{
    QFETCH(ClientProgram::Kind, kind);
    QFETCH(bool, killed);
    a->kind = kind;
    openWindow();
    child<QRadioButton>(window.get(), "rbtn_getPath_manual")->click();
    QTest::keyClicks(child<QLineEdit>(window.get(), "lineEdit_path"), a->exePath());
    QVERIFY(QTest::qWaitFor([&] { return line() == typedPathIdleLine().text; }, 5000));

    QVERIFY(a->start());
    QVERIFY(readByItself(QStringLiteral("云顶小白")));
    QCOMPARE(answerer->count(), 0);

    // A lockfile left behind names a process that no longer runs: the
    // client has quit all the same.
    QVERIFY(killed ? a->kill() : a->stop());
    QVERIFY(QTest::qWaitFor([&] { return line() == clientQuitLine().text; }, 5000));
    QCOMPARE(name(), unknownName);
    QCOMPARE(child<LobbyPanel>(window.get(), "widget_lobby")->state(), LobbyPanel::State::NoClient);
    QCOMPARE(answerer->count(), 0);

    // A press finds no client, and sends nothing.
    const int requests = a->requests().size();
    QTest::mouseClick(child<QPushButton>(window.get(), "btn_getSummonerInfo"), Qt::LeftButton);
    QVERIFY(answerer->waitForBoxes(1));
    QCOMPARE(answerer->boxes().first().text, LockFileReader::failureText(LockFileReader::Failure::Missing));
    QTest::qWait(ClientWatcher::lookIntervalMs + 500);
    QCOMPARE(a->requests().size(), requests);
    QCOMPARE(line(), notSentLine(LockFileReader::failureText(LockFileReader::Failure::Missing)).text);
}

// A client whose window's command line is closed to this program: the line
// says so and what to do, without a box, and nothing is sent.
void TestFollowing::closedCommandLineIsSaidWithoutABox()
{
    const QStringList folders{QFileInfo(a->dir.path()).canonicalFilePath() + QLatin1Char('/')};
    setProcessSourceFactory([folders] { return std::make_unique<DenyingProcessSource>(folders); });
    a->kind = ClientProgram::Kind::NoLockfile;
    QVERIFY(a->start());
    openWindow();
    QVERIFY(QTest::qWaitFor([&] { return line() == commandLineDeniedLine(uxCommandLineDeniedText()).text; }, 5000));
    QCOMPARE(child<QLabel>(window.get(), "lbl_outcome")->property("outcome").toString(), QStringLiteral("failure"));
    QTest::qWait(ClientWatcher::lookIntervalMs + 500);
    QCOMPARE(answerer->count(), 0);
    QVERIFY(a->requests().isEmpty());
}

// Client A answers its summoner late; the user has chosen client B by then,
// whose user has not signed in. A's answer must neither show A's summoner
// nor unlock creation for B.
void TestFollowing::lateSummonerOfAnotherClientChangesNothing()
{
    QVERIFY(a->start({QStringLiteral("--delay"), QStringLiteral("2000"), QStringLiteral("--game-name"),
                      QStringLiteral("甲")}));
    QVERIFY(b->start({QStringLiteral("--sign-in-delay"), QStringLiteral("600")}));
    openWindow();
    QVERIFY(chooseListed(*a));
    QVERIFY(QTest::qWaitFor([&] { return !a->requests().isEmpty(); }, 5000)); // A's read is on its way
    QVERIFY(chooseListed(*b));
    QVERIFY(QTest::qWaitFor([&] { return line() == waitingForSignInLine().text; }, 5000));

    Watch watch(window.get());
    QTest::qWait(2500); // A's answer comes, and is left aside
    QCOMPARE(watch.names, QStringList{unknownName});
    QCOMPARE(watch.lines, QStringList{waitingForSignInLine().text});
    QTest::mouseClick(child<QPushButton>(window.get(), "btn_createFromQueueId"), Qt::LeftButton);
    QVERIFY(answerer->waitForBoxes(1));
    QCOMPARE(answerer->boxes().first().text, guardWarning);
}

// A lobby asked of client A answers after the user has chosen client B,
// which the window read meanwhile: the line and the pane stay B's.
void TestFollowing::lateLobbyOfAnotherClientChangesNothing()
{
    QVERIFY(a->start({QStringLiteral("--delay"), QStringLiteral("2000"), QStringLiteral("--game-name"),
                      QStringLiteral("甲")}));
    QVERIFY(b->start({QStringLiteral("--game-name"), QStringLiteral("乙")}));
    openWindow();
    QVERIFY(chooseListed(*a));
    QVERIFY(readByItself(QStringLiteral("甲")));
    QTest::mouseClick(child<QPushButton>(window.get(), "btn_create5V5Tutorial"), Qt::LeftButton);
    QCOMPARE(line(), creatingLobbyLine().text);
    // A takes the lobby request, and will answer it late.
    QVERIFY(QTest::qWaitFor([&] { return a->requests().last().value(QStringLiteral("method")).toString()
                                         == QStringLiteral("POST"); }, 5000));
    QVERIFY(chooseListed(*b));
    QVERIFY(readByItself(QStringLiteral("乙")));
    const QString pane = child<QPlainTextEdit>(window.get(), "textEdit_result")->toPlainText();
    QVERIFY(pane.contains(QStringLiteral("乙")));

    Watch watch(window.get());
    QTest::qWait(2500);
    QCOMPARE(watch.lines, QStringList{QStringLiteral("已读取召唤师：乙#48213（等级 147）")});
    QCOMPARE(child<QPlainTextEdit>(window.get(), "textEdit_result")->toPlainText(), pane);
    QCOMPARE(answerer->count(), 0);
}

// Two lobbies asked one after the other of a slow client: the answer to
// the first, which the second has overtaken, is never shown.
void TestFollowing::olderLobbyAnswerChangesNothing()
{
    QVERIFY(a->start({QStringLiteral("--delay"), QStringLiteral("1500")}));
    openWindow();
    QVERIFY(readByItself(QStringLiteral("云顶小白")));
    Watch watch(window.get());
    child<QPlainTextEdit>(window.get(), "textEdit_json")->setPlainText(QStringLiteral("{\"queueId\":450}"));
    QTest::mouseClick(child<QPushButton>(window.get(), "btn_createFromJson"), Qt::LeftButton);
    child<QSpinBox>(window.get(), "sbox_queueId")->setValue(420);
    QTest::mouseClick(child<QPushButton>(window.get(), "btn_createFromQueueId"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return line() == QStringLiteral("已创建房间：排位赛 单排/双排（420）"); }, 10000));
    QTest::qWait(500);
    QVERIFY2(!watch.lines.contains(QStringLiteral("已创建房间：极地大乱斗（450）")), qPrintable(watch.lines.join(QLatin1Char('|'))));
    QCOMPARE(line(), QStringLiteral("已创建房间：排位赛 单排/双排（420）"));
    QVERIFY(child<QPlainTextEdit>(window.get(), "textEdit_result")->toPlainText().contains(QStringLiteral("\"queueId\":420")));
}

QTEST_MAIN(TestFollowing)
#include "tst_following.moc"
