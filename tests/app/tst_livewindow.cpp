// The window mirrors the client live from the client's event stream: the
// summoner, the lobby and the game's phase show within half a second of
// the client's change, with no request while nothing changes. Hostile
// frames change nothing, a stream the client closes is opened again, and
// a client without a stream is followed by reads as before. The real
// window against the simulated client in this process.

#include "api/botfiller.h"
#include "api/summonerinfo.h"
#include "app/botfilloutcome.h"
#include "app/clientsession.h"
#include "app/clientwatcher.h"
#include "app/mainwindow.h"
#include "api/eventstream.h"
#include "app/outcomeline.h"
#include "discovery/clientcredentials.h"
#include "discovery/clientdiscovery.h"
#include "livesession.h"
#include "lobbypanelrows.h"
#include "modalanswerer.h"
#include "ownclientssource.h"
#include "systemfixtures.h"
#include "tools/simulatedclient/clientlockfile.h"
#include "tools/simulatedclient/simulatedclient.h"
#include "tools/simulatedclient/simulatedsummoner.h"
#include "ui/gameflowphase.h"
#include "ui/lobbypanel.h"
#include "widgetlookup.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {

// What the user waits at most for the window to show a change of the
// client's.
constexpr int liveMs = 500;

const QString summonerShown = SimulatedSummoner().riotId();
const QString friendId = SimulatedClient::friendRiotId;

// Counts the reads of lockfiles, which the reader logs one line each.
int lockfileReads = 0;
QtMessageHandler passedOn = nullptr;

void countLockfileReads(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("lockfile:")))
        ++lockfileReads;
    passedOn(type, context, message);
}

// A practice lobby as the client makes it.
QByteArray practiceLobby(const QString &name)
{
    const QJsonObject configuration{{QStringLiteral("gameMode"), QStringLiteral("PRACTICETOOL")},
                                    {QStringLiteral("mapId"), 11},
                                    {QStringLiteral("mutators"), QJsonObject{{QStringLiteral("id"), 1}}},
                                    {QStringLiteral("spectatorPolicy"), QStringLiteral("AllAllowed")},
                                    {QStringLiteral("teamSize"), 5}};
    return QJsonDocument(QJsonObject{{QStringLiteral("customGameLobby"),
                                      QJsonObject{{QStringLiteral("configuration"), configuration},
                                                  {QStringLiteral("lobbyName"), name}}},
                                     {QStringLiteral("isCustom"), true}})
        .toJson(QJsonDocument::Compact);
}

// The line of a fill at the simulated client's easiest difficulty that
// ended as `outcome` once `toUser` bots joined the user's team and
// `toOther` the other team.
QString fillLine(BotFillResult::Outcome outcome, int toUser, int toOther)
{
    BotFillResult result;
    result.outcome = outcome;
    result.difficulty = QStringLiteral("RSINTRO");
    for (int bot = 0; bot < toUser + toOther; ++bot)
        result.added.append({0, QString(), result.difficulty, bot < toUser ? result.userTeam : 300 - result.userTeam});
    return botFillOutcome(result, HttpManager::requestTimeoutMs / 1000).text;
}

// Every seat of a practice lobby with the user alone filled.
QString nineBotsLine()
{
    return fillLine(BotFillResult::Outcome::Filled, 4, 5);
}

// How many requests of the given path (a prefix) the client received.
int received(const SimulatedClient &server, const QByteArray &path, const QByteArray &method = "GET")
{
    int count = 0;
    for (const RecordedRequest &request : server.authorisedRequests())
        count += request.request.method == method && request.request.path().startsWith(path);
    return count;
}

} // namespace

Q_DECLARE_METATYPE(BotFillResult::Outcome)

class TestLiveWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void signInShowsFromItsEvent();
    void summonerChangesFollow_data();
    void summonerChangesFollow();
    void lobbyIsMirrored_data();
    void lobbyIsMirrored();
    void riotIdIsReadOncePerPerson();
    void phaseIsWorded_data();
    void phaseIsWorded();
    void nothingIsAskedWhileNothingChanges();
    void fillActsOnlyOnACustomLobbyWithASeat_data();
    void fillActsOnlyOnACustomLobbyWithASeat();
    void fillButtonIsOffWhileAFillRuns();
    void lobbyChangeStopsTheFill_data();
    void lobbyChangeStopsTheFill();
    void fillRightAfterTheLobbyPressGoesByItsAnswer();
    void hostileFramesChangeNothing_data();
    void hostileFramesChangeNothing();
    void closedStreamIsOpenedAgain();
    void clientWithoutStreamIsReadAsBefore();
    void anotherRunClosesTheStream();
    void boxOpenWhileTheSummonerArrivesIsNotUndone();
    void unreadableLockfileIsSaid_data();
    void unreadableLockfileIsSaid();

