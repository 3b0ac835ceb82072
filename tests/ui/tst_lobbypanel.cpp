// The lobby panel as a real widget with the program's theme: what each
// lobby shows row by row, the states without a lobby, that an update only
// touches the rows that changed, and that every row reads whole.

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QtTest>

#include "api/lobby.h"
#include "lobbypanelrows.h"
#include "markingtranslator.h"
#include "ui/darktheme.h"
#include "ui/lobbypanel.h"

Q_DECLARE_METATYPE(ClientLobby)

namespace {

const QString myPuuid = QStringLiteral("6f1c2a8e-93b4-5d07-a2e1-4b8c0d9f7e35");
const QString friendPuuid = QStringLiteral("0d4a61f3-2b7e-5c9a-8e10-f6b3a2c4d5e7");
const QString otherPuuid = QStringLiteral("a3f0c1d2-0000-4000-8000-000000000007");
const QString myRiotId = QStringLiteral("云顶小白#48213");
const QString friendRiotId = QStringLiteral("Faker#KR1");

LobbyParticipant person(const QString &puuid, quint64 id, bool leader = false, const QString &summonerName = QString(),
                        int teamId = 0)
{
    LobbyParticipant p;
    p.puuid = puuid;
    p.summonerId = id;
    p.isLeader = leader;
    p.summonerName = summonerName;
    p.botDifficulty = QStringLiteral("NONE");
    p.teamId = teamId;
    return p;
}

LobbyParticipant me(int teamId = 0)
{
    return person(myPuuid, 1965283017, true, QString(), teamId);
}

LobbyParticipant bot(int championId, const QString &difficulty, int teamId)
{
    LobbyParticipant p;
    p.isBot = true;
    p.botChampionId = championId;
    p.botDifficulty = difficulty;
    p.teamId = teamId;
    return p;
}

LobbyParticipant unread()
{
    LobbyParticipant p;
    p.readable = false;
    return p;
}

ClientLobby customLobby(int teamSize, const QList<LobbyParticipant> &team100, const QList<LobbyParticipant> &team200,
                  const QString &name = QStringLiteral("测试房间"))
{
    ClientLobby lobby;
    lobby.isCustom = true;
    lobby.queueId = -1;
    lobby.gameMode = QStringLiteral("PRACTICETOOL");
    lobby.customLobbyName = name;
    lobby.maxTeamSize = teamSize;
    lobby.team100 = team100;
    lobby.team200 = team200;
    lobby.hasLocalMember = true;
    lobby.localMember = me(100);
    return lobby;
}

ClientLobby queueLobby(const QList<LobbyParticipant> &members)
{
    ClientLobby lobby;
    lobby.queueId = 420;
    lobby.gameMode = QStringLiteral("CLASSIC");
    lobby.maxTeamSize = 5;
    lobby.members = members;
    lobby.hasLocalMember = true;
    lobby.localMember = me();
    return lobby;
}

// The practice lobby of the pictures: the user and a bot on the blue side,
// a friend whose name is not read yet and a bot of a champion not in the
// bot list on the red side.
ClientLobby practiceLobby()
{
    return customLobby(5, {me(100), bot(1, QStringLiteral("RSINTRO"), 100)},
                       {person(friendPuuid, 4015052131, false, QString(), 200), bot(999, QStringLiteral("RSINTERMEDIATE"), 200)});
}

const QHash<QString, QString> riotIds{{myPuuid, myRiotId}};
const QHash<int, QString> champions{{1, QStringLiteral("安妮")}, {22, QStringLiteral("艾希")}};

QString row(const QString &name, const QString &mark = QString(), const QString &flags = QString())
{
    return name + QLatin1Char('|') + mark + QLatin1Char('|') + flags;
}

QString emptySeat()
{
    return row(LobbyPanel::emptySeatText(), QString(), QStringLiteral("dim"));
}

// The rows of list 0 or 1 as the panel shows them: its heading, then
// "name|mark|flags" per row, then the line counting the rest; nothing when
// the list is hidden.
QStringList shownList(LobbyPanel &panel, int list)
{
    auto *box = panel.findChild<QWidget *>(QStringLiteral("widget_lobbyList_%1").arg(list));
    if (!box || !box->isVisibleTo(&panel))
        return {};
    QStringList lines{panel.findChild<QLabel *>(QStringLiteral("lbl_lobbyHeading_%1").arg(list))->text()};
    for (const LobbyPanelRow &shown : lobbyPanelRows(&panel, list)) {
        QStringList flags;
        if (shown.dim)
            flags << QStringLiteral("dim");
        if (shown.local)
            flags << QStringLiteral("local");
        if (shown.leader)
            flags << QStringLiteral("leader");
        lines << row(shown.name, shown.mark, flags.join(QLatin1Char(' ')));
    }
    auto *more = panel.findChild<QLabel *>(QStringLiteral("lbl_lobbyMore_%1").arg(list));
    if (more->isVisibleTo(&panel))
        lines << more->text();
    return lines;
}

QString statusOf(LobbyPanel &panel)
{
    return panel.findChild<QLabel *>(QStringLiteral("lbl_lobbyStatus"))->text();
}

// Every label's text by object name.
QMap<QString, QString> labelTexts(LobbyPanel &panel)
{
    QMap<QString, QString> texts;
    for (QLabel *label : panel.findChildren<QLabel *>())
        texts.insert(label->objectName(), label->isVisibleTo(&panel) ? label->text() : QStringLiteral("<hidden>"));
    return texts;
}

} // namespace

class TestLobbyPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTheLobby_data();
    void showsTheLobby();
    void withoutLobbyOrClient();
    void updateChangesOnlyWhatChanged_data();
    void updateChangesOnlyWhatChanged();
    void rowsReadWhole();
    void looksComeFromTheTheme();
    void reservesRoomForFiveASide();
    void textsAreTranslated();
};

void TestLobbyPanel::initTestCase()
{
    installDarkTheme(*qobject_cast<QApplication *>(QCoreApplication::instance()));
}

void TestLobbyPanel::showsTheLobby_data()
{
    QTest::addColumn<ClientLobby>("lobby");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("list0");
    QTest::addColumn<QStringList>("list1");

    const QString unnamed = row(LobbyPanel::unnamedText(), QString(), QStringLiteral("dim"));
    QTest::newRow("custom lobby: two teams, people, bots and empty seats")
        << practiceLobby() << LobbyPanel::customLobbyText(QStringLiteral("测试房间"))
        << QStringList{LobbyPanel::teamHeading(100), row(myRiotId, LobbyPanel::leaderMark(), "local leader"),
                       row("安妮", LobbyPanel::botMark("RSINTRO")), emptySeat(), emptySeat(), emptySeat()}
        << QStringList{LobbyPanel::teamHeading(200), unnamed,
                       row(LobbyPanel::unknownChampionText(999), LobbyPanel::botMark("RSINTERMEDIATE")), emptySeat(),
                       emptySeat(), emptySeat()};

    LobbyParticipant leader = person(friendPuuid, 4015052131, true, QStringLiteral("老朋友"));
    QTest::newRow("queue lobby of three")
        << queueLobby({leader, person(myPuuid, 1965283017, false, QStringLiteral("云顶小白")), person(otherPuuid, 7)})
        << LobbyPanel::queueLobbyText(420)
        << QStringList{LobbyPanel::membersHeading(), row("老朋友", LobbyPanel::leaderMark(), "leader"),
                       row(myRiotId, QString(), "local"), unnamed}
        << QStringList();

    // The Riot ID once read, before it the summonerName, never the puuid.
    QTest::newRow("names known and not yet known")
        << queueLobby({person(friendPuuid, 1, false, QStringLiteral("老朋友")), person(otherPuuid, 7, false, QStringLiteral("旧名字"))})
        << LobbyPanel::queueLobbyText(420) << QStringList{LobbyPanel::membersHeading(), row(QStringLiteral("老朋友")), row("旧名字")}
        << QStringList();

    QTest::newRow("an unnamed custom lobby, a bot without difficulty, an entry not read")
        << customLobby(2, {bot(22, QStringLiteral("NONE"), 100), unread()}, {bot(1, QString(), 200)}, QString())
        << LobbyPanel::customLobbyText(QString())
        << QStringList{LobbyPanel::teamHeading(100), row("艾希", LobbyPanel::botMark("NONE")),
                       row(LobbyPanel::unreadableText(), QString(), "dim")}
        << QStringList{LobbyPanel::teamHeading(200), row("安妮", LobbyPanel::botMark(QString())), emptySeat()};

    QTest::newRow("more seated than seats")
        << customLobby(1, {me(100), person(friendPuuid, 4015052131, false, QStringLiteral("老朋友"), 100)}, {})
        << LobbyPanel::customLobbyText(QStringLiteral("测试房间"))
        << QStringList{LobbyPanel::teamHeading(100), row(myRiotId, LobbyPanel::leaderMark(), "local leader"), row("老朋友")}
        << QStringList{LobbyPanel::teamHeading(200), emptySeat()};

    QList<LobbyParticipant> crowd;
    for (int i = 0; i < 300; ++i)
        crowd.append(person(QStringLiteral("p%1").arg(i), quint64(i + 1), false, QStringLiteral("路人%1").arg(i)));
    QStringList shown{LobbyPanel::membersHeading()};
    for (int i = 0; i < LobbyPanel::maxRows; ++i)
        shown << row(QStringLiteral("路人%1").arg(i));
    shown << LobbyPanel::moreText(300 - LobbyPanel::maxRows);
    QTest::newRow("hundreds of members") << queueLobby(crowd) << LobbyPanel::queueLobbyText(420) << shown << QStringList();

    QStringList seats{LobbyPanel::teamHeading(100), row(myRiotId, LobbyPanel::leaderMark(), "local leader")};
    for (int i = 1; i < LobbyPanel::maxRows; ++i)
        seats << emptySeat();
    seats << LobbyPanel::moreText(ClientLobby::teamSizeLimit - LobbyPanel::maxRows);
    QStringList empties{LobbyPanel::teamHeading(200)};
    for (int i = 0; i < LobbyPanel::maxRows; ++i)
        empties << emptySeat();
    empties << LobbyPanel::moreText(ClientLobby::teamSizeLimit - LobbyPanel::maxRows);
    QTest::newRow("the largest team") << customLobby(ClientLobby::teamSizeLimit, {me(100)}, {})
                                      << LobbyPanel::customLobbyText(QStringLiteral("测试房间")) << seats << empties;
}

