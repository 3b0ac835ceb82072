#include "api/botfill.h"
#include "tools/simulatedclient/jsonschemavalidator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <algorithm>

namespace {

const QString myPuuid = QStringLiteral("6f1c2a8e-93b4-5d07-a2e1-4b8c0d9f7e35");
constexpr qint64 mySummonerId = 1965283017;

// A person of the lobby, in the shape of the client's
// LolLobbyLobbyParticipantDto.
QJsonObject person(qint64 summonerId, const QString &puuid, int teamId)
{
    return QJsonObject{
        {QStringLiteral("botChampionId"), 0},
        {QStringLiteral("botDifficulty"), QStringLiteral("NONE")},
        {QStringLiteral("botId"), QString()},
        {QStringLiteral("botPosition"), QString()},
        {QStringLiteral("botUuid"), QString()},
        {QStringLiteral("isBot"), false},
        {QStringLiteral("isLeader"), summonerId == mySummonerId},
        {QStringLiteral("puuid"), puuid},
        {QStringLiteral("summonerId"), summonerId},
        {QStringLiteral("summonerName"), QStringLiteral("玩家%1").arg(summonerId)},
        {QStringLiteral("teamId"), teamId},
    };
}

QJsonObject me(int teamId)
{
    return person(mySummonerId, myPuuid, teamId);
}

QJsonObject friendOf(int teamId)
{
    return person(4015052131, QStringLiteral("0d4a61f3-2b7e-5c9a-8e10-f6b3a2c4d5e7"), teamId);
}

QJsonObject seatedBot(int championId, int teamId)
{
    return QJsonObject{
        {QStringLiteral("botChampionId"), championId},
        {QStringLiteral("botDifficulty"), QStringLiteral("RSINTRO")},
        {QStringLiteral("botId"), QStringLiteral("Bot_%1").arg(championId)},
        {QStringLiteral("botPosition"), QString()},
        {QStringLiteral("botUuid"), QStringLiteral("b7e1c0de-0000-4000-8000-%1").arg(championId, 12, 10, QLatin1Char('0'))},
        {QStringLiteral("isBot"), true},
        {QStringLiteral("isLeader"), false},
        {QStringLiteral("puuid"), QString()},
        {QStringLiteral("summonerId"), 0},
        {QStringLiteral("summonerName"), QStringLiteral("英雄%1").arg(championId)},
        {QStringLiteral("teamId"), teamId},
    };
}

// The lobby answer: a custom practice-tool lobby of `teamSize` a side, or a
// queue lobby (the teams empty, as the client sends them).
QByteArray lobbyAnswer(bool custom, int teamSize, const QJsonArray &team100, const QJsonArray &team200,
                       const QJsonObject &localMember = me(100))
{
    const QJsonObject gameConfig{
        {QStringLiteral("customLobbyName"), custom ? QStringLiteral("测试房间") : QString()},
        {QStringLiteral("customTeam100"), team100},
        {QStringLiteral("customTeam200"), team200},
        {QStringLiteral("gameMode"), custom ? QStringLiteral("PRACTICETOOL") : QStringLiteral("CLASSIC")},
        {QStringLiteral("isCustom"), custom},
        {QStringLiteral("mapId"), 11},
        {QStringLiteral("maxLobbySize"), 2 * teamSize},
        {QStringLiteral("maxTeamSize"), teamSize},
        {QStringLiteral("queueId"), custom ? -1 : 420},
    };
    const QJsonObject lobby{
        {QStringLiteral("canStartActivity"), true},
        {QStringLiteral("gameConfig"), gameConfig},
        {QStringLiteral("localMember"), localMember},
        {QStringLiteral("members"), QJsonArray{localMember}},
        {QStringLiteral("partyId"), QStringLiteral("2c9e1d7a-5b3f-4e60-9a8d-1f0b7c6e4d21")},
    };
    return QJsonDocument(lobby).toJson(QJsonDocument::Compact);
}

QByteArray freshPractice()
{
    return lobbyAnswer(true, 5, {me(100)}, {});
}

// A JSON text with one member of the fresh lobby's gameConfig replaced.
QByteArray freshPracticeWith(const QString &member, const QJsonValue &value)
{
    QJsonObject lobby = QJsonDocument::fromJson(freshPractice()).object();
    QJsonObject gameConfig = lobby.value(QStringLiteral("gameConfig")).toObject();
    if (value.isUndefined())
        gameConfig.remove(member);
    else
        gameConfig.insert(member, value);
    lobby.insert(QStringLiteral("gameConfig"), gameConfig);
    return QJsonDocument(lobby).toJson(QJsonDocument::Compact);
}

// One entry of the available-bots answer.
QJsonObject offered(int championId, bool active, const QStringList &difficulties)
{
    return QJsonObject{
        {QStringLiteral("active"), active},
        {QStringLiteral("botDifficulties"), QJsonArray::fromStringList(difficulties)},
        {QStringLiteral("id"), championId},
        {QStringLiteral("name"), QStringLiteral("英雄%1").arg(championId)},
    };
}

// Live servers since 2024: ten bots, of which 13 is inactive and 10 plays
// only the easier two.
QJsonArray liveBots()
{
    const QStringList all{"RSINTRO", "RSBEGINNER", "RSINTERMEDIATE"};
    QJsonArray bots;
    for (const int id : {1, 3, 10, 11, 12, 13, 15, 17, 18, 19, 21, 22})
        bots.append(offered(id, id != 13, id == 10 ? QStringList(all.mid(0, 2)) : all));
    return bots;
}

QList<AvailableBot> decoded(const QJsonArray &bots)
{
    return decodeAvailableBots(QJsonDocument(bots).toJson(QJsonDocument::Compact)).value();
}

// "id name active difficulty,difficulty", one per bot.
QStringList described(const QList<AvailableBot> &bots)
{
    QStringList lines;
    for (const AvailableBot &bot : bots)
        lines.append(QStringLiteral("%1 %2 %3 %4").arg(bot.championId).arg(bot.name).arg(bot.active).arg(bot.difficulties.join(QLatin1Char(','))));
    return lines;
}

// "team:champion", one per bot, in the plan's order.
QStringList described(const QList<PlannedBot> &bots)
{
    QStringList seats;
    for (const PlannedBot &bot : bots)
        seats.append(QStringLiteral("%1:%2").arg(bot.teamId).arg(bot.championId));
    return seats;
}

// "100:1 100:3 …" as a list.
QStringList seatList(const QString &text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

Q_DECLARE_METATYPE(BotPlan::Refusal)

class TestBotFill : public QObject
{
    Q_OBJECT

private slots:
    void lobbyIsDecoded_data();
    void lobbyIsDecoded();
    void botsEnabledIsDecoded_data();
    void botsEnabledIsDecoded();
    void availableBotsAreDecoded_data();
    void availableBotsAreDecoded();
    void difficultiesAreOfferedEasiestFirst_data();
    void difficultiesAreOfferedEasiestFirst();
    void planFillsTheEmptySeats_data();
    void planFillsTheEmptySeats();
    void requestBodyIsTheClients();
};

void TestBotFill::lobbyIsDecoded_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<int>("teamSize");
    QTest::addColumn<int>("taken100");
    QTest::addColumn<int>("taken200");
    QTest::addColumn<int>("localTeam");
    QTest::addColumn<QList<int>>("champions");

    QTest::newRow("fresh practice lobby") << freshPractice() << true << true << 5 << 1 << 0 << 100 << QList<int>();
    QTest::newRow("a friend on the other team") << lobbyAnswer(true, 5, {me(100)}, {friendOf(200)}) << true << true << 5 << 1
                                                << 1 << 100 << QList<int>();
    QTest::newRow("the user on team 200") << lobbyAnswer(true, 5, {friendOf(100)}, {me(200), seatedBot(22, 200)}, me(200))
                                          << true << true << 5 << 1 << 2 << 200 << QList<int>{22};
    QTest::newRow("bots seated on both teams")
        << lobbyAnswer(true, 5, {me(100), seatedBot(1, 100), seatedBot(3, 100)}, {seatedBot(11, 200)}) << true << true << 5
        << 3 << 1 << 100 << QList<int>{1, 3, 11};
    QTest::newRow("the user a spectator") << lobbyAnswer(true, 5, {friendOf(100)}, {}) << true << true << 5 << 1 << 0 << 0
                                          << QList<int>();
    QTest::newRow("an older client: no puuid, the summoner id tells")
        << lobbyAnswer(true, 5, {}, {person(mySummonerId, QString(), 200)}, person(mySummonerId, QString(), 200)) << true
        << true << 5 << 0 << 1 << 200 << QList<int>();
    QTest::newRow("another person with no puuid is not the user")
        << lobbyAnswer(true, 5, {person(7, QString(), 100)}, {}, person(mySummonerId, QString(), 100)) << true << true << 5
        << 1 << 0 << 0 << QList<int>();
    QTest::newRow("entries that are no participants take seats")
        << lobbyAnswer(true, 5, {me(100), 7, QJsonValue(), QJsonObject{{"isBot", true}, {"botChampionId", "1"}}}, {})
        << true << true << 5 << 4 << 0 << 100 << QList<int>();
    QTest::newRow("more seated than seats") << lobbyAnswer(true, 1, {me(100), friendOf(100)}, {}) << true << true << 1 << 2
                                            << 0 << 100 << QList<int>();
    QTest::newRow("queue lobby") << lobbyAnswer(false, 5, {}, {}) << true << false << 0 << 0 << 0 << 0 << QList<int>();
    QTest::newRow("queue lobby of an older client, without teams")
        << QByteArray(R"({"gameConfig":{"isCustom":false,"queueId":420},"localMember":{}})") << true << false << 0 << 0 << 0
        << 0 << QList<int>();

    const QList<int> none;
    QTest::newRow("not JSON") << QByteArray("LOBBY") << false << false << 0 << 0 << 0 << 0 << none;
    QTest::newRow("empty") << QByteArray() << false << false << 0 << 0 << 0 << 0 << none;
    QTest::newRow("array") << "[" + freshPractice() + "]" << false << false << 0 << 0 << 0 << 0 << none;
    QTest::newRow("the client's error document")
        << QByteArray(R"({"errorCode":"RPC_ERROR","httpStatus":404,"implementationDetails":{},"message":"LOBBY_NOT_FOUND"})")
        << false << false << 0 << 0 << 0 << 0 << none;
    QTest::newRow("isCustom as text") << freshPracticeWith("isCustom", "true") << false << false << 0 << 0 << 0 << 0 << none;
    QTest::newRow("custom without maxTeamSize") << freshPracticeWith("maxTeamSize", QJsonValue::Undefined) << false << false
                                                << 0 << 0 << 0 << 0 << none;
    QTest::newRow("maxTeamSize 0") << freshPracticeWith("maxTeamSize", 0) << false << false << 0 << 0 << 0 << 0 << none;
    QTest::newRow("maxTeamSize 2.5") << freshPracticeWith("maxTeamSize", 2.5) << false << false << 0 << 0 << 0 << 0 << none;
    QTest::newRow("maxTeamSize as text") << freshPracticeWith("maxTeamSize", "5") << false << false << 0 << 0 << 0 << 0 << none;
    QTest::newRow("custom without team 200") << freshPracticeWith("customTeam200", QJsonValue::Undefined) << false << false
                                             << 0 << 0 << 0 << 0 << none;
    QTest::newRow("team an object") << freshPracticeWith("customTeam100", QJsonObject{{"0", me(100)}}) << false << false << 0
                                    << 0 << 0 << 0 << none;
}

void TestBotFill::lobbyIsDecoded()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, read);
    QFETCH(bool, custom);
    QFETCH(int, teamSize);
    QFETCH(int, taken100);
    QFETCH(int, taken200);
    QFETCH(int, localTeam);
    QFETCH(QList<int>, champions);

    const std::optional<BotLobby> lobby = decodeBotLobby(body);
    QCOMPARE(lobby.has_value(), read);
    if (!read)
        return;
    QVERIFY(lobby->exists);
    QCOMPARE(lobby->isCustom, custom);
    if (!custom)
        return; // a queue lobby's seats are none of the fill's business
    QCOMPARE(lobby->maxTeamSize, teamSize);
    QCOMPARE(lobby->taken100, taken100);
    QCOMPARE(lobby->taken200, taken200);
    QCOMPARE(lobby->localTeam, localTeam);
    QCOMPARE(lobby->champions, QSet<int>(champions.begin(), champions.end()));
    QCOMPARE(lobby->emptySeats(100), std::max(0, teamSize - taken100));
}

