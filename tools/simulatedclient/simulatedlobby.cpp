#include "tools/simulatedclient/simulatedlobby.h"

#include "tools/simulatedclient/simulatedsummoner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QUuid>

#include <algorithm>

namespace {

struct Queue
{
    int id;
    const char *gameMode;
    int mapId;
    int maxLobbySize;
};

// The queues this client knows; practice-tool custom lobbies need none.
const Queue queues[] = {
    {400, "CLASSIC", 11, 5},  {420, "CLASSIC", 11, 2},  {430, "CLASSIC", 11, 5},  {440, "CLASSIC", 11, 5},
    {450, "ARAM", 12, 5},     {700, "CLASSIC", 11, 5},  {830, "CLASSIC", 11, 5},  {840, "CLASSIC", 11, 5},
    {850, "CLASSIC", 11, 5},  {1090, "TFT", 22, 8},     {1100, "TFT", 22, 2},     {1110, "TFT", 22, 1},
    {2000, "TUTORIAL_MODULE_1", 11, 1}, {2010, "TUTORIAL_MODULE_2", 11, 1}, {2020, "TUTORIAL_MODULE_3", 11, 1},
    {600, "ASSASSINATE", 11, 5}, {610, "DARKSTAR", 16, 3}, {860, "ARAM", 12, 5},  {900, "URF", 11, 5},
    {910, "ASCENSION", 8, 5}, {920, "KINGPORO", 12, 5}, {930, "CLASSIC", 11, 5}, {990, "STARGUARDIAN", 18, 5},
    {1000, "PROJECT", 11, 5}, {1010, "SNOWURF", 11, 5}, {1020, "ONEFORALL", 11, 5},
    {1030, "ODYSSEY", 20, 5}, {1040, "ODYSSEY", 20, 5}, {1050, "ODYSSEY", 20, 5}, {1060, "ODYSSEY", 20, 5},
    {1070, "ODYSSEY", 20, 5}, {1200, "NEXUSBLITZ", 21, 5},
};

const Queue *findQueue(int id)
{
    const auto queue = std::find_if(std::begin(queues), std::end(queues), [id](const Queue &q) { return q.id == id; });
    return queue == std::end(queues) ? nullptr : queue;
}

QJsonArray premadeSizes(int maxSize)
{
    QJsonArray sizes;
    for (int size = 1; size <= maxSize; ++size)
        sizes.append(size);
    return sizes;
}

QJsonObject queueGameConfig(const Queue &queue)
{
    return QJsonObject{
        {QStringLiteral("allowablePremadeSizes"), premadeSizes(queue.maxLobbySize)},
        {QStringLiteral("customLobbyName"), QString()},
        {QStringLiteral("customSpectatorPolicy"), QStringLiteral("NotAllowed")},
        {QStringLiteral("gameMode"), QString::fromLatin1(queue.gameMode)},
        {QStringLiteral("isCustom"), false},
        {QStringLiteral("isLobbyFull"), queue.maxLobbySize == 1},
        {QStringLiteral("mapId"), queue.mapId},
        {QStringLiteral("maxLobbySize"), queue.maxLobbySize},
        {QStringLiteral("maxTeamSize"), queue.maxLobbySize},
        {QStringLiteral("queueId"), queue.id},
    };
}

QJsonObject customGameConfig(const QJsonObject &customGameLobby)
{
    const QJsonObject configuration = customGameLobby.value(QStringLiteral("configuration")).toObject();
    const int teamSize = configuration.value(QStringLiteral("teamSize")).toInt();
    return QJsonObject{
        {QStringLiteral("allowablePremadeSizes"), QJsonArray()},
        {QStringLiteral("customLobbyName"), customGameLobby.value(QStringLiteral("lobbyName"))},
        {QStringLiteral("customSpectatorPolicy"), configuration.value(QStringLiteral("spectatorPolicy"))},
        {QStringLiteral("gameMode"), configuration.value(QStringLiteral("gameMode"))},
        {QStringLiteral("isCustom"), true},
        {QStringLiteral("isLobbyFull"), false},
        {QStringLiteral("mapId"), configuration.value(QStringLiteral("mapId"))},
        {QStringLiteral("maxLobbySize"), 2 * teamSize},
        {QStringLiteral("maxTeamSize"), teamSize},
        {QStringLiteral("queueId"), -1},
    };
}

} // namespace