void TestLobbyPanel::showsTheLobby()
{
    QFETCH(ClientLobby, lobby);
    QFETCH(QString, status);
    QFETCH(QStringList, list0);
    QFETCH(QStringList, list1);

    LobbyPanel panel;
    panel.showLobby(lobby, riotIds, champions);
    QCOMPARE(panel.state(), LobbyPanel::State::Lobby);
    QCOMPARE(statusOf(panel), status);
    QCOMPARE(shownList(panel, 0), list0);
    QCOMPARE(shownList(panel, 1), list1);
}

void TestLobbyPanel::withoutLobbyOrClient()
{
    LobbyPanel panel;
    // Nothing known at the start.
    QCOMPARE(panel.state(), LobbyPanel::State::NoClient);
    QCOMPARE(statusOf(panel), LobbyPanel::noClientText());
    QCOMPARE(shownList(panel, 0), QStringList());

    panel.showLobby(practiceLobby(), riotIds, champions);
    QVERIFY(!shownList(panel, 1).isEmpty());
    panel.showNoLobby();
    QCOMPARE(panel.state(), LobbyPanel::State::NoLobby);
    QCOMPARE(statusOf(panel), LobbyPanel::noLobbyText());
    QCOMPARE(shownList(panel, 0), QStringList());
    QCOMPARE(shownList(panel, 1), QStringList());
    QVERIFY(LobbyPanel::noLobbyText() != LobbyPanel::noClientText());

    panel.showNoClient();
    QCOMPARE(panel.state(), LobbyPanel::State::NoClient);
    QCOMPARE(statusOf(panel), LobbyPanel::noClientText());

    // A queue lobby after a custom one shows one list.
    panel.showLobby(practiceLobby(), riotIds, champions);
    panel.showLobby(queueLobby({me()}), riotIds, champions);
    QCOMPARE(shownList(panel, 0),
             (QStringList{LobbyPanel::membersHeading(), row(myRiotId, LobbyPanel::leaderMark(), "local leader")}));
    QCOMPARE(shownList(panel, 1), QStringList());
}

