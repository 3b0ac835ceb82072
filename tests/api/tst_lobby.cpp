// The lobby as the client describes it, decoded from answers and event data
// in the shape of the client's own types (LolLobbyLobbyDto,
// LolLobbyLobbyGameConfigDto, LolLobbyLobbyParticipantDto of 16.14).

#include "api/lobby.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

const QString myPuuid = QStringLiteral("6f1c2a8e-93b4-5d07-a2e1-4b8c0d9f7e35");
constexpr qint64 myId = 1965283017;
const QString friendPuuid = QStringLiteral("0d4a61f3-2b7e-5c9a-8e10-f6b3a2c4d5e7");
constexpr qint64 friendId = 4015052131;

// A person, every member the client sends. Since the Riot ID change the
// client sends summonerName empty.
QJsonObject person(qint64 summonerId, const QString &puuid, int teamId, bool leader = false,
                   const QString &summonerName = QString())
{
    return QJsonObject{
        {"allowedChangeActivity", leader}, {"allowedInviteOthers", true}, {"allowedKickOthers", leader},
        {"allowedStartActivity", leader}, {"allowedToggleInvite", leader}, {"autoFillEligible", false},
        {"autoFillProtectedForPromos", false}, {"autoFillProtectedForRemedy", false},
        {"autoFillProtectedForSoloing", false}, {"autoFillProtectedForStreaking", false},
        {"botChampionId", 0}, {"botDifficulty", "NONE"}, {"botId", ""}, {"botPosition", ""}, {"botUuid", ""},
        {"firstPositionPreference", "UNSELECTED"}, {"isBot", false}, {"isLeader", leader}, {"isSpectator", false},
        {"playerSlots", QJsonArray()}, {"puuid", puuid}, {"ready", true}, {"secondPositionPreference", "UNSELECTED"},
        {"showGhostedBanner", false}, {"summonerIconId", 4568}, {"summonerId", summonerId},
        {"summonerInternalName", ""}, {"summonerLevel", 147}, {"summonerName", summonerName}, {"teamId", teamId},
    };
}

QJsonObject me(int teamId)
{
    return person(myId, myPuuid, teamId, true);
}

QJsonObject myFriend(int teamId)
{
    return person(friendId, friendPuuid, teamId, false, QStringLiteral("老朋友"));
}

QJsonObject bot(int championId, const QString &difficulty, int teamId)
{
    return QJsonObject{
        {"botChampionId", championId}, {"botDifficulty", difficulty}, {"botId", QStringLiteral("Bot_%1").arg(championId)},
        {"botPosition", ""}, {"botUuid", QStringLiteral("b7e1c0de-0000-4000-8000-%1").arg(championId, 12, 10, QLatin1Char('0'))},
        {"isBot", true}, {"isLeader", false}, {"isSpectator", false}, {"puuid", ""}, {"summonerId", 0},
        {"summonerInternalName", ""}, {"summonerName", ""}, {"teamId", teamId},
    };
}

QJsonObject lobbyObject(bool custom, int teamSize, const QJsonArray &members, const QJsonArray &team100,
                        const QJsonArray &team200, const QJsonObject &localMember)
{
    const QJsonObject gameConfig{
        {"allowablePremadeSizes", custom ? QJsonArray() : QJsonArray{1, 2, 3, 4, 5}},
        {"customLobbyName", custom ? QStringLiteral("测试房间") : QString()},
        {"customMutatorName", ""},
        {"customRewardsDisabledReasons", QJsonArray()},
        {"customSpectatorPolicy", "NotAllowed"},
        {"customSpectators", QJsonArray()},
        {"customTeam100", team100},
        {"customTeam200", team200},
        {"gameMode", custom ? "PRACTICETOOL" : "CLASSIC"},
        {"isCustom", custom},
        {"isLobbyFull", false},
        {"isTeamBuilderManaged", !custom},
        {"mapId", 11},
        {"maxHumanPlayers", custom ? 1 : 5},
        {"maxLobbySize", custom ? 2 * teamSize : teamSize},
        {"maxLobbySpectatorCount", 0},
        {"maxTeamSize", teamSize},
        {"numPlayersPerTeam", teamSize},
        {"numberOfTeamsInLobby", 2},
        {"pickType", ""},
        {"premadeSizeAllowed", !custom},
        {"queueId", custom ? -1 : 420},
        {"shouldForceScarcePositionSelection", false},
        {"showPositionSelector", !custom},
        {"showQuickPlaySlotSelection", false},
    };
    return QJsonObject{
        {"canStartActivity", true},
        {"gameConfig", gameConfig},
        {"invitations", QJsonArray()},
        {"localMember", localMember},
        {"members", members},
        {"multiUserChatId", "2c9e1d7a-5b3f-4e60-9a8d-1f0b7c6e4d21"},
        {"multiUserChatPassword", ""},
        {"partyId", "2c9e1d7a-5b3f-4e60-9a8d-1f0b7c6e4d21"},
        {"partyType", "open"},
        {"popularChampions", QJsonArray()},
        {"restrictions", QJsonArray()},
        {"scarcePositions", QJsonArray()},
        {"warnings", QJsonArray()},
    };
}

