#ifndef SIMULATEDLOBBY_H
#define SIMULATEDLOBBY_H

#include "tools/simulatedclient/httpmessage.h"
#include "tools/simulatedclient/jsonschemavalidator.h"

#include <QJsonObject>

#include <optional>

class SimulatedBots;
class SimulatedQueues;
class SimulatedSummoner;

// The lobby endpoint of the simulated game client. A body is accepted when
// it is JSON, conforms to the client's (relaxed) lobby request schema and,
// if it names a queue, names one that the client's queue list offers; the
// answer is then the new lobby, which replaces the previous one. A custom
// lobby has two teams, customTeam100 and customTeam200 of its gameConfig,
// the local member on team 100; bots join them one at a time.
class SimulatedLobby
{
public:
    SimulatedLobby(const SimulatedSummoner &summoner, const SimulatedQueues &queues, SimulatedBots &bots);

    HttpResponse create(const QByteArray &body);
    HttpResponse current() const;
    // POST /lol-lobby/v1/lobby/custom/bots: a LolLobbyLobbyBotParams body.
    // 204 with no body when the bot joined.
    HttpResponse addBot(const QByteArray &body);

    // Another person joins the custom lobby's team (100 or 200), as a friend
    // invited would; false when there is no custom lobby or that team is
    // full.
    bool addPerson(int teamId, const QString &name, qint64 summonerId);

private:
    QJsonObject member() const;
    QJsonObject lobbyDocument(QJsonObject gameConfig) const;
    std::optional<HttpResponse> botRefusal(const QJsonObject &params) const;
    bool hasChampion(int championId) const;
    void seat(int teamId, const QJsonObject &participant);

    const SimulatedSummoner &summoner;
    const SimulatedQueues &queues;
    SimulatedBots &bots;
    JsonSchemaValidator validator;
    JsonSchemaValidator botValidator;
    QJsonObject lobby;
};

#endif