void TestLobbyPanel::updateChangesOnlyWhatChanged_data()
{
    QTest::addColumn<ClientLobby>("after");
    QTest::addColumn<bool>("friendNamed");
    QTest::addColumn<QStringList>("changed"); // labels whose text changed

    ClientLobby harder = practiceLobby();
    harder.team200[1].botDifficulty = QStringLiteral("RSBEGINNER");
    ClientLobby joined = practiceLobby();
    joined.team100.append(bot(22, QStringLiteral("RSINTRO"), 100));
    ClientLobby same = practiceLobby();

    QTest::newRow("the friend's Riot ID arrives") << same << true << QStringList{"lbl_lobbyName_1_0"};
    QTest::newRow("a bot's difficulty changes") << harder << false << QStringList{"lbl_lobbyMark_1_1"};
    QTest::newRow("a bot takes an empty seat") << joined << false << QStringList{"lbl_lobbyMark_0_2", "lbl_lobbyName_0_2"};
    QTest::newRow("the same lobby again") << same << false << QStringList();
}

// A lobby event comes every few hundred milliseconds: the rows stay, and
// a change sets the texts of its row alone.
void TestLobbyPanel::updateChangesOnlyWhatChanged()
{
    QFETCH(ClientLobby, after);
    QFETCH(bool, friendNamed);
    QFETCH(QStringList, changed);

    QWidget window;
    auto *panel = new LobbyPanel(&window);
    panel->showLobby(practiceLobby(), riotIds, champions);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QList<QWidget *> widgets = panel->findChildren<QWidget *>();
    const QMap<QString, QString> before = labelTexts(*panel);

    QHash<QString, QString> names = riotIds;
    if (friendNamed)
        names.insert(friendPuuid, friendRiotId);
    panel->showLobby(after, names, champions);

    QCOMPARE(panel->findChildren<QWidget *>(), widgets);
    const QMap<QString, QString> now = labelTexts(*panel);
    QStringList differ;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            differ << it.key();
    }
    QCOMPARE(differ, changed);
    if (friendNamed)
        QCOMPARE(now.value("lbl_lobbyName_1_0"), friendRiotId);
}

// Names longer than a row end in "…" with the whole name in the tool tip;
// no label is narrower than its text, the user's bold name and the longest
// marks included.
void TestLobbyPanel::rowsReadWhole()
{
    const QString longName = QString(QStringLiteral("超长的召唤师名字")).repeated(4) + QStringLiteral("#12345");
    const QString markup = QStringLiteral("<b>粗体</b>#tag");
    ClientLobby lobby = customLobby(5, {me(100), person(friendPuuid, 1, false, QString(), 100), bot(1, "RSDOOMBOTS", 100)},
                              {person(otherPuuid, 7, false, markup, 200), bot(22, "A_DIFFICULTY_OF_A_NEWER_CLIENT", 200)},
                              QString(QStringLiteral("名字很长的自定义房间")).repeated(5));
    QHash<QString, QString> names{{myPuuid, longName}, {friendPuuid, longName}};

    QWidget window;
    auto *panel = new LobbyPanel(&window);
    panel->showLobby(lobby, names, champions);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(panel->width(), panel->minimumWidth());
    for (QLabel *label : panel->findChildren<QLabel *>()) {
        if (!label->isVisible())
            continue;
        const QString what = label->objectName() + QLatin1Char(' ') + label->text();
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(what));
        QVERIFY2(label->geometry().right() < label->parentWidget()->width(), qPrintable(what));
        QVERIFY2(label->mapTo(panel, QPoint(label->width(), 0)).x() <= panel->width(), qPrintable(what));
    }
    auto *mine = panel->findChild<QLabel *>("lbl_lobbyName_0_0");
    QVERIFY(mine->text().endsWith(QStringLiteral("…")));
    QVERIFY(mine->toolTip().contains(longName));
    QCOMPARE(mine->accessibleName(), longName);
    // The client's text is never markup.
    auto *other = panel->findChild<QLabel *>("lbl_lobbyName_1_0");
    QCOMPARE(other->text(), markup);
    QCOMPARE(other->textFormat(), Qt::PlainText);
    QVERIFY(panel->findChild<QLabel *>("lbl_lobbyStatus")->text().endsWith(QStringLiteral("…")));
}