private:
    void follow();
    bool settled();
    QString line() const { return child<QLabel>(window.get(), "lbl_outcome")->text(); }
    // What the line says of the summoner the client names now.
    QString summonerLine() const
    {
        return summonerReadLine(SummonerInfo::fromJsonObject(server->summoner().document())).text;
    }
    QString name() const { return child<QLabel>(window.get(), "lbl_name")->text(); }
    QString phaseText() const { return child<QLabel>(window.get(), "lbl_phase")->text(); }
    LobbyPanel *panel() const { return child<LobbyPanel>(window.get(), "widget_lobby"); }
    QString status() const { return child<QLabel>(window.get(), "lbl_lobbyStatus")->text(); }
    QStringList rows(int list) const;
    ClientSession *session() const { return window->findChild<ClientSession *>(); }
    bool press(const char *button);

    QTemporaryDir dir;
    std::unique_ptr<SimulatedClient> server;
    std::unique_ptr<ClientLockFile> lockFile;
    std::unique_ptr<ModalAnswerer> answerer;
    std::unique_ptr<MainWindow> window;
};

void TestLiveWindow::init()
{
    // No client of another program on this machine is listed: the window
    // follows the path the test types.
    setProcessSourceFactory([] { return std::make_unique<OwnClientsSource>(QStringList()); });
    server = std::make_unique<SimulatedClient>();
    QVERIFY(server->start());
    lockFile = std::make_unique<ClientLockFile>(dir.path());
    QVERIFY(lockFile->write(QCoreApplication::applicationPid(), server->port(), server->password()));
    answerer = std::make_unique<ModalAnswerer>();
    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    answerer->clear();
}

void TestLiveWindow::cleanup()
{
    setProcessSourceFactory({});
    window.reset();
    answerer.reset();
    lockFile.reset();
    server.reset();
}

// The client's path typed: the window follows it by itself.
void TestLiveWindow::follow()
{
    child<QRadioButton>(window.get(), "rbtn_getPath_manual")->click();
    child<QLineEdit>(window.get(), "lineEdit_path")->setText(dir.filePath(QStringLiteral("LeagueClient.exe")));
}

// The session is live, and the summoner's read over.
bool TestLiveWindow::settled()
{
    return QTest::qWaitFor([&] {
        const ClientSession *followed = session();
        return followed && isLive(*followed) && followed->phase() != ClientSession::Phase::Reading;
    }, 10000);
}

// The rows a list of the panel shows: the name, and " | " and the mark
// when there is one.
QStringList TestLiveWindow::rows(int list) const
{
    QStringList shown;
    for (const LobbyPanelRow &row : lobbyPanelRows(panel(), list))
        shown.append(row.mark.isEmpty() ? row.name : row.name + QStringLiteral(" | ") + row.mark);
    return shown;
}

bool TestLiveWindow::press(const char *button)
{
    QTest::mouseClick(child<QPushButton>(window.get(), button), Qt::LeftButton);
    return answerer->count() == 0;
}

// The user signs in after the client's API came up: the name shows from
// the client's own event, and the window did not ask again meanwhile.
void TestLiveWindow::signInShowsFromItsEvent()
{
    server->summoner().setSignedIn(false);
    follow();
    QVERIFY(settled());
    QCOMPARE(line(), waitingForSignInLine().text);
    QCOMPARE(name(), QStringLiteral("未知"));
    const int reads = received(*server, SimulatedClient::summonerPath);
    QTest::qWait(3000); // the spaced reads of a client without a stream would have come
    QCOMPARE(received(*server, SimulatedClient::summonerPath), reads);

    QVERIFY(server->signIn());
    QVERIFY(QTest::qWaitFor([&] { return name() == summonerShown; }, liveMs));
    QCOMPARE(line(), summonerLine());
    QVERIFY(session()->canCreate());
    QCOMPARE(received(*server, SimulatedClient::summonerPath), reads);
    QCOMPARE(answerer->count(), 0);
}

void TestLiveWindow::summonerChangesFollow_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("canCreate");
    QTest::newRow("signed out") << QStringLiteral("sign-out") << QStringLiteral("未知") << false;
    QTest::newRow("another account") << QStringLiteral("switch") << QStringLiteral("峡谷之巅#7788") << true;
    QTest::newRow("signed out and in again") << QStringLiteral("sign-in") << summonerShown << true;
}

