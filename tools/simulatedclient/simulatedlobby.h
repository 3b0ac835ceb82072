#ifndef SIMULATEDLOBBY_H
#define SIMULATEDLOBBY_H

#include "tools/simulatedclient/httpmessage.h"
#include "tools/simulatedclient/jsonschemavalidator.h"

#include <QJsonObject>
#include <QList>

class SimulatedSummoner;

// The lobby endpoint of the simulated game client. A body is accepted when
// it is JSON, conforms to the client's (relaxed) lobby request schema and
// names a queue the client knows, if it names one; the answer is then the
// new lobby, which replaces the previous one.
class SimulatedLobby
{
public:
    explicit SimulatedLobby(const SimulatedSummoner &summoner);

    HttpResponse create(const QByteArray &body);
    HttpResponse current() const;

    static QList<int> knownQueues();

private:
    QJsonObject member() const;
    QJsonObject lobbyDocument(const QJsonObject &gameConfig) const;

    const SimulatedSummoner &summoner;
    JsonSchemaValidator validator;
    QJsonObject lobby;
};

#endif
