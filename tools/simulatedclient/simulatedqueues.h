#ifndef SIMULATEDQUEUES_H
#define SIMULATEDQUEUES_H

#include "tools/simulatedclient/httpmessage.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>

// The queue list of the simulated game client: what GET
// /lol-game-queues/v1/queues answers, and which queues a lobby may be made
// for. By default the list is that of a Chinese client of today (the
// resource game-queues/queues_zh_CN.json); another list can be served, and
// the answer can be that of a client without the endpoint, or garbage.
class SimulatedQueues
{
public:
    enum class Reply {
        List,    // the list
        Missing, // 404 with the client's error document, as a client without the endpoint
        Garbage, // 200 with the first half of the list: no JSON
    };

    SimulatedQueues();

    void setReply(Reply reply) { this->reply = reply; }
    // Serves these bytes as they stand instead of the default list. The
    // queues they list, if they are a JSON array, are then the client's.
    void setList(const QByteArray &body);

    // False for a client without the endpoint: the path is then unknown.
    bool hasEndpoint() const { return reply != Reply::Missing; }
    HttpResponse answer() const;

    // The entry listed for `id`; an empty object when none is.
    QJsonObject queue(int id) const;
    // Whether the client lets a lobby be made for it: listed, Available,
    // and neither isVisible nor isEnabled false.
    static bool isOffered(const QJsonObject &queue);
    // For one that is not: its availability, or the switch that is off.
    static QString whyNotOffered(const QJsonObject &queue);

private:
    QByteArray body;
    QHash<int, QJsonObject> byId;
    Reply reply = Reply::List;
};

#endif