// A sign-out, or another summoner, replaces the one shown at once, and the
// creation lock follows.
void TestLiveWindow::summonerChangesFollow()
{
    QFETCH(QString, change);
    QFETCH(QString, shown);
    QFETCH(bool, canCreate);
    follow();
    QVERIFY(settled());
    QCOMPARE(name(), summonerShown);
    QCOMPARE(child<QPlainTextEdit>(window.get(), "textEdit_result")->toPlainText().isEmpty(), false);
    const QString pane = child<QPlainTextEdit>(window.get(), "textEdit_result")->toPlainText();

    if (change == QLatin1String("switch")) {
        QVERIFY(server->switchSummoner(QStringLiteral("峡谷之巅#7788"), 2904415566));
    } else {
        QVERIFY(server->signOut());
        if (change == QLatin1String("sign-in")) {
            QVERIFY(QTest::qWaitFor([&] { return name() == QStringLiteral("未知"); }, liveMs));
            QVERIFY(server->signIn());
        }
    }
    QVERIFY2(QTest::qWaitFor([&] { return name() == shown; }, liveMs), qPrintable(name()));
    QCOMPARE(session()->canCreate(), canCreate);
    QCOMPARE(line(), canCreate ? summonerLine() : waitingForSignInLine().text);
    // The result pane is the answer to the last press, not the client's news.
    QCOMPARE(child<QPlainTextEdit>(window.get(), "textEdit_result")->toPlainText(), pane);

    // The lock as a press meets it.
    QTest::mouseClick(child<QPushButton>(window.get(), "btn_create5V5Tutorial"), Qt::LeftButton);
    QCOMPARE(answerer->count(), canCreate ? 0 : 1);
}

void TestLiveWindow::lobbyIsMirrored_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");

    const QString name = QStringLiteral("客户端里建的");
    const QString custom = LobbyPanel::customLobbyText(name);
    const QString empty = LobbyPanel::emptySeatText();
    const QString me = summonerShown + QStringLiteral(" | ") + LobbyPanel::leaderMark();
    const QStringList fourEmpty{empty, empty, empty, empty};
    const QStringList fiveEmpty{empty, empty, empty, empty, empty};
    QTest::newRow("custom lobby made") << QStringLiteral("made") << custom << QStringList{me} + fourEmpty << fiveEmpty;
    QTest::newRow("a friend joins the other team")
        << QStringLiteral("join") << custom << QStringList{me} + fourEmpty
        << QStringList{friendId, empty, empty, empty, empty};
    QTest::newRow("the friend leaves") << QStringLiteral("leave") << custom << QStringList{me} + fourEmpty << fiveEmpty;
    QTest::newRow("bots fill the seats")
        << QStringLiteral("fill") << custom
        << QStringList{me, QStringLiteral("黑暗之女 | ") + LobbyPanel::botMark(QStringLiteral("RSINTRO")),
                       QStringLiteral("正义巨像 | ") + LobbyPanel::botMark(QStringLiteral("RSINTRO")),
                       QStringLiteral("正义天使 | ") + LobbyPanel::botMark(QStringLiteral("RSINTRO")),
                       QStringLiteral("无极剑圣 | ") + LobbyPanel::botMark(QStringLiteral("RSINTRO"))}
        << QStringList{QStringLiteral("牛头酋长 | ") + LobbyPanel::botMark(QStringLiteral("RSINTRO")),
                       QStringLiteral("战争女神 | ") + LobbyPanel::botMark(QStringLiteral("RSINTRO")),
                       QStringLiteral("众星之子 | ") + LobbyPanel::botMark(QStringLiteral("RSINTRO")),
                       QStringLiteral("迅捷斥候 | ") + LobbyPanel::botMark(QStringLiteral("RSINTRO")),
                       QStringLiteral("麦林炮手 | ") + LobbyPanel::botMark(QStringLiteral("RSINTRO"))};
    QTest::newRow("a queue lobby with a friend")
        << QStringLiteral("queue") << LobbyPanel::queueLobbyText(450) << QStringList{me, friendId} << QStringList();
    QTest::newRow("the lobby left") << QStringLiteral("left") << LobbyPanel::noLobbyText() << QStringList()
                                    << QStringList();
}