void TestBotFill::botsEnabledIsDecoded_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("enabled"); // -1: not read

    QTest::newRow("true") << QByteArray("true") << 1;
    QTest::newRow("false") << QByteArray("false") << 0;
    QTest::newRow("with blanks") << QByteArray(" true\r\n") << 1;
    QTest::newRow("empty") << QByteArray() << -1;
    QTest::newRow("text") << QByteArray("\"true\"") << -1;
    QTest::newRow("number") << QByteArray("1") << -1;
    QTest::newRow("null") << QByteArray("null") << -1;
    QTest::newRow("in an array") << QByteArray("[true]") << -1;
    QTest::newRow("two values") << QByteArray("true,false") << -1;
    QTest::newRow("a bracket that would close the wrapping") << QByteArray("true],[false") << -1;
    QTest::newRow("the client's error document")
        << QByteArray(R"({"errorCode":"RPC_ERROR","httpStatus":500,"implementationDetails":{},"message":"x"})") << -1;
}

void TestBotFill::botsEnabledIsDecoded()
{
    QFETCH(QByteArray, body);
    QFETCH(int, enabled);
    const std::optional<bool> read = decodeBotsEnabled(body);
    QCOMPARE(read.has_value(), enabled >= 0);
    if (read)
        QCOMPARE(*read, enabled == 1);
}