// A practice lobby: the user and a friend on team 100 with a bot, two bots
// on team 200.
QJsonObject customLobby()
{
    return lobbyObject(true, 5, {me(100), myFriend(100)}, {me(100), myFriend(100), bot(1, "RSINTRO", 100)},
                       {bot(22, "RSINTERMEDIATE", 200), bot(51, "RSBEGINNER", 200)}, me(100));
}

// A ranked lobby of three, the friend leading.
QJsonObject queueLobby()
{
    QJsonObject leader = myFriend(0);
    leader.insert("isLeader", true);
    const QJsonObject mine = person(myId, myPuuid, 0);
    const QJsonObject third = person(7, QStringLiteral("a3f0c1d2-0000-4000-8000-000000000007"), 0);
    return lobbyObject(false, 5, {leader, mine, third}, {}, {}, mine);
}

QByteArray bodyOf(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The object with the member at `path` ("gameConfig/maxTeamSize", or
// "gameConfig/customTeam100/0/isBot" in an array) set to `value`, or
// removed for an undefined value.
QJsonValue changed(const QJsonValue &node, const QStringList &path, const QJsonValue &value)
{
    if (path.isEmpty())
        return value;
    const QString key = path.first();
    if (node.isArray()) {
        QJsonArray array = node.toArray();
        const int index = key.toInt();
        array.replace(index, changed(array.at(index), path.mid(1), value));
        return array;
    }
    QJsonObject object = node.toObject();
    const QJsonValue inner = changed(object.value(key), path.mid(1), value);
    if (inner.isUndefined())
        object.remove(key);
    else
        object.insert(key, inner);
    return object;
}

QJsonObject with(const QJsonObject &lobby, const QString &path, const QJsonValue &value)
{
    return changed(lobby, path.split(QLatin1Char('/')), value).toObject();
}

QString described(const LobbyParticipant &p)
{
    if (!p.readable)
        return QStringLiteral("unread");
    if (p.isBot)
        return QStringLiteral("bot %1 %2 team %3").arg(p.botChampionId).arg(p.botDifficulty).arg(p.teamId);
    QString text = QStringLiteral("person %1 '%2' %3 team %4").arg(p.puuid.left(4), p.summonerName).arg(p.summonerId).arg(p.teamId);
    if (p.isLeader)
        text += QStringLiteral(" leader");
    return text;
}

QString described(const ClientLobby &lobby, const QList<LobbyParticipant> &list)
{
    QStringList entries;
    for (const LobbyParticipant &p : list)
        entries.append(described(p) + (lobby.isLocal(p) ? QStringLiteral(" (me)") : QString()));
    return entries.join(QStringLiteral(", "));
}

// The lobby in lines: what it is, members, teams, the user.
QStringList described(const ClientLobby &lobby)
{
    return {
        QStringLiteral("%1 queue %2 mode %3 name '%4' size %5")
            .arg(lobby.isCustom ? "custom" : "queue")
            .arg(lobby.queueId)
            .arg(lobby.gameMode, lobby.customLobbyName)
            .arg(lobby.maxTeamSize),
        QStringLiteral("members: ") + described(lobby, lobby.members),
        QStringLiteral("100: ") + described(lobby, lobby.team100),
        QStringLiteral("200: ") + described(lobby, lobby.team200),
        QStringLiteral("local: %1 on %2")
            .arg(lobby.hasLocalMember ? described(lobby.localMember) : QStringLiteral("none"))
            .arg(lobby.localTeam()),
    };
}

const QString meOn100 = QStringLiteral("person 6f1c '' 1965283017 team 100 leader (me)");
const QString friendOn100 = QStringLiteral("person 0d4a '老朋友' 4015052131 team 100");
const QString customHead = QStringLiteral("custom queue -1 mode PRACTICETOOL name '测试房间' size 5");

} // namespace

class TestLobby : public QObject
{
    Q_OBJECT

private slots:
    void lobbyIsDecoded_data();
    void lobbyIsDecoded();
    void eventDataAndBodyAgree();
    void notALobby_data();
    void notALobby();
    void participantOfTheWrongShapeKeepsItsSeat_data();
    void participantOfTheWrongShapeKeepsItsSeat();
};

void TestLobby::lobbyIsDecoded_data()
{
    QTest::addColumn<QJsonObject>("lobby");
    QTest::addColumn<QStringList>("decoded");

    QTest::newRow("custom lobby with people and bots")
        << customLobby()
        << QStringList{customHead, "members: " + meOn100 + ", " + friendOn100,
                       "100: " + meOn100 + ", " + friendOn100 + ", bot 1 RSINTRO team 100",
                       "200: bot 22 RSINTERMEDIATE team 200, bot 51 RSBEGINNER team 200",
                       "local: person 6f1c '' 1965283017 team 100 leader on 100"};
    QTest::newRow("queue lobby of three")
        << queueLobby()
        << QStringList{"queue queue 420 mode CLASSIC name '' size 5",
                       "members: person 0d4a '老朋友' 4015052131 team 0 leader, person 6f1c '' 1965283017 team 0 (me), "
                       "person a3f0 '' 7 team 0",
                       "100: ", "200: ", "local: person 6f1c '' 1965283017 team 0 on 0"};
    QTest::newRow("the user on team 200")
        << lobbyObject(true, 2, {myFriend(100), me(200)}, {myFriend(100)}, {me(200)}, me(200))
        << QStringList{customHead.left(customHead.size() - 1) + "2", "members: " + friendOn100 + ", person 6f1c '' 1965283017 team 200 leader (me)",
                       "100: " + friendOn100, "200: person 6f1c '' 1965283017 team 200 leader (me)",
                       "local: person 6f1c '' 1965283017 team 200 leader on 200"};
    // An older client: no puuids, the summoner id tells who is who.
    QTest::newRow("no puuids")
        << lobbyObject(true, 1, {}, {person(7, "", 100)}, {person(myId, "", 200, true, "我")}, person(myId, "", 200, true, "我"))
        << QStringList{customHead.left(customHead.size() - 1) + "1", "members: ", "100: person  '' 7 team 100",
                       "200: person  '我' 1965283017 team 200 leader (me)", "local: person  '我' 1965283017 team 200 leader on 200"};
    QTest::newRow("a spectator") << lobbyObject(true, 5, {}, {myFriend(100)}, {}, person(myId, myPuuid, 0))
                                 << QStringList{customHead, "members: ", "100: " + friendOn100, "200: ",
                                                "local: person 6f1c '' 1965283017 team 0 on 0"};
    QTest::newRow("more seated than seats")
        << lobbyObject(true, 1, {}, {me(100), myFriend(100)}, {}, me(100))
        << QStringList{customHead.left(customHead.size() - 1) + "1", "members: ", "100: " + meOn100 + ", " + friendOn100,
                       "200: ", "local: person 6f1c '' 1965283017 team 100 leader on 100"};
    QTest::newRow("the largest team") << with(customLobby(), "gameConfig/maxTeamSize", ClientLobby::teamSizeLimit)
                                      << QStringList{customHead.left(customHead.size() - 1) + "32"};

    // Left out, or null: what the client's older answers or a trimmed
    // event may lack.
    QTest::newRow("an older client's queue lobby")
        << QJsonObject{{"gameConfig", QJsonObject{{"isCustom", false}, {"queueId", 420}}}, {"localMember", QJsonObject()}}
        << QStringList{"queue queue 420 mode  name '' size 0", "members: ", "100: ", "200: ",
                       "local: person  '' 0 team 0 on 0"};
    QTest::newRow("no localMember") << with(customLobby(), "localMember", QJsonValue::Undefined)
                                    << QStringList{customHead, "members: person 6f1c '' 1965283017 team 100 leader, " + friendOn100,
                                                   "100: person 6f1c '' 1965283017 team 100 leader, " + friendOn100 + ", bot 1 RSINTRO team 100",
                                                   "200: bot 22 RSINTERMEDIATE team 200, bot 51 RSBEGINNER team 200",
                                                   "local: none on 0"};
    QTest::newRow("nulls") << with(with(with(queueLobby(), "gameConfig/gameMode", QJsonValue::Null), "members", QJsonValue::Null),
                                   "gameConfig/customTeam100", QJsonValue::Null)
                           << QStringList{"queue queue 420 mode  name '' size 5", "members: ", "100: ", "200: "};
    QTest::newRow("a bot with only what makes it one")
        << with(customLobby(), "gameConfig/customTeam200/1", QJsonObject{{"isBot", true}, {"botChampionId", 51}})
        << QStringList{customHead, "members: " + meOn100 + ", " + friendOn100,
                       "100: " + meOn100 + ", " + friendOn100 + ", bot 1 RSINTRO team 100",
                       "200: bot 22 RSINTERMEDIATE team 200, bot 51  team 0"};
    QTest::newRow("a summoner id past 2^53")
        << with(customLobby(), "gameConfig/customTeam100/1/summonerId", 18446744073709549568.0)
        << QStringList{customHead, "members: " + meOn100 + ", " + friendOn100,
                       "100: " + meOn100 + ", person 0d4a '老朋友' 18446744073709549568 team 100, bot 1 RSINTRO team 100"};
}

void TestLobby::lobbyIsDecoded()
{
    QFETCH(QJsonObject, lobby);
    QFETCH(QStringList, decoded);

    const std::optional<ClientLobby> read = ClientLobby::fromBody(bodyOf(lobby));
    QVERIFY(read);
    // Rows that list fewer lines check only those.
    QCOMPARE(described(*read).mid(0, decoded.size()), decoded);
}

// A lobby event carries the lobby as its data, as the GET answers it.
void TestLobby::eventDataAndBodyAgree()
{
    const QJsonObject event{{"data", customLobby()}, {"eventType", "Update"}, {"uri", "/lol-lobby/v2/lobby"}};
    const std::optional<ClientLobby> fromEvent = ClientLobby::fromJson(event.value("data"));
    const std::optional<ClientLobby> fromBody = ClientLobby::fromBody(bodyOf(customLobby()));
    QVERIFY(fromEvent && fromBody);
    QVERIFY(*fromEvent == *fromBody);
    QCOMPARE(fromEvent->team200.size(), 2);

    // The lobby is left: a Delete event's data is null.
    const QJsonObject deleted{{"data", QJsonValue::Null}, {"eventType", "Delete"}, {"uri", "/lol-lobby/v2/lobby"}};
    QVERIFY(!ClientLobby::fromJson(deleted.value("data")));
    // Another lobby differs.
    QVERIFY(*ClientLobby::fromBody(bodyOf(queueLobby())) != *fromBody);

    // The same lobby, changed, keeps its party id; a lobby made anew has
    // another. Without one, nothing tells.
    const auto inParty = [](const QJsonValue &partyId, const QString &name) {
        return *ClientLobby::fromJson(with(with(customLobby(), "partyId", partyId), "gameConfig/customLobbyName", name));
    };
    QVERIFY(inParty("p1", "a").isSameLobby(inParty("p1", "b")));
    QVERIFY(!inParty("p1", "a").isSameLobby(inParty("p2", "a")));
    QVERIFY(!inParty(QJsonValue::Undefined, "a").isSameLobby(inParty(QJsonValue::Undefined, "a")));
    QVERIFY(inParty("p1", "a") != inParty("p2", "a"));
}

void TestLobby::notALobby_data()
{
    QTest::addColumn<QByteArray>("body");

    const auto row = [](const char *name, const QString &path, const QJsonValue &value) {
        QTest::newRow(name) << bodyOf(with(customLobby(), path, value));
    };
    QTest::newRow("not JSON") << QByteArray("LOBBY");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("an array") << "[" + bodyOf(customLobby()) + "]";
    QTest::newRow("the client's error document")
        << QByteArray(R"({"errorCode":"RPC_ERROR","httpStatus":404,"implementationDetails":{},"message":"LOBBY_NOT_FOUND"})");
    row("no gameConfig", "gameConfig", QJsonValue::Undefined);
    row("gameConfig as text", "gameConfig", "{}");
    row("no isCustom", "gameConfig/isCustom", QJsonValue::Undefined);
    row("isCustom null", "gameConfig/isCustom", QJsonValue::Null);
    row("isCustom as text", "gameConfig/isCustom", "true");
    row("isCustom a number", "gameConfig/isCustom", 1);
    row("queueId as text", "gameConfig/queueId", "-1");
    row("queueId 2.5", "gameConfig/queueId", 2.5);
    row("queueId past 32 bits", "gameConfig/queueId", 4294967295.0);
    row("gameMode a number", "gameConfig/gameMode", 11);
    row("partyId a number", "partyId", 7);
    row("customLobbyName an object", "gameConfig/customLobbyName", QJsonObject());
    row("custom without maxTeamSize", "gameConfig/maxTeamSize", QJsonValue::Undefined);
    row("custom, maxTeamSize null", "gameConfig/maxTeamSize", QJsonValue::Null);
    row("maxTeamSize as text", "gameConfig/maxTeamSize", "5");
    row("maxTeamSize 2.5", "gameConfig/maxTeamSize", 2.5);
    row("custom, maxTeamSize 0", "gameConfig/maxTeamSize", 0);
    row("maxTeamSize -1", "gameConfig/maxTeamSize", -1);
    row("maxTeamSize past the limit", "gameConfig/maxTeamSize", ClientLobby::teamSizeLimit + 1);
    row("maxTeamSize in the billions", "gameConfig/maxTeamSize", 2147483647);
    row("members an object", "members", QJsonObject{{"0", me(100)}});
    row("custom without team 100", "gameConfig/customTeam100", QJsonValue::Undefined);
    row("custom, team 200 null", "gameConfig/customTeam200", QJsonValue::Null);
    row("team an object", "gameConfig/customTeam100", QJsonObject{{"0", me(100)}});
    row("team as text", "gameConfig/customTeam200", "[]");
    row("localMember as text", "localMember", "me");
    row("localMember an array", "localMember", QJsonArray{me(100)});
    QTest::newRow("queue lobby, maxTeamSize as text") << bodyOf(with(queueLobby(), "gameConfig/maxTeamSize", "5"));
    QTest::newRow("queue lobby, a team an object") << bodyOf(with(queueLobby(), "gameConfig/customTeam100", QJsonObject()));
}

void TestLobby::notALobby()
{
    QFETCH(QByteArray, body);
    QVERIFY(!ClientLobby::fromBody(body));
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject())
        QVERIFY(!ClientLobby::fromJson(document.object()));
}

