#ifndef SIMULATEDLOBBY_H
#define SIMULATEDLOBBY_H

#include "tools/simulatedclient/httpmessage.h"
#include "tools/simulatedclient/jsonschemavalidator.h"

#include <QJsonObject>

class SimulatedQueues;
class SimulatedSummoner;

// The lobby endpoint of the simulated game client. A body is accepted when
// it is JSON, conforms to the client's (relaxed) lobby request schema and,
// if it names a queue, names one that the client's queue list offers; the
// answer is then the new lobby, which replaces the previous one.
class SimulatedLobby
{
public:
    SimulatedLobby(const SimulatedSummoner &summoner, const SimulatedQueues &queues);

    HttpResponse create(const QByteArray &body);
    HttpResponse current() const;

private:
    QJsonObject member() const;
    QJsonObject lobbyDocument(const QJsonObject &gameConfig) const;

    const SimulatedSummoner &summoner;
    const SimulatedQueues &queues;
    JsonSchemaValidator validator;
    QJsonObject lobby;
};

#endif