void TestBotFill::availableBotsAreDecoded_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("bots"); // "id name active difficulties"

    QTest::newRow("the client's list")
        << QByteArray(R"([{"active":true,"botDifficulties":["RSINTRO","RSBEGINNER"],"id":1,"name":"黑暗之女"},)"
                      R"({"active":false,"botDifficulties":["RSINTRO"],"id":13,"name":"流浪法师"}])")
        << true << QStringList{"1 黑暗之女 1 RSINTRO,RSBEGINNER", "13 流浪法师 0 RSINTRO"};
    QTest::newRow("empty") << QByteArray("[]") << true << QStringList();
    QTest::newRow("entries the program cannot use are left out")
        << QByteArray(R"([7,{"active":true,"botDifficulties":["EASY"],"id":"3","name":"a"},)"
                      R"({"active":true,"botDifficulties":["EASY"],"id":3.5,"name":"b"},)"
                      R"({"active":true,"botDifficulties":["EASY"],"id":4294967299,"name":"c"},)"
                      R"({"botDifficulties":["EASY"],"id":4,"name":"d"},)"
                      R"({"active":"true","botDifficulties":["EASY"],"id":5,"name":"e"},)"
                      R"({"active":true,"botDifficulties":["EASY"],"id":6,"name":"f"}])")
        << true << QStringList{"6 f 1 EASY"};
    QTest::newRow("no name, odd difficulties")
        << QByteArray(R"([{"active":true,"botDifficulties":["EASY",5,null,"NIGHTMARE"],"id":22},)"
                      R"({"active":true,"botDifficulties":"EASY","id":23,"name":" 寒冰\n射手 "}])")
        << true << QStringList{"22  1 EASY,NIGHTMARE", "23 寒冰 射手 1 "};
    QTest::newRow("not JSON") << QByteArray("[{") << false << QStringList();
    QTest::newRow("an object") << QByteArray(R"({"active":true,"botDifficulties":["EASY"],"id":1,"name":"a"})") << false
                               << QStringList();
    QTest::newRow("the client's error document")
        << QByteArray(R"({"errorCode":"RPC_ERROR","httpStatus":404,"implementationDetails":{},"message":"x"})") << false
        << QStringList();
}