// The panel shows the lobby the client is in within half a second of each
// change: the teams of a custom lobby seat by seat, a queue lobby's
// members, each person by Riot ID, each bot by its champion, and no lobby
// once it is left. The result pane stays the answer to the last press.
void TestLiveWindow::lobbyIsMirrored()
{
    QFETCH(QString, change);
    QFETCH(QString, heading);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    follow();
    QVERIFY(settled());
    QCOMPARE(panel()->state(), LobbyPanel::State::NoLobby);
    QCOMPARE(status(), LobbyPanel::noLobbyText());

    const QByteArray made = practiceLobby(QStringLiteral("客户端里建的"));
    if (change == QLatin1String("queue")) {
        QVERIFY(server->lobby().create("{\"queueId\":450}").status == 200);
        QVERIFY(!server->letJoin(friendId).isNull());
    } else {
        QVERIFY(server->lobby().create(made).status == 200);
    }
    if (change == QLatin1String("join") || change == QLatin1String("leave"))
        QVERIFY(!server->letJoin(friendId, 200).isNull());
    if (change == QLatin1String("leave")) {
        QVERIFY(QTest::qWaitFor([&] { return rows(1).contains(friendId); }, liveMs));
        QVERIFY(server->letLeave(friendId));
    }
    if (change == QLatin1String("left")) {
        QVERIFY(QTest::qWaitFor([&] { return panel()->state() == LobbyPanel::State::Lobby; }, liveMs));
        QVERIFY(server->leaveLobby());
    }
    const QString pane = child<QPlainTextEdit>(window.get(), "textEdit_result")->toPlainText();
    if (change == QLatin1String("fill")) {
        QVERIFY(QTest::qWaitFor([&] { return panel()->state() == LobbyPanel::State::Lobby; }, liveMs));
        QVERIFY(press("btn_fillBots"));
        QVERIFY(QTest::qWaitFor([&] { return line() == nineBotsLine(); }, 10000));
    }

    const auto shows = [&] { return status() == heading && rows(0) == first && rows(1) == second; };
    QVERIFY2(QTest::qWaitFor(shows, liveMs),
             qPrintable(status() + QLatin1Char('\n') + rows(0).join(QLatin1Char(',')) + QLatin1Char('\n')
                        + rows(1).join(QLatin1Char(','))));
    if (change != QLatin1String("fill"))
        QCOMPARE(child<QPlainTextEdit>(window.get(), "textEdit_result")->toPlainText(), pane);
    QCOMPARE(answerer->count(), 0);
}

// Today's clients leave a member's summoner name empty: the Riot ID is read
// by puuid, once for each person of the run, however often they come back.
void TestLiveWindow::riotIdIsReadOncePerPerson()
{
    follow();
    QVERIFY(settled());
    QVERIFY(server->lobby().create(practiceLobby(QStringLiteral("三进三出"))).status == 200);
    for (int visit = 0; visit < 3; ++visit) {
        QVERIFY(!server->letJoin(friendId, 200).isNull());
        QVERIFY(QTest::qWaitFor([&] { return rows(1).value(0) == friendId; }, 5000));
        QVERIFY(server->letLeave(friendId));
        QVERIFY(QTest::qWaitFor([&] { return rows(1).value(0) == LobbyPanel::emptySeatText(); }, liveMs));
    }
    const QByteArray friendPath = SimulatedClient::summonerByPuuidPath;
    // The friend's, once; the user's came with the current summoner.
    QCOMPARE(received(*server, friendPath), 1);
}

void TestLiveWindow::phaseIsWorded_data()
{
    QTest::addColumn<QString>("phase");
    QTest::newRow("in a lobby") << QStringLiteral("Lobby");
    QTest::newRow("matchmaking") << QStringLiteral("Matchmaking");
    QTest::newRow("ready check") << QStringLiteral("ReadyCheck");
    QTest::newRow("champion select") << QStringLiteral("ChampSelect");
    QTest::newRow("in game") << QStringLiteral("InProgress");
    QTest::newRow("end of game") << QStringLiteral("EndOfGame");
    QTest::newRow("failed to launch") << QStringLiteral("FailedToLaunch");
    QTest::newRow("a phase of its own") << QStringLiteral("CheckedIntoTournament");
    QTest::newRow("none") << QStringLiteral("None");
}

// The game's phase shows beside the summoner within half a second, in the
// window's words, an unknown one by its own name.
void TestLiveWindow::phaseIsWorded()
{
    QFETCH(QString, phase);
    follow();
    QVERIFY(settled());
    QCOMPARE(phaseText(), QString()); // "None" at the start
    if (phase == QLatin1String("None"))
        QVERIFY(server->setGameflowPhase(QStringLiteral("Lobby")));
    QVERIFY(QTest::qWaitFor([&] { return phase != QLatin1String("None") || !phaseText().isEmpty(); }, liveMs));
    QVERIFY(server->setGameflowPhase(phase));
    QVERIFY(QTest::qWaitFor([&] { return phaseText() == gameflowPhaseText(phase); }, liveMs));
    if (phase == QLatin1String("CheckedIntoTournament"))
        QCOMPARE(phaseText(), phase);
}