void TestLobby::participantOfTheWrongShapeKeepsItsSeat_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("value");

    QTest::newRow("puuid a number") << "puuid" << QJsonValue(7);
    QTest::newRow("summonerName an array") << "summonerName" << QJsonValue(QJsonArray{"a"});
    QTest::newRow("summonerId as text") << "summonerId" << QJsonValue("1965283017");
    QTest::newRow("summonerId negative") << "summonerId" << QJsonValue(-1);
    QTest::newRow("summonerId 1.5") << "summonerId" << QJsonValue(1.5);
    QTest::newRow("summonerId 2^64") << "summonerId" << QJsonValue(18446744073709551616.0);
    QTest::newRow("isLeader as text") << "isLeader" << QJsonValue("true");
    QTest::newRow("isBot a number") << "isBot" << QJsonValue(1);
    QTest::newRow("botChampionId as text") << "botChampionId" << QJsonValue("22");
    QTest::newRow("botChampionId 2.5") << "botChampionId" << QJsonValue(2.5);
    QTest::newRow("botDifficulty a number") << "botDifficulty" << QJsonValue(3);
    QTest::newRow("teamId as text") << "teamId" << QJsonValue("100");
    QTest::newRow("not an object") << QString() << QJsonValue(7);
    QTest::newRow("null") << QString() << QJsonValue(QJsonValue::Null);
}