void TestBotFill::availableBotsAreDecoded()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, read);
    QFETCH(QStringList, bots);
    const std::optional<QList<AvailableBot>> list = decodeAvailableBots(body);
    QCOMPARE(list.has_value(), read);
    if (list)
        QCOMPARE(described(*list), bots);
}

void TestBotFill::difficultiesAreOfferedEasiestFirst_data()
{
    QTest::addColumn<QJsonArray>("bots");
    QTest::addColumn<QStringList>("offered"); // "code label"

    QTest::newRow("live servers") << QJsonArray{offered(1, true, {"RSINTERMEDIATE", "RSINTRO"}), offered(3, true, {"RSBEGINNER"})}
                                  << QStringList{"RSINTRO 入门", "RSBEGINNER 新手", "RSINTERMEDIATE 一般"};
    QTest::newRow("Tencent's: EASY alone") << QJsonArray{offered(1, true, {"EASY"}), offered(3, true, {"EASY"})}
                                           << QStringList{"EASY 新手"};
    QTest::newRow("before 2024")
        << QJsonArray{offered(1, true, {"UBER", "HARD", "MEDIUM", "EASY", "INTRO", "TUTORIAL", "RSDOOMBOTS"})}
        << QStringList{"TUTORIAL 教程", "INTRO 入门", "EASY 新手", "MEDIUM 一般", "HARD 困难", "UBER 极难", "RSDOOMBOTS 末日人机"};
    QTest::newRow("inactive bots offer nothing")
        << QJsonArray{offered(1, false, {"RSINTRO", "RSINTERMEDIATE"}), offered(3, true, {"RSBEGINNER"})}
        << QStringList{"RSBEGINNER 新手"};
    QTest::newRow("NONE is no difficulty") << QJsonArray{offered(1, true, {"NONE", "EASY"})} << QStringList{"EASY 新手"};
    QTest::newRow("unknown names after the known, in the client's order")
        << QJsonArray{offered(1, true, {"RSWARMINTRO", "MEDIUM", "NIGHTMARE"}), offered(3, true, {"EASY", "MLINTRO"})}
        << QStringList{"EASY 新手", "MEDIUM 一般", "RSWARMINTRO RSWARMINTRO", "NIGHTMARE NIGHTMARE", "MLINTRO MLINTRO"};
    QTest::newRow("two that read alike")
        << QJsonArray{offered(1, true, {"RSBEGINNER", "RSINTRO"}), offered(3, true, {"EASY"})}
        << QStringList{"RSINTRO 入门", "EASY 新手（EASY）", "RSBEGINNER 新手（RSBEGINNER）"};
    QTest::newRow("no bots") << QJsonArray() << QStringList();
}