// Once all is read, the client hears nothing from the window while nothing
// changes, and changes cost no request but the names of new people.
void TestLiveWindow::nothingIsAskedWhileNothingChanges()
{
    follow();
    QVERIFY(settled());
    QTest::qWait(500);
    const int before = server->authorisedRequests().size();
    QVERIFY(server->setGameflowPhase(QStringLiteral("Matchmaking")));
    server->publish(SimulatedClient::summonerPath, ResourceEvent::Update, server->summoner().document());
    QTest::qWait(ClientWatcher::lookIntervalMs * 2 + 500);
    QStringList asked;
    for (const RecordedRequest &request : server->authorisedRequests().mid(before))
        asked.append(QString::fromLatin1(request.request.method + ' ' + request.request.path()));
    QVERIFY2(asked.isEmpty(), qPrintable(asked.join(QLatin1Char('|'))));
}

void TestLiveWindow::fillActsOnlyOnACustomLobbyWithASeat_data()
{
    QTest::addColumn<QString>("lobby");
    QTest::addColumn<BotFillResult::Outcome>("outcome");
    QTest::newRow("no lobby") << QString() << BotFillResult::Outcome::NoLobby;
    QTest::newRow("a queue lobby") << QStringLiteral("queue") << BotFillResult::Outcome::NotCustom;
    QTest::newRow("a full custom lobby") << QStringLiteral("full") << BotFillResult::Outcome::LobbyFull;
}

// The fill button knows the lobby from the stream: without a custom lobby
// with an empty seat it says why, and sends nothing.
void TestLiveWindow::fillActsOnlyOnACustomLobbyWithASeat()
{
    QFETCH(QString, lobby);
    QFETCH(BotFillResult::Outcome, outcome);
    follow();
    QVERIFY(settled());
    if (lobby == QLatin1String("queue"))
        QVERIFY(server->lobby().create("{\"queueId\":420}").status == 200);
    if (lobby == QLatin1String("full")) {
        QVERIFY(server->lobby().create(practiceLobby(QStringLiteral("满了"))).status == 200);
        QVERIFY(QTest::qWaitFor([&] { return panel()->state() == LobbyPanel::State::Lobby; }, liveMs));
        QVERIFY(press("btn_fillBots"));
        QVERIFY(QTest::qWaitFor([&] { return line() == nineBotsLine(); }, 10000));
    }
    if (lobby == QLatin1String("queue"))
        QVERIFY(QTest::qWaitFor([&] { return status() == LobbyPanel::queueLobbyText(420); }, liveMs));
    const QString pane = child<QPlainTextEdit>(window.get(), "textEdit_result")->toPlainText();
    const int before = server->authorisedRequests().size();

    QVERIFY(press("btn_fillBots"));
    BotFillResult refused;
    refused.outcome = outcome;
    QCOMPARE(line(), botFillOutcome(refused, HttpManager::requestTimeoutMs / 1000).text);
    QTest::qWait(200);
    QCOMPARE(server->authorisedRequests().size(), before);
    QCOMPARE(child<QPlainTextEdit>(window.get(), "textEdit_result")->toPlainText(), pane);
}

// One fill at a time: the button is off while one runs.
void TestLiveWindow::fillButtonIsOffWhileAFillRuns()
{
    follow();
    QVERIFY(settled());
    QVERIFY(server->lobby().create(practiceLobby(QStringLiteral("慢慢来"))).status == 200);
    QVERIFY(QTest::qWaitFor([&] { return panel()->state() == LobbyPanel::State::Lobby; }, liveMs));
    server->setReplyDelay(SimulatedClient::addBotPath, 100);
    auto *fill = child<QPushButton>(window.get(), "btn_fillBots");
    QVERIFY(press("btn_fillBots"));
    QVERIFY(!fill->isEnabled());
    QCOMPARE(line(), fillingBotsLine().text);
    QVERIFY(QTest::qWaitFor([&] { return line() == nineBotsLine(); }, 15000));
    QVERIFY(fill->isEnabled());
    QCOMPARE(received(*server, SimulatedClient::addBotPath, "POST"), 9);
}

void TestLiveWindow::lobbyChangeStopsTheFill_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("status"); // what the panel says afterwards
    QTest::newRow("the lobby left") << QStringLiteral("left") << LobbyPanel::noLobbyText();
    QTest::newRow("another lobby made in the client")
        << QStringLiteral("another") << LobbyPanel::customLobbyText(QStringLiteral("另起炉灶"));
}