// The theme's rules reach the rows: the user bold, the leader's mark gold,
// the empty seats dimmed, the headings in the control face.
void TestLobbyPanel::looksComeFromTheTheme()
{
    QWidget window;
    auto *panel = new LobbyPanel(&window);
    panel->showLobby(practiceLobby(), riotIds, champions);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const auto colour = [&](const char *name) {
        return panel->findChild<QLabel *>(QLatin1String(name))->palette().color(QPalette::WindowText).name();
    };
    QVERIFY(panel->findChild<QLabel *>("lbl_lobbyName_0_0")->font().bold());
    QVERIFY(!panel->findChild<QLabel *>("lbl_lobbyName_0_1")->font().bold());
    QCOMPARE(colour("lbl_lobbyMark_0_0"), QColor(230, 190, 90).name());
    QCOMPARE(colour("lbl_lobbyName_0_1"), QColor(225, 224, 225).name());
    QCOMPARE(colour("lbl_lobbyName_0_2"), QColor(146, 145, 146).name());
    QCOMPARE(colour("lbl_lobbyMark_0_1"), QColor(146, 145, 146).name());
    const QImage image = panel->grab().toImage();
    auto *heading = panel->findChild<QLabel *>("lbl_lobbyHeading_1");
    const QPoint inHeading = heading->mapTo(panel, QPoint(heading->width() - 3, 2)) * image.devicePixelRatio();
    QCOMPARE(QColor(image.pixel(inHeading)).name(), QColor(76, 76, 76).name());

    // The user's name loses its weight when another takes the seat.
    ClientLobby other = practiceLobby();
    other.team100[0] = person(friendPuuid, 1, true, QStringLiteral("老朋友"), 100);
    panel->showLobby(other, riotIds, champions);
    QVERIFY(!panel->findChild<QLabel *>("lbl_lobbyName_0_0")->font().bold());
}

// A custom lobby of five a side opening does not make the window grow:
// the panel asks for its room from the start.
void TestLobbyPanel::reservesRoomForFiveASide()
{
    QWidget window;
    auto *panel = new LobbyPanel(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QSize before = panel->minimumSizeHint();

    ClientLobby full = practiceLobby();
    full.team200 = {bot(11, "RSINTRO", 200), bot(12, "RSINTRO", 200), bot(15, "RSINTRO", 200), bot(17, "RSINTRO", 200),
                    bot(18, "RSINTRO", 200)};
    panel->showLobby(full, riotIds, champions);
    QCoreApplication::processEvents();
    QVERIFY(panel->layout()->minimumSize().height() <= before.height());
    QCOMPARE(panel->minimumSizeHint().height(), before.height());
}

void TestLobbyPanel::textsAreTranslated()
{
    // The source texts, read before the translator answers for them.
    const QString sourceTitle = LobbyPanel::titleText();
    const QString sourceHeading = LobbyPanel::teamHeading(100);
    const QString sourceEmptySeat = LobbyPanel::emptySeatText();

    MarkingTranslator translator("LobbyPanel");
    QVERIFY(QCoreApplication::installTranslator(&translator));
    LobbyPanel panel;
    panel.showLobby(practiceLobby(), riotIds, champions);
    const QString title = panel.findChild<QLabel *>("lbl_lobbyTitle")->text();
    const QStringList list0 = shownList(panel, 0);
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(title, MarkingTranslator::marked(sourceTitle));
    QCOMPARE(list0.first(), MarkingTranslator::marked(sourceHeading));
    QCOMPARE(list0.last(), row(MarkingTranslator::marked(sourceEmptySeat), QString(), QStringLiteral("dim")));
}

QTEST_MAIN(TestLobbyPanel)
#include "tst_lobbypanel.moc"
