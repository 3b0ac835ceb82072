/*
 * Keeps one lobby as a JSON object and answers requests to create, read, leave and fill it. An
 * empty object means that there is no lobby. Requests pass through readBody and then through
 * checks against the queue list or the bots, and only when these succeed is the lobby changed and
 * the listener told. Bots are seated in the team arrays of gameConfig, while people are also
 * listed in members, so a change to people must keep both in step. Nested JSON values are copies:
 * each method takes gameConfig out, edits it and inserts it back.
 */
#include "tools/simulatedclient/simulatedlobby.h"

#include "tools/simulatedclient/simulatedbots.h"
#include "tools/simulatedclient/simulatedqueues.h"
#include "tools/simulatedclient/simulatedsummoner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QUuid>

#include <algorithm>

namespace {

// Counts up from 1 without gaps: a maximum of 3 gives [1, 2, 3], and a maximum below 1 gives an
// empty array.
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
    // Starting at 1 makes a missing or empty size list a lobby for one person, which is full from
    // the start. Only the largest listed size counts: [1, 2, 5] gives a maximum of 5, and
    // premadeSizes then lists 1 to 5.
    int maxLobbySize = 1;
    for (const QJsonValue &size : queue.value(QStringLiteral("allowablePremadeSizes")).toArray())
        maxLobbySize = std::max(maxLobbySize, size.toInt());
    return QJsonObject{
        {QStringLiteral("allowablePremadeSizes"), premadeSizes(maxLobbySize)},
        {QStringLiteral("customLobbyName"), QString()},
        {QStringLiteral("customSpectatorPolicy"), QStringLiteral("NotAllowed")},
        {QStringLiteral("customTeam100"), QJsonArray()},
        {QStringLiteral("customTeam200"), QJsonArray()},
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
    // A field that the request leaves out reads as an undefined value, and QJsonObject drops a key
    // given such a value, so the lobby then lacks that key.
    const QJsonObject configuration = customGameLobby.value(QStringLiteral("configuration")).toObject();
    // The size counts one team, so the lobby takes twice as many: a teamSize of 5 gives a
    // maxLobbySize of 10. Seats are checked against maxTeamSize, team by team.
    const int teamSize = configuration.value(QStringLiteral("teamSize")).toInt();
    return QJsonObject{
        {QStringLiteral("allowablePremadeSizes"), QJsonArray()},
        {QStringLiteral("customLobbyName"), customGameLobby.value(QStringLiteral("lobbyName"))},
        {QStringLiteral("customSpectatorPolicy"), configuration.value(QStringLiteral("spectatorPolicy"))},
        {QStringLiteral("customTeam100"), QJsonArray()},
        {QStringLiteral("customTeam200"), QJsonArray()},
        {QStringLiteral("gameMode"), configuration.value(QStringLiteral("gameMode"))},
        {QStringLiteral("isCustom"), true},
        {QStringLiteral("isLobbyFull"), false},
        {QStringLiteral("mapId"), configuration.value(QStringLiteral("mapId"))},
        {QStringLiteral("maxLobbySize"), 2 * teamSize},
        {QStringLiteral("maxTeamSize"), teamSize},
        {QStringLiteral("queueId"), -1},
    };
}

// The body as an object that conforms to the schema, or the client's
// refusal of it.
std::optional<HttpResponse> readBody(const QByteArray &body, const JsonSchemaValidator &validator, const QString &schema,
                                     QJsonObject *object)
{
    // An empty return value means success, and only then is the object written. Callers return the
    // refusal as it is, before they touch the lobby.
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return HttpResponse::error(400, "RPC_ERROR",
                                   QStringLiteral("Failed to parse the request body as JSON: ") + parseError.errorString());

    // The validator gets an array as an array. Taking document.object() here would turn it into an
    // empty object, and the schema would judge something that was not sent.
    const QJsonValue request = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    const QString problem = validator.validate(request, schema);
    if (!problem.isEmpty())
        return HttpResponse::error(400, "RPC_ERROR", QStringLiteral("Invalid request body: ") + problem);
    *object = document.object();
    return std::nullopt;
}

// What the client answers when there is no lobby.
HttpResponse noLobby()
{
    return HttpResponse::error(404, "RPC_ERROR", QStringLiteral("LOBBY_NOT_FOUND"));
}

// A change done, answered with no body.
HttpResponse noContent()
{
    HttpResponse done;
    done.status = 204;
    return done;
}

} // namespace