// The lobby left, or another made in the client, half way through a fill:
// the rest is not sent, and the line says what joined.
void TestLiveWindow::lobbyChangeStopsTheFill()
{
    QFETCH(QString, change);
    QFETCH(QString, status);
    follow();
    QVERIFY(settled());
    QVERIFY(server->lobby().create(practiceLobby(QStringLiteral("半途而废"))).status == 200);
    QVERIFY(QTest::qWaitFor([&] { return panel()->state() == LobbyPanel::State::Lobby; }, liveMs));
    server->setReplyDelay(SimulatedClient::addBotPath, 300);
    QVERIFY(press("btn_fillBots"));
    QVERIFY(QTest::qWaitFor([&] { return received(*server, SimulatedClient::addBotPath, "POST") == 3; }, 10000));
    if (change == QLatin1String("left"))
        QVERIFY(server->leaveLobby());
    else
        QVERIFY(server->lobby().create(practiceLobby(QStringLiteral("另起炉灶"))).status == 200);
    // The client seated the third bot: the fill counts it when the answer
    // came before the lobby's end.
    const QStringList stopped{fillLine(BotFillResult::Outcome::Interrupted, 2, 0),
                              fillLine(BotFillResult::Outcome::Interrupted, 3, 0)};
    QVERIFY2(QTest::qWaitFor([&] { return stopped.contains(line()); }, liveMs), qPrintable(line()));
    QVERIFY(child<QPushButton>(window.get(), "btn_fillBots")->isEnabled());
    QCOMPARE(this->status(), status);
    QTest::qWait(1000);
    QCOMPARE(received(*server, SimulatedClient::addBotPath, "POST"), 3);
}

// A busy client may answer a lobby press before its event of the lobby
// made: a fill pressed at once goes by the lobby made, not the one before,
// and that lobby's event, coming in half way, does not stop it.
void TestLiveWindow::fillRightAfterTheLobbyPressGoesByItsAnswer()
{
    follow();
    QVERIFY(settled());
    QCOMPARE(panel()->state(), LobbyPanel::State::NoLobby);
    server->setEventDelay(500);
    server->setReplyDelay(SimulatedClient::addBotPath, 100);
    QVERIFY(press("btn_create5V5Tutorial"));
    QVERIFY(QTest::qWaitFor([&] { return line() != creatingLobbyLine().text; }, 5000));
    QVERIFY(press("btn_fillBots"));
    QCOMPARE(line(), fillingBotsLine().text);
    QVERIFY2(QTest::qWaitFor([&] { return line() == nineBotsLine(); }, 15000), qPrintable(line()));
    QCOMPARE(received(*server, SimulatedClient::addBotPath, "POST"), 9);
}

void TestLiveWindow::hostileFramesChangeNothing_data()
{
    QTest::addColumn<int>("opcode");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("closes"); // the socket closes on it, and the window opens it again

    const auto text = [](const char *message) { return QByteArray(message); };
    QTest::newRow("not JSON") << 1 << text("{\"this is\": not json") << false;
    QTest::newRow("an object, not an array") << 1 << text("{\"8\":\"OnJsonApiEvent\"}") << false;
    QTest::newRow("an array of the wrong shape") << 1 << text("[8]") << false;
    QTest::newRow("an unknown opcode") << 1 << text("[99,\"OnJsonApiEvent_lol-lobby_v2_lobby\",{}]") << false;
    QTest::newRow("a lobby whose data is a string")
        << 1 << text("[8,\"OnJsonApiEvent_lol-lobby_v2_lobby\",{\"data\":\"lobby\",\"eventType\":\"Update\","
                     "\"uri\":\"/lol-lobby/v2/lobby\"}]")
        << false;
    QTest::newRow("a lobby that is no lobby")
        << 1 << text("[8,\"OnJsonApiEvent_lol-lobby_v2_lobby\",{\"data\":{\"gameConfig\":7},\"eventType\":\"Update\","
                     "\"uri\":\"/lol-lobby/v2/lobby\"}]")
        << false;
    QTest::newRow("a summoner whose data is an array")
        << 1 << text("[8,\"OnJsonApiEvent_lol-summoner_v1_current-summoner\",{\"data\":[1,2],\"eventType\":\"Update\","
                     "\"uri\":\"/lol-summoner/v1/current-summoner\"}]")
        << false;
    QTest::newRow("a phase whose data is a number")
        << 1 << text("[8,\"OnJsonApiEvent_lol-gameflow_v1_gameflow-phase\",{\"data\":3,\"eventType\":\"Update\","
                     "\"uri\":\"/lol-gameflow/v1/gameflow-phase\"}]")
        << false;
    QTest::newRow("an event type of its own")
        << 1 << text("[8,\"OnJsonApiEvent_lol-gameflow_v1_gameflow-phase\",{\"data\":\"InProgress\","
                     "\"eventType\":\"Explode\",\"uri\":\"/lol-gameflow/v1/gameflow-phase\"}]")
        << false;
    QTest::newRow("a topic not subscribed to")
        << 1 << text("[8,\"OnJsonApiEvent_lol-chat_v1_me\",{\"data\":{},\"eventType\":\"Update\","
                     "\"uri\":\"/lol-chat/v1/me\"}]")
        << false;
    QTest::newRow("a binary frame") << 2 << text("[8,\"OnJsonApiEvent_lol-lobby_v2_lobby\",{}]") << false;
    QTest::newRow("an oversized message")
        << 1 << QByteArray(int(EventStream::maxMessageBytes) + 1024, 'x') << true;
}

