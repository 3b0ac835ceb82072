#include "tools/simulatedclient/simulatedlobby.h"

#include "tools/simulatedclient/simulatedqueues.h"
#include "tools/simulatedclient/simulatedsummoner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QUuid>

#include <algorithm>

namespace {

QJsonArray premadeSizes(int maxSize)
{
    QJsonArray sizes;
    for (int size = 1; size <= maxSize; ++size)
        sizes.append(size);
    return sizes;
}

// The lobby of a queue, as its entry in the queue list describes it.
QJsonObject queueGameConfig(const QJsonObject &queue)
{
    int maxLobbySize = 1;
    for (const QJsonValue &size : queue.value(QStringLiteral("allowablePremadeSizes")).toArray())
        maxLobbySize = std::max(maxLobbySize, size.toInt());
    return QJsonObject{
        {QStringLiteral("allowablePremadeSizes"), premadeSizes(maxLobbySize)},
        {QStringLiteral("customLobbyName"), QString()},
        {QStringLiteral("customSpectatorPolicy"), QStringLiteral("NotAllowed")},
        {QStringLiteral("gameMode"), queue.value(QStringLiteral("gameMode"))},
        {QStringLiteral("isCustom"), false},
        {QStringLiteral("isLobbyFull"), maxLobbySize == 1},
        {QStringLiteral("mapId"), queue.value(QStringLiteral("mapId"))},
        {QStringLiteral("maxLobbySize"), maxLobbySize},
        {QStringLiteral("maxTeamSize"), maxLobbySize},
        {QStringLiteral("queueId"), queue.value(QStringLiteral("id"))},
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

SimulatedLobby::SimulatedLobby(const SimulatedSummoner &summoner, const SimulatedQueues &queues)
    : summoner(summoner)
    , queues(queues)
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
    QJsonObject queue;
    if (change.contains(QStringLiteral("queueId"))) {
        const int queueId = change.value(QStringLiteral("queueId")).toInt();
        queue = queues.queue(queueId);
        if (queue.isEmpty())
            return HttpResponse::error(400, "INVALID_QUEUE", QStringLiteral("Queue %1 is not available.").arg(queueId));
        // Listed, but switched off or closed to this account.
        if (!SimulatedQueues::isOffered(queue))
            return HttpResponse::error(400, "INVALID_QUEUE",
                                       QStringLiteral("Queue %1 is not available: %2.")
                                           .arg(queueId)
                                           .arg(SimulatedQueues::whyNotOffered(queue)));
    }
    const QJsonValue custom = change.value(QStringLiteral("customGameLobby"));
    lobby = lobbyDocument(custom.isObject() ? customGameConfig(custom.toObject()) : queueGameConfig(queue));
    return HttpResponse::json(200, lobby);
}

HttpResponse SimulatedLobby::current() const
{
    if (lobby.isEmpty())
        return HttpResponse::error(404, "LOBBY_NOT_FOUND", QStringLiteral("LOBBY_NOT_FOUND"));
    return HttpResponse::json(200, lobby);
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