// The summoner, the queues and the bots are held by reference and must outlive the lobby. Their
// current state is read at each request, so a new queue list counts from the next create(). The
// two validators are separate because lobby requests and bot requests are checked against
// different schemas.
SimulatedLobby::SimulatedLobby(const SimulatedSummoner &summoner, const SimulatedQueues &queues, SimulatedBots &bots)
    : summoner(summoner)
    , queues(queues)
    , bots(bots)
    , validator(JsonSchemaValidator::clientSchema())
    , botValidator(JsonSchemaValidator::botSchema())
{
}

// Builds the new lobby from the checked request and puts it in place of the old one. Each refusal
// returns before the lobby is assigned, so a failed request leaves the earlier lobby as it was and
// the listener hears nothing.
HttpResponse SimulatedLobby::create(const QByteArray &body)
{
    QJsonObject change;
    if (const std::optional<HttpResponse> refusal = readBody(body, validator, QStringLiteral("LolLobbyLobbyChangeGameDto"), &change))
        return *refusal;
    QJsonObject queue;
    // A queue named in the request is checked even when a customGameLobby object is there too,
    // although the custom configuration then decides the lobby.
    if (change.contains(QStringLiteral("queueId"))) {
        const int queueId = change.value(QStringLiteral("queueId")).toInt();
        queue = queues.queue(queueId);
        // An id that is not listed gives an empty entry. It is caught first because
        // whyNotOffered() would have no availability to report for it.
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
    // Must be read before the assignment below: afterwards exists() is true in either case, and a
    // first lobby would be told as Remade.
    const Change made = exists() ? Change::Remade : Change::Made;
    lobby = lobbyDocument(custom.isObject() ? customGameConfig(custom.toObject()) : queueGameConfig(queue));
    tell(made);
    return HttpResponse::json(200, lobby);
}

HttpResponse SimulatedLobby::current() const
{
    if (lobby.isEmpty())
        return noLobby();
    return HttpResponse::json(200, lobby);
}

// Only the lobby is emptied. The profiles in people stay, so personDocument() still answers for
// someone who had joined.
HttpResponse SimulatedLobby::leave()
{
    if (!exists())
        return noLobby();
    lobby = QJsonObject();
    tell(Change::Left);
    return noContent();
}

// Checks the body, then whether the bot may join, then seats it on the team and tells the
// listener. A bot goes into the team array alone, not into members.
HttpResponse SimulatedLobby::addBot(const QByteArray &body)
{
    QJsonObject params;
    if (const std::optional<HttpResponse> refusal = readBody(body, botValidator, QStringLiteral("LolLobbyLobbyBotParams"), &params))
        return *refusal;
    if (const std::optional<HttpResponse> refusal = botRefusal(params))
        return *refusal;
    // Asked last, after the other checks, so that a request refused for its own content does not
    // reach the simulated failure.
    if (!bots.takeAdd())
        return HttpResponse::error(500, "RPC_ERROR", QStringLiteral("Simulated failure: no more bots may join"));

    const int championId = params.value(QStringLiteral("championId")).toInt();
    // The request carries the team as text, "100" for example, while the lobby holds it as the
    // number 100.
    const int teamId = params.value(QStringLiteral("teamId")).toString().toInt();
    const QString uuid = params.value(QStringLiteral("botUuid")).toString();
    // The empty puuid keeps bots apart from people: removePerson() compares puuids, and one made
    // by puuidOf() is not empty. A bot without a uuid in the request gets a fresh one, and a
    // missing position becomes an empty string.
    seat(teamId, QJsonObject{
        {QStringLiteral("botChampionId"), championId},
        {QStringLiteral("botDifficulty"), params.value(QStringLiteral("botDifficulty"))},
        {QStringLiteral("botId"), QStringLiteral("Bot_%1").arg(championId)},
        {QStringLiteral("botPosition"), params.value(QStringLiteral("position")).toString()},
        {QStringLiteral("botUuid"), uuid.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : uuid},
        {QStringLiteral("isBot"), true},
        {QStringLiteral("isLeader"), false},
        {QStringLiteral("isSpectator"), false},
        {QStringLiteral("puuid"), QString()},
        {QStringLiteral("ready"), true},
        {QStringLiteral("summonerId"), 0},
        {QStringLiteral("summonerName"), bots.bot(championId).value(QStringLiteral("name"))},
        {QStringLiteral("teamId"), teamId},
    });
    tell(Change::Changed);
    return noContent();
}

// Why the bot asked for may not join this lobby; nothing when it may. The
// real client's words for these are not known: the status and the message
// are this simulation's.
std::optional<HttpResponse> SimulatedLobby::botRefusal(const QJsonObject &params) const
{
    // The order of the checks decides which reason is reported when several apply. The lobby comes
    // first, since the later checks read its gameConfig.
    if (lobby.isEmpty())
        return noLobby();
    const QJsonObject gameConfig = lobby.value(QStringLiteral("gameConfig")).toObject();
    if (!gameConfig.value(QStringLiteral("isCustom")).toBool())
        return HttpResponse::error(400, "RPC_ERROR", QStringLiteral("Bots can only be added to a custom game lobby."));
    if (!bots.enabled())
        return HttpResponse::error(403, "RPC_ERROR", QStringLiteral("Bots are not enabled for this lobby."));

    const int championId = params.value(QStringLiteral("championId")).toInt();
    const QString difficulty = params.value(QStringLiteral("botDifficulty")).toString();
    const QJsonObject bot = bots.bot(championId);
    if (bot.isEmpty())
        return HttpResponse::error(400, "RPC_ERROR", QStringLiteral("No bot for champion %1.").arg(championId));
    if (!bot.value(QStringLiteral("active")).toBool())
        return HttpResponse::error(400, "RPC_ERROR", QStringLiteral("The bot for champion %1 is not active.").arg(championId));
    // The text must match an entry of the bot's list exactly, as the comparison respects case.
    if (!bot.value(QStringLiteral("botDifficulties")).toArray().contains(difficulty))
        return HttpResponse::error(400, "RPC_ERROR",
                                   QStringLiteral("The bot for champion %1 does not play at difficulty %2.").arg(championId).arg(difficulty));
    if (hasChampion(championId))
        return HttpResponse::error(400, "RPC_ERROR", QStringLiteral("Champion %1 is already in the lobby.").arg(championId));
    const QString team = params.value(QStringLiteral("teamId")).toString();
    // The team's text completes the key, so "100" reads customTeam100. The local member holds a
    // seat there: with a maxTeamSize of 5, four bots fit on team 100 beside them and the fifth is
    // refused, because 5 >= 5.
    if (gameConfig.value(QStringLiteral("customTeam") + team).toArray().size() >= gameConfig.value(QStringLiteral("maxTeamSize")).toInt())
        return HttpResponse::error(400, "RPC_ERROR", QStringLiteral("Team %1 is full.").arg(team));
    return std::nullopt;
}

// Looks through both teams, so a champion played by a bot on one team is also refused on the
// other. People are seated with a botChampionId of 0 and so do not match a champion with another
// id.
bool SimulatedLobby::hasChampion(int championId) const
{
    const QJsonObject gameConfig = lobby.value(QStringLiteral("gameConfig")).toObject();
    for (const QString &team : {QStringLiteral("customTeam100"), QStringLiteral("customTeam200")}) {
        for (const QJsonValue &participant : gameConfig.value(team).toArray()) {
            if (participant.toObject().value(QStringLiteral("botChampionId")).toInt() == championId)
                return true;
        }
    }
    return false;
}

QString SimulatedLobby::puuidOf(const QString &riotId)
{
    // Version 5 UUIDs of the Riot ID: the same person has the same puuid
    // at every join, as an account does.
    static const QUuid people(QStringLiteral("{3b1d0c6e-54a8-4f0a-9e47-1c2d7a6b8e90}"));
    // The name people here is the local namespace UUID, not the member that holds the profiles.
    // Changing it would change each person's puuid. The Riot ID is hashed as written, so "Ann#1"
    // and "ann#1" are two people.
    return QUuid::createUuidV5(people, riotId).toString(QUuid::WithoutBraces);
}

qint64 SimulatedLobby::summonerIdOf(const QString &riotId)
{
    // Outside this range lies the signed-in summoner's default id, so that
    // nobody who joins is taken for the user.
    return 2100000000 + qint64(qHash(riotId) % 100000000);
}

// Adds the person to members, and in a custom lobby to a team as well. The checks all come before
// the first change, so a false result leaves the lobby and the stored profiles untouched and tells
// nobody.
bool SimulatedLobby::addPerson(int teamId, const QString &riotId, qint64 summonerId)
{
    if (!exists())
        return false;
    const QString puuid = puuidOf(riotId);
    // This copy, taken before the change, serves the search for duplicates and the size check, and
    // is the base of the new list.
    const QJsonArray members = lobby.value(QStringLiteral("members")).toArray();
    for (const QJsonValue &member : members) {
        if (member.toObject().value(QStringLiteral("puuid")).toString() == puuid)
            return false;
    }
    const QJsonObject gameConfig = lobby.value(QStringLiteral("gameConfig")).toObject();
    if (gameConfig.value(QStringLiteral("isCustom")).toBool()) {
        // When both teams are full, freeTeam() returns 0 again, which the next test rejects as
        // neither 100 nor 200.
        if (teamId == 0)
            teamId = freeTeam();
        if ((teamId != 100 && teamId != 200)
            || gameConfig.value(QStringLiteral("customTeam%1").arg(teamId)).toArray().size()
                >= gameConfig.value(QStringLiteral("maxTeamSize")).toInt())
            return false;
    } else if (teamId != 0 || members.size() >= gameConfig.value(QStringLiteral("maxLobbySize")).toInt()) {
        return false;
    }

    // A new profile starts with the class's default level and icon; only the Riot ID, the summoner
    // id and the puuid are the person's own. Someone who joins again replaces their earlier
    // profile, as the puuid is the key.
    SimulatedSummoner profile;
    profile.setRiotId(riotId);
    profile.setSummonerId(summonerId);
    profile.setPuuid(puuid);
    people.insert(puuid, profile);
    QJsonObject person = member(profile.document());
    // member() describes a leader without a team, as fits the local member, so both values are
    // overwritten for someone who joins.
    person.insert(QStringLiteral("isLeader"), false);
    person.insert(QStringLiteral("teamId"), teamId);
    QJsonArray joined = members;
    joined.append(person);
    // Must be stored before updateFullness() runs, which counts the members in the lobby itself.
    // With a maxLobbySize of 2, the second person would otherwise be counted as one, and the lobby
    // would not be marked full.
    lobby.insert(QStringLiteral("members"), joined);
    if (teamId != 0) {
        // seat() takes gameConfig from the lobby afresh, updates its fullness and stores it, so
        // the local copy is not needed in this case.
        seat(teamId, person);
    } else {
        QJsonObject config = gameConfig;
        updateFullness(&config);
        lobby.insert(QStringLiteral("gameConfig"), config);
    }
    tell(Change::Changed);
    return true;
}

// Takes the person out of members and out of both teams. Without a lobby the member list is empty,
// so the search fails and the result is false. The profile stays in people.
bool SimulatedLobby::removePerson(const QString &riotId)
{
    const QString puuid = puuidOf(riotId);
    const auto isThem = [&puuid](const QJsonValue &participant) {
        return participant.toObject().value(QStringLiteral("puuid")).toString() == puuid;
    };
    QJsonArray members = lobby.value(QStringLiteral("members")).toArray();
    const auto found = std::find_if(members.begin(), members.end(), isThem);
    if (found == members.end())
        return false;
    members.erase(found);
    // Stored first because updateFullness() below counts these members when the lobby is not a
    // custom one.
    lobby.insert(QStringLiteral("members"), members);
    QJsonObject gameConfig = lobby.value(QStringLiteral("gameConfig")).toObject();
    // Both teams are filtered, so the person's team need not be known. Bots stay, since their
    // puuid does not match. In a queue lobby both arrays are empty and remain so.
    for (const QString &team : {QStringLiteral("customTeam100"), QStringLiteral("customTeam200")}) {
        QJsonArray staying;
        for (const QJsonValue &participant : gameConfig.value(team).toArray()) {
            if (!isThem(participant))
                staying.append(participant);
        }
        gameConfig.insert(team, staying);
    }
    updateFullness(&gameConfig);
    lobby.insert(QStringLiteral("gameConfig"), gameConfig);
    tell(Change::Changed);
    return true;
}

// Finds profiles by puuid whether or not the person is still in the lobby.
QJsonObject SimulatedLobby::personDocument(const QString &puuid) const
{
    const auto found = people.constFind(puuid);
    return found == people.constEnd() ? QJsonObject() : found->document();
}

// Team 100 is tried first: with a maxTeamSize of 5, five seated on team 100 and two on team 200,
// the result is 200. Zero means that no team has a free seat.
int SimulatedLobby::freeTeam() const
{
    const QJsonObject gameConfig = lobby.value(QStringLiteral("gameConfig")).toObject();
    for (const int team : {100, 200}) {
        if (gameConfig.value(QStringLiteral("customTeam%1").arg(team)).toArray().size()
            < gameConfig.value(QStringLiteral("maxTeamSize")).toInt())
            return team;
    }
    return 0;
}

// The participant takes a seat of the team.
void SimulatedLobby::seat(int teamId, const QJsonObject &participant)
{
    // There is no check for a free seat here and the listener is not told: addBot() and
    // addPerson() do both. The participant is appended before fullness is worked out, so that the
    // new seat counts.
    QJsonObject gameConfig = lobby.value(QStringLiteral("gameConfig")).toObject();
    const QString team = QStringLiteral("customTeam%1").arg(teamId);
    QJsonArray seated = gameConfig.value(team).toArray();
    seated.append(participant);
    gameConfig.insert(team, seated);
    updateFullness(&gameConfig);
    lobby.insert(QStringLiteral("gameConfig"), gameConfig);
}

// A custom lobby is full once both teams are; another once it has as many
// members as it takes.
void SimulatedLobby::updateFullness(QJsonObject *gameConfig) const
{
    // The two cases read from different places. Members come from the stored lobby, teams from the
    // gameConfig passed in, so the caller must have stored new members beforehand and must store
    // this gameConfig afterwards.
    if (!gameConfig->value(QStringLiteral("isCustom")).toBool()) {
        gameConfig->insert(QStringLiteral("isLobbyFull"), lobby.value(QStringLiteral("members")).toArray().size()
                                                              >= gameConfig->value(QStringLiteral("maxLobbySize")).toInt());
        return;
    }
    // With a team size of 5, five and four seated is not full; five and five is.
    const int teamSize = gameConfig->value(QStringLiteral("maxTeamSize")).toInt();
    gameConfig->insert(QStringLiteral("isLobbyFull"),
                       gameConfig->value(QStringLiteral("customTeam100")).toArray().size() >= teamSize
                           && gameConfig->value(QStringLiteral("customTeam200")).toArray().size() >= teamSize);
}

// Called after the lobby is updated, so a listener that reads document() sees the new state, which
// is an empty object after Change::Left. The listener runs before the request is answered. Without
// one, nothing happens.
void SimulatedLobby::tell(Change change) const
{
    if (listener)
        listener(change);
}

// A person of the lobby, today's way: no summoner name, the Riot ID only
// by puuid.
QJsonObject SimulatedLobby::member(const QJsonObject &profile) const
{
    // The profile is a document of SimulatedSummoner, whose profileIconId becomes summonerIconId
    // here. The bot fields are filled with neutral values, so that people and bots can be read
    // alike in a team array.
    return QJsonObject{
        {QStringLiteral("allowedInviteOthers"), true},
        {QStringLiteral("allowedStartActivity"), true},
        {QStringLiteral("botChampionId"), 0},
        {QStringLiteral("botDifficulty"), QStringLiteral("NONE")},
        {QStringLiteral("botId"), QString()},
        {QStringLiteral("botPosition"), QString()},
        {QStringLiteral("botUuid"), QString()},
        {QStringLiteral("firstPositionPreference"), QStringLiteral("UNSELECTED")},
        {QStringLiteral("isBot"), false},
        {QStringLiteral("isLeader"), true},
        {QStringLiteral("isSpectator"), false},
        {QStringLiteral("puuid"), profile.value(QStringLiteral("puuid"))},
        {QStringLiteral("ready"), true},
        {QStringLiteral("secondPositionPreference"), QStringLiteral("UNSELECTED")},
        {QStringLiteral("summonerIconId"), profile.value(QStringLiteral("profileIconId"))},
        {QStringLiteral("summonerId"), profile.value(QStringLiteral("summonerId"))},
        {QStringLiteral("summonerLevel"), profile.value(QStringLiteral("summonerLevel"))},
        {QStringLiteral("summonerName"), QString()},
        {QStringLiteral("teamId"), 0},
    };
}

// In a custom lobby, the local member sits on team 100.
QJsonObject SimulatedLobby::lobbyDocument(QJsonObject gameConfig) const
{
    // The summoner is read once, now. Later changes to them do not show in this lobby, only in the
    // next one made.
    QJsonObject localMember = member(summoner.document());
    if (gameConfig.value(QStringLiteral("isCustom")).toBool()) {
        // Set before the member is copied into customTeam100, localMember and members, since the
        // copies do not follow one another afterwards.
        localMember.insert(QStringLiteral("teamId"), 100);
        gameConfig.insert(QStringLiteral("customTeam100"), QJsonArray{localMember});
    }
    // The partyId is new for each document, so a remade lobby can be told from the one before it.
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
