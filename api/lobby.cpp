#include "api/lobby.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

// An optional member may be left out or null; given, it has its type.
bool isAbsent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

// A whole number from `low` to `high`. JSON numbers arrive as doubles.
bool isWhole(const QJsonValue &value, double low, double high)
{
    if (!value.isDouble())
        return false;
    const double n = value.toDouble();
    return std::floor(n) == n && n >= low && n <= high;
}

// Each reader leaves `out` as it is for a member left out, and says false
// for one of the wrong type.
bool readInt(const QJsonObject &object, const QString &key, int *out, int low = std::numeric_limits<int>::min(),
             int high = std::numeric_limits<int>::max())
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return true;
    if (!isWhole(value, low, high))
        return false;
    *out = int(value.toDouble());
    return true;
}

// A summoner id is an unsigned 64-bit number; past 2^53 a JSON number
// has lost its last digits, as in every reader of the client's answers.
bool readId(const QJsonObject &object, const QString &key, quint64 *out)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return true;
    const double outOfRange = 18446744073709551616.0; // 2^64
    if (!isWhole(value, 0, outOfRange) || value.toDouble() == outOfRange)
        return false;
    *out = quint64(value.toDouble());
    return true;
}

bool readBool(const QJsonObject &object, const QString &key, bool *out)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return true;
    if (!value.isBool())
        return false;
    *out = value.toBool();
    return true;
}

bool readString(const QJsonObject &object, const QString &key, QString *out)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return true;
    if (!value.isString())
        return false;
    *out = value.toString();
    return true;
}

LobbyParticipant readParticipant(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    LobbyParticipant participant;
    const bool read = value.isObject() && readString(object, QStringLiteral("puuid"), &participant.puuid)
        && readString(object, QStringLiteral("summonerName"), &participant.summonerName)
        && readId(object, QStringLiteral("summonerId"), &participant.summonerId)
        && readBool(object, QStringLiteral("isLeader"), &participant.isLeader)
        && readBool(object, QStringLiteral("isBot"), &participant.isBot)
        && readInt(object, QStringLiteral("botChampionId"), &participant.botChampionId)
        && readString(object, QStringLiteral("botDifficulty"), &participant.botDifficulty)
        && readInt(object, QStringLiteral("teamId"), &participant.teamId);
    if (read)
        return participant;
    LobbyParticipant unread;
    unread.readable = false;
    return unread;
}

// Every entry of the array is kept, read or not: each takes a seat.
bool readParticipants(const QJsonObject &object, const QString &key, bool required, QList<LobbyParticipant> *out)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return !required;
    if (!value.isArray())
        return false;
    const QJsonArray entries = value.toArray();
    out->reserve(entries.size());
    for (const QJsonValue &entry : entries)
        out->append(readParticipant(entry));
    return true;
}

} // namespace

bool LobbyParticipant::operator==(const LobbyParticipant &other) const
{
    return readable == other.readable && puuid == other.puuid && summonerName == other.summonerName
        && summonerId == other.summonerId && isLeader == other.isLeader && isBot == other.isBot
        && botChampionId == other.botChampionId && botDifficulty == other.botDifficulty && teamId == other.teamId;
}

std::optional<ClientLobby> ClientLobby::fromJson(const QJsonValue &data)
{
    const QJsonObject object = data.toObject();
    const QJsonValue gameConfigValue = object.value(QStringLiteral("gameConfig"));
    const QJsonObject gameConfig = gameConfigValue.toObject();
    const QJsonValue isCustom = gameConfig.value(QStringLiteral("isCustom"));
    if (!data.isObject() || !gameConfigValue.isObject() || !isCustom.isBool())
        return std::nullopt;

    ClientLobby lobby;
    lobby.isCustom = isCustom.toBool();
    // A custom lobby has seats: how many a team has, and who sits where.
    const bool custom = lobby.isCustom;
    if (custom && isAbsent(gameConfig.value(QStringLiteral("maxTeamSize"))))
        return std::nullopt;
    const QJsonValue localMember = object.value(QStringLiteral("localMember"));
    if (!isAbsent(localMember) && !localMember.isObject())
        return std::nullopt;
    if (!readString(object, QStringLiteral("partyId"), &lobby.partyId)
        || !readInt(gameConfig, QStringLiteral("queueId"), &lobby.queueId)
        || !readString(gameConfig, QStringLiteral("gameMode"), &lobby.gameMode)
        || !readString(gameConfig, QStringLiteral("customLobbyName"), &lobby.customLobbyName)
        || !readInt(gameConfig, QStringLiteral("maxTeamSize"), &lobby.maxTeamSize, custom ? 1 : 0, teamSizeLimit)
        || !readParticipants(object, QStringLiteral("members"), false, &lobby.members)
        || !readParticipants(gameConfig, QStringLiteral("customTeam100"), custom, &lobby.team100)
        || !readParticipants(gameConfig, QStringLiteral("customTeam200"), custom, &lobby.team200))
        return std::nullopt;
    lobby.hasLocalMember = localMember.isObject();
    if (lobby.hasLocalMember)
        lobby.localMember = readParticipant(localMember);
    return lobby;
}

std::optional<ClientLobby> ClientLobby::fromBody(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}

const QList<LobbyParticipant> &ClientLobby::team(int teamId) const
{
    static const QList<LobbyParticipant> none;
    return teamId == 100 ? team100 : teamId == 200 ? team200 : none;
}

bool ClientLobby::isLocal(const LobbyParticipant &participant) const
{
    if (!hasLocalMember || !localMember.readable || !participant.readable || participant.isBot)
        return false;
    return (!participant.puuid.isEmpty() && participant.puuid == localMember.puuid)
        || (participant.summonerId != 0 && participant.summonerId == localMember.summonerId);
}

bool ClientLobby::isSameLobby(const ClientLobby &other) const
{
    return !partyId.isEmpty() && partyId == other.partyId;
}

int ClientLobby::localTeam() const
{
    for (const int teamId : {100, 200}) {
        for (const LobbyParticipant &participant : team(teamId)) {
            if (isLocal(participant))
                return teamId;
        }
    }
    return 0;
}

bool ClientLobby::operator==(const ClientLobby &other) const
{
    return partyId == other.partyId && isCustom == other.isCustom && queueId == other.queueId && gameMode == other.gameMode
        && customLobbyName == other.customLobbyName && maxTeamSize == other.maxTeamSize && members == other.members
        && team100 == other.team100 && team200 == other.team200 && hasLocalMember == other.hasLocalMember
        && localMember == other.localMember;
}