// Frames the client should never send change nothing shown, crash
// nothing, and the next good event still arrives.
void TestLiveWindow::hostileFramesChangeNothing()
{
    QFETCH(int, opcode);
    QFETCH(QByteArray, payload);
    QFETCH(bool, closes);
    follow();
    QVERIFY(settled());
    QVERIFY(server->lobby().create(practiceLobby(QStringLiteral("坚如磐石"))).status == 200);
    QVERIFY(QTest::qWaitFor([&] { return panel()->state() == LobbyPanel::State::Lobby && !phaseText().isEmpty(); }, liveMs));
    const QStringList before{name(), phaseText(), status(), rows(0).join(QLatin1Char(',')), rows(1).join(QLatin1Char(','))};
    const auto now = [&] {
        return QStringList{name(), phaseText(), status(), rows(0).join(QLatin1Char(',')), rows(1).join(QLatin1Char(','))};
    };

    server->sendStreamFrame(quint8(opcode), payload);
    QTest::qWait(300);
    QCOMPARE(now(), before);
    QVERIFY(session()->canCreate());
    if (closes)
        QVERIFY(QTest::qWaitFor([&] { return session()->isStreamOpen() && server->openStreamCount() == 1; }, 5000));
    QCOMPARE(now(), before);

    QVERIFY(!server->letJoin(friendId, 200).isNull());
    QVERIFY(QTest::qWaitFor([&] { return rows(1).value(0) == friendId; }, closes ? 5000 : liveMs));
}

// The client closes the stream (an update, a restart of its window): the
// window opens it again by itself and reads afresh what changed meanwhile.
void TestLiveWindow::closedStreamIsOpenedAgain()
{
    follow();
    QVERIFY(settled());
    QCOMPARE(server->closeStreams(), 1);
    // Made while the stream is closed: no event tells of it, nor of the
    // phase it brings.
    QVERIFY(server->lobby().create(practiceLobby(QStringLiteral("断线重连"))).status == 200);
    QVERIFY(QTest::qWaitFor([&] { return server->openStreamCount() == 1 && session()->isStreamOpen(); }, 3000));
    QVERIFY(QTest::qWaitFor([&] {
        return panel()->state() == LobbyPanel::State::Lobby && phaseText() == gameflowPhaseText(QStringLiteral("Lobby"));
    }, 2000));
    QCOMPARE(name(), summonerShown);
    QCOMPARE(answerer->count(), 0);
}

// A client that refuses the stream is followed by reads, as before it had
// one, with a few attempts at the stream and nothing alarming said.
void TestLiveWindow::clientWithoutStreamIsReadAsBefore()
{
    server->setStreamRefused(true);
    server->summoner().setSignedIn(false);
    follow();
    QVERIFY(QTest::qWaitFor([&] { return line() == waitingForSignInLine().text; }, 10000));
    QVERIFY(session() && !session()->isStreamOpen());
    QCOMPARE(panel()->state(), LobbyPanel::State::NoClient);
    server->summoner().setSignedIn(true);
    // The spaced reads find the sign-in: 1, 2, 4 s after the first.
    QVERIFY(QTest::qWaitFor([&] { return name() == summonerShown; }, 10000));
    QCOMPARE(line(), summonerLine());
    QCOMPARE(panel()->state(), LobbyPanel::State::NoClient);
    QCOMPARE(answerer->count(), 0);
    int upgrades = 0;
    for (const RecordedRequest &request : server->requests())
        upgrades += request.upgrade;
    QVERIFY2(upgrades >= 1 && upgrades <= ClientSession::streamAttempts, qPrintable(QString::number(upgrades)));
}