SimulatedLobby::SimulatedLobby(const SimulatedSummoner &summoner)
    : summoner(summoner)
    , validator(JsonSchemaValidator::clientSchema())
{
}

HttpResponse SimulatedLobby::create(const QByteArray &body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return HttpResponse::error(400, "RPC_ERROR",
                                   QStringLiteral("Failed to parse the request body as JSON: ") + parseError.errorString());

    const QJsonValue request = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    const QString problem = validator.validate(request, QStringLiteral("LolLobbyLobbyChangeGameDto"));
    if (!problem.isEmpty())
        return HttpResponse::error(400, "RPC_ERROR", QStringLiteral("Invalid request body: ") + problem);

    const QJsonObject change = document.object();
    const Queue *queue = nullptr;
    if (change.contains(QStringLiteral("queueId"))) {
        const int queueId = change.value(QStringLiteral("queueId")).toInt();
        queue = findQueue(queueId);
        if (!queue)
            return HttpResponse::error(400, "INVALID_QUEUE", QStringLiteral("Queue %1 is not available.").arg(queueId));
    }
    const QJsonValue custom = change.value(QStringLiteral("customGameLobby"));
    lobby = lobbyDocument(custom.isObject() ? customGameConfig(custom.toObject()) : queueGameConfig(*queue));
    return HttpResponse::json(200, lobby);
}

HttpResponse SimulatedLobby::current() const
{
    if (lobby.isEmpty())
        return HttpResponse::error(404, "LOBBY_NOT_FOUND", QStringLiteral("LOBBY_NOT_FOUND"));
    return HttpResponse::json(200, lobby);
}

QList<int> SimulatedLobby::knownQueues()
{
    QList<int> ids;
    for (const Queue &queue : queues)
        ids.append(queue.id);
    return ids;
}

QJsonObject SimulatedLobby::member() const
{
    const QJsonObject profile = summoner.document();
    return QJsonObject{
        {QStringLiteral("allowedInviteOthers"), true},
        {QStringLiteral("allowedStartActivity"), true},
        {QStringLiteral("firstPositionPreference"), QStringLiteral("UNSELECTED")},
        {QStringLiteral("isLeader"), true},
        {QStringLiteral("isSpectator"), false},
        {QStringLiteral("puuid"), profile.value(QStringLiteral("puuid"))},
        {QStringLiteral("ready"), true},
        {QStringLiteral("secondPositionPreference"), QStringLiteral("UNSELECTED")},
        {QStringLiteral("summonerIconId"), profile.value(QStringLiteral("profileIconId"))},
        {QStringLiteral("summonerId"), profile.value(QStringLiteral("summonerId"))},
        {QStringLiteral("summonerLevel"), profile.value(QStringLiteral("summonerLevel"))},
        {QStringLiteral("summonerName"), profile.value(QStringLiteral("gameName"))},
        {QStringLiteral("teamId"), 0},
    };
}

QJsonObject SimulatedLobby::lobbyDocument(const QJsonObject &gameConfig) const
{
    const QJsonObject localMember = member();
    return QJsonObject{
        {QStringLiteral("canStartActivity"), true},
        {QStringLiteral("gameConfig"), gameConfig},
        {QStringLiteral("invitations"), QJsonArray()},
        {QStringLiteral("localMember"), localMember},
        {QStringLiteral("members"), QJsonArray{localMember}},
        {QStringLiteral("partyId"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
        {QStringLiteral("partyType"), QStringLiteral("open")},
        {QStringLiteral("restrictions"), QJsonArray()},
        {QStringLiteral("scarcePositions"), QJsonArray()},
        {QStringLiteral("warnings"), QJsonArray()},
    };
}