void TestBotFill::difficultiesAreOfferedEasiestFirst()
{
    QFETCH(QJsonArray, bots);
    QFETCH(QStringList, offered);
    QStringList found;
    for (const BotDifficulty &difficulty : offeredDifficulties(decoded(bots)))
        found.append(difficulty.code + QLatin1Char(' ') + difficulty.label);
    QCOMPARE(found, offered);
}

void TestBotFill::planFillsTheEmptySeats_data()
{
    QTest::addColumn<QByteArray>("lobby"); // null: the client said there is none
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QJsonArray>("bots");
    QTest::addColumn<QString>("difficulty");
    QTest::addColumn<BotPlan::Refusal>("refusal");
    QTest::addColumn<QString>("seats"); // "team:champion …" in the order added
    QTest::addColumn<int>("seatsLeft");

    using Refusal = BotPlan::Refusal;
    const QJsonArray live = liveBots();
    const QString middle = QStringLiteral("RSINTERMEDIATE");
    // Active, offering RSINTERMEDIATE: 1 3 11 12 15 17 18 19 21 22.
    QTest::newRow("fresh 5v5") << freshPractice() << true << live << middle << Refusal::None
                               << "100:1 100:3 100:11 100:12 200:15 200:17 200:18 200:19 200:21" << 0;
    QTest::newRow("an easier difficulty takes the bot that only plays it")
        << freshPractice() << true << live << QStringLiteral("RSINTRO") << Refusal::None
        << "100:1 100:3 100:10 100:11 200:12 200:15 200:17 200:18 200:19" << 0;
    QTest::newRow("a friend on the other team") << lobbyAnswer(true, 5, {me(100)}, {friendOf(200)}) << true << live << middle
                                                << Refusal::None << "100:1 100:3 100:11 100:12 200:15 200:17 200:18 200:19"
                                                << 0;
    QTest::newRow("the user on team 200: that team first")
        << lobbyAnswer(true, 5, {}, {me(200)}, me(200)) << true << live << middle << Refusal::None
        << "200:1 200:3 200:11 200:12 100:15 100:17 100:18 100:19 100:21" << 0;
    QTest::newRow("the user a spectator: team 100 first")
        << lobbyAnswer(true, 2, {}, {}, me(0)) << true << live << middle << Refusal::None << "100:1 100:3 200:11 200:12" << 0;
    QTest::newRow("champions seated are not taken again")
        << lobbyAnswer(true, 5, {me(100), seatedBot(3, 100)}, {seatedBot(1, 200), friendOf(200)}) << true << live << middle
        << Refusal::None << "100:11 100:12 100:15 200:17 200:18 200:19" << 0;
    QTest::newRow("a champion listed twice is taken once")
        << lobbyAnswer(true, 2, {me(100)}, {}) << true
        << QJsonArray{offered(1, true, {"EASY"}), offered(1, true, {"EASY"}), offered(3, true, {"EASY"}), offered(11, true, {"EASY"})}
        << QStringLiteral("EASY") << Refusal::None << "100:1 200:3 200:11" << 0;
    QTest::newRow("fewer bots than seats")
        << freshPractice() << true
        << QJsonArray{offered(1, true, {"EASY"}), offered(3, false, {"EASY"}), offered(11, true, {"EASY"}),
                      offered(12, true, {"EASY"}), offered(15, true, {"EASY"}), offered(17, true, {"EASY"}),
                      offered(18, true, {"EASY"})}
        << QStringLiteral("EASY") << Refusal::None << "100:1 100:11 100:12 100:15 200:17 200:18" << 3;
    QTest::newRow("only the other team has seats")
        << lobbyAnswer(true, 2, {me(100), seatedBot(1, 100)}, {friendOf(200)}) << true << live << middle << Refusal::None
        << "200:3" << 0;

    const QString none;
    QTest::newRow("no lobby") << QByteArray() << true << live << middle << Refusal::NoLobby << none << 0;
    QTest::newRow("queue lobby") << lobbyAnswer(false, 5, {}, {}) << true << live << middle << Refusal::NotCustom << none << 0;
    QTest::newRow("bots not allowed") << freshPractice() << false << live << middle << Refusal::NotAllowed << none << 0;
    QTest::newRow("full") << lobbyAnswer(true, 1, {me(100)}, {friendOf(200)}) << true << live << middle << Refusal::LobbyFull
                          << none << 0;
    QTest::newRow("full, and bots not allowed") << lobbyAnswer(true, 1, {me(100)}, {friendOf(200)}) << false << live << middle
                                                << Refusal::LobbyFull << none << 0;
    QTest::newRow("more seated than seats") << lobbyAnswer(true, 1, {me(100), friendOf(100)}, {seatedBot(1, 200)}) << true
                                            << live << middle << Refusal::LobbyFull << none << 0;
    QTest::newRow("a difficulty nobody offers: only EASY")
        << freshPractice() << true << QJsonArray{offered(1, true, {"EASY"})} << middle << Refusal::NoneAvailable << none << 0;
    QTest::newRow("offered only by inactive bots")
        << freshPractice() << true << QJsonArray{offered(13, false, {"HARD"}), offered(1, true, {"EASY"})}
        << QStringLiteral("HARD") << Refusal::NoneAvailable << none << 0;
    QTest::newRow("every bot of it seated") << lobbyAnswer(true, 5, {me(100), seatedBot(1, 100)}, {}) << true
                                            << QJsonArray{offered(1, true, {"EASY"})} << QStringLiteral("EASY")
                                            << Refusal::NoneAvailable << none << 0;
    QTest::newRow("NONE") << freshPractice() << true << QJsonArray{offered(1, true, {"NONE"})} << QStringLiteral("NONE")
                          << Refusal::NoneAvailable << none << 0;
    QTest::newRow("no difficulty chosen") << freshPractice() << true << live << QString() << Refusal::NoneAvailable << none << 0;
    QTest::newRow("no bots listed") << freshPractice() << true << QJsonArray() << middle << Refusal::NoneAvailable << none << 0;
}