// Another run of the client (another was chosen, or it started again):
// the old stream is closed, and nothing of the old run shows.
void TestLiveWindow::anotherRunClosesTheStream()
{
    follow();
    QVERIFY(settled());
    QVERIFY(server->lobby().create(practiceLobby(QStringLiteral("旧的"))).status == 200);
    QVERIFY(QTest::qWaitFor([&] { return panel()->state() == LobbyPanel::State::Lobby; }, liveMs));
    child<QLineEdit>(window.get(), "lineEdit_path")->setText(dir.filePath(QStringLiteral("elsewhere/LeagueClient.exe")));
    QVERIFY(QTest::qWaitFor([&] { return server->openStreamCount() == 0; }, 5000));
    QCOMPARE(panel()->state(), LobbyPanel::State::NoClient);
    QCOMPARE(phaseText(), QString());
    QCOMPARE(name(), QStringLiteral("未知"));
}

// A press's box runs an event loop of its own. The client names a
// summoner while the box about an answer without a name is open: when the
// box closes, the summoner stays shown, and creation stays open.
void TestLiveWindow::boxOpenWhileTheSummonerArrivesIsNotUndone()
{
    server->summoner().setReply(SimulatedSummoner::Reply::NoName);
    follow();
    QVERIFY(settled());
    QCOMPARE(name(), QStringLiteral("未知"));
    bool arrivedInTheBox = false;
    connect(answerer.get(), &ModalAnswerer::boxSeen, this, [&] {
        server->summoner().setReply(SimulatedSummoner::Reply::Document);
        server->publish(SimulatedClient::summonerPath, ResourceEvent::Update, server->summoner().document());
        arrivedInTheBox = QTest::qWaitFor([&] { return name() == summonerShown; }, 2000);
    });
    QTest::mouseClick(child<QPushButton>(window.get(), "btn_getSummonerInfo"), Qt::LeftButton);
    QVERIFY(answerer->waitForBoxes(1, 10000));
    QCOMPARE(answerer->boxes().first().text, QStringLiteral("未能获取到正确的召唤师信息，请联系作者！"));
    QVERIFY(arrivedInTheBox);
    QTest::qWait(300);
    QCOMPARE(name(), summonerShown);
    QVERIFY(session()->canCreate());
    QCOMPARE(line(), summonerLine());
}

void TestLiveWindow::unreadableLockfileIsSaid_data()
{
    QTest::addColumn<bool>("opens");
    QTest::newRow("not name:pid:port:password:protocol") << true;
    // A file that even root may not read: a lockfile that cannot be opened.
    QTest::newRow("cannot be opened") << false;
}

// A lockfile that cannot be read is said on the line, with why, and read
// again when it changes, not at every look; once it is whole, the client
// is read.
void TestLiveWindow::unreadableLockfileIsSaid()
{
    QFETCH(bool, opens);
    const QString path = lockFile->path();
    QVERIFY(QFile::remove(path));
    if (opens) {
        QFile bad(path);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("LeagueClient");
    } else {
        QVERIFY(QFile::link(unopenableFile(), path));
    }
    const QString exePath = dir.filePath(QStringLiteral("LeagueClient.exe"));
    const ClientCredentials read = readClientCredentials(exePath);
    QCOMPARE(read.outcome, opens ? ClientCredentials::Outcome::LockfileMalformed
                                 : ClientCredentials::Outcome::LockfileUnopenable);
    const OutcomeLine said = lockfileUnreadableLine(read);
    QCOMPARE(said.tone, OutcomeLine::Tone::Failure);
    if (!opens)
        QVERIFY(said.text.contains(read.lockfileError));

    follow();
    QVERIFY(QTest::qWaitFor([&] { return line() == said.text; }, 5000));
    lockfileReads = 0;
    passedOn = qInstallMessageHandler(countLockfileReads);
    QTest::qWait(2 * ClientWatcher::lookIntervalMs + 500);
    qInstallMessageHandler(passedOn);
    QCOMPARE(lockfileReads, 0);
    QCOMPARE(line(), said.text);
    QCOMPARE(answerer->count(), 0);

    QVERIFY(QFile::remove(path));
    QVERIFY(lockFile->write(QCoreApplication::applicationPid(), server->port(), server->password()));
    QVERIFY(QTest::qWaitFor([&] { return name() == summonerShown; }, 10000));
}

QTEST_MAIN(TestLiveWindow)
#include "tst_livewindow.moc"