// An entry that is not a participant of the client's shape is not guessed
// at, and still takes its seat: the seat count stays the client's. As the
// user, it is nobody.
void TestLobby::participantOfTheWrongShapeKeepsItsSeat()
{
    QFETCH(QString, member);
    QFETCH(QJsonValue, value);
    const auto spoilt = [&](const QString &path) {
        QJsonObject lobby = customLobby();
        lobby = with(lobby, member.isEmpty() ? path : path + QLatin1Char('/') + member, value);
        return ClientLobby::fromBody(bodyOf(lobby));
    };

    const std::optional<ClientLobby> inTeam = spoilt(QStringLiteral("gameConfig/customTeam100/0"));
    QVERIFY(inTeam);
    QCOMPARE(described(*inTeam).at(2), "100: unread, " + friendOn100 + ", bot 1 RSINTRO team 100");
    QCOMPARE(inTeam->localTeam(), 0);

    const std::optional<ClientLobby> inMembers = spoilt(QStringLiteral("members/1"));
    QVERIFY(inMembers);
    QCOMPARE(described(*inMembers).at(1), "members: " + meOn100 + ", unread");

    if (!member.isEmpty()) {
        const std::optional<ClientLobby> local = spoilt(QStringLiteral("localMember"));
        QVERIFY(local);
        QVERIFY(local->hasLocalMember);
        QVERIFY(!local->localMember.readable);
        QCOMPARE(local->localTeam(), 0);
        QVERIFY(!local->isLocal(local->team100.first()));
    }
}

QTEST_MAIN(TestLobby)
#include "tst_lobby.moc"