void TestBotFill::planFillsTheEmptySeats()
{
    QFETCH(QByteArray, lobby);
    QFETCH(bool, enabled);
    QFETCH(QJsonArray, bots);
    QFETCH(QString, difficulty);
    QFETCH(BotPlan::Refusal, refusal);
    QFETCH(QString, seats);
    QFETCH(int, seatsLeft);

    BotLobby read; // none
    if (!lobby.isNull()) {
        const std::optional<BotLobby> answer = decodeBotLobby(lobby);
        QVERIFY(answer);
        read = *answer;
    }
    const QList<AvailableBot> list = decoded(bots);
    const BotPlan plan = planBots(read, enabled, list, difficulty);

    QCOMPARE(plan.refusal, refusal);
    QCOMPARE(described(plan.bots), seatList(seats));
    QCOMPARE(plan.seatsLeft, seatsLeft);
    for (const PlannedBot &bot : plan.bots) {
        QCOMPARE(bot.difficulty, difficulty);
        const auto listed = std::find_if(list.begin(), list.end(), [&](const AvailableBot &b) { return b.championId == bot.championId; });
        QCOMPARE(bot.name, listed->name);
    }
}

// The body the client's schema of 16.14 takes, member for member.
void TestBotFill::requestBodyIsTheClients()
{
    const QByteArray body = botRequestBody({22, QStringLiteral("寒冰射手"), QStringLiteral("RSINTRO"), 200});
    QCOMPARE(body, QByteArray(R"({"botDifficulty":"RSINTRO","botUuid":"","championId":22,"position":"","teamId":"200"})"));
    const QString problem = JsonSchemaValidator::botSchema().validate(QJsonDocument::fromJson(body).object(),
                                                                     QStringLiteral("LolLobbyLobbyBotParams"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_MAIN(TestBotFill)
#include "tst_botfill.moc"
