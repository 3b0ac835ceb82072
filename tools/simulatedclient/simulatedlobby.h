#ifndef SIMULATEDLOBBY_H
#define SIMULATEDLOBBY_H

#include "tools/simulatedclient/httpmessage.h"
#include "tools/simulatedclient/jsonschemavalidator.h"

#include "tools/simulatedclient/simulatedsummoner.h"

#include <QHash>
#include <QJsonObject>

#include <functional>
#include <optional>

class SimulatedBots;
class SimulatedQueues;

// The lobby endpoint of the simulated game client. A body is accepted when
// it is JSON, conforms to the client's (relaxed) lobby request schema and,
// if it names a queue, names one that the client's queue list offers; the
// answer is then the new lobby, which replaces the previous one. A custom
// lobby has two teams, customTeam100 and customTeam200 of its gameConfig,
// the local member on team 100; bots join them one at a time. Members are
// people, with today's empty "summonerName": their Riot ID is read by
// puuid. Every change is told to a listener, for the event stream.
class SimulatedLobby
{
public:
    enum class Change {
        Made,    // a lobby where there was none
        Remade,  // a new lobby in place of the one before
        Changed, // someone joined or left
        Left,    // no lobby any more
    };
    using Listener = std::function<void(Change)>;

    SimulatedLobby(const SimulatedSummoner &summoner, const SimulatedQueues &queues, SimulatedBots &bots);

    void setListener(Listener listener) { this->listener = std::move(listener); }

    HttpResponse create(const QByteArray &body);
    HttpResponse current() const;
    // DELETE /lol-lobby/v2/lobby: 204, or 404 as current() when there is
    // no lobby.
    HttpResponse leave();
    // POST /lol-lobby/v1/lobby/custom/bots: a LolLobbyLobbyBotParams body.
    // 204 with no body when the bot joined.
    HttpResponse addBot(const QByteArray &body);

    bool exists() const { return !lobby.isEmpty(); }
    QJsonObject document() const { return lobby; }
    QString partyId() const { return lobby.value(QStringLiteral("partyId")).toString(); }

    // Another person joins, as a friend invited would: in a custom lobby
    // the team given (100 or 200; 0: the first with a free seat), in
    // another lobby none (0). `riotId` is "name#tag"; the person's puuid
    // follows from it. False when there is no lobby, no seat, or the person
    // is in it already.
    bool addPerson(int teamId, const QString &riotId, qint64 summonerId);
    // That person leaves; false when not in the lobby.
    bool removePerson(const QString &riotId);
    // The summoner document of someone who has joined since the start,
    // by puuid; an empty object for anyone else.
    QJsonObject personDocument(const QString &puuid) const;
    // The puuid and the summoner id of an account, made from its Riot ID
    // ("name#tag"): the same person is the same at every join, and an
    // account switched to without an id is given one.
    static QString puuidOf(const QString &riotId);
    static qint64 summonerIdOf(const QString &riotId);

private:
    QJsonObject member(const QJsonObject &profile) const;
    QJsonObject lobbyDocument(QJsonObject gameConfig) const;
    std::optional<HttpResponse> botRefusal(const QJsonObject &params) const;
    bool hasChampion(int championId) const;
    int freeTeam() const;
    void seat(int teamId, const QJsonObject &participant);
    void updateFullness(QJsonObject *gameConfig) const;
    void tell(Change change) const;

    const SimulatedSummoner &summoner;
    const SimulatedQueues &queues;
    SimulatedBots &bots;
    JsonSchemaValidator validator;
    JsonSchemaValidator botValidator;
    QJsonObject lobby;
    QHash<QString, SimulatedSummoner> people; // by puuid
    Listener listener;
};

#endif
