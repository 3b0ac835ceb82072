/*
 * Serves a queue list as raw bytes and keeps an index of its entries by id, with which the lobby
 * decides whether a queue can be used. setList() replaces both together, and the constructor calls
 * it with the list from the resources. The reply mode affects only what the endpoint gives:
 * lookups by id go on working from the index.
 */
#include "tools/simulatedclient/simulatedqueues.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

// Resources of a static library are registered by hand.
static void initQueueResources()
{
    // Stands outside any namespace, because Q_INIT_RESOURCE does not work inside one. It must run
    // before the file is opened.
    Q_INIT_RESOURCE(gamequeues);
}

namespace {

// The resource is kept indented to be read; the client answers compactly.
QByteArray defaultList()
{
    initQueueResources();
    QFile file(QStringLiteral(":/game-queues/queues_zh_CN.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the simulated client's queue list is missing from its resources");
    // Parsing and writing again removes the indentation but keeps the content.
    return QJsonDocument::fromJson(file.readAll()).toJson(QJsonDocument::Compact);
}

} // namespace

SimulatedQueues::SimulatedQueues()
{
    setList(defaultList());
}

void SimulatedQueues::setList(const QByteArray &list)
{
    // The bytes are kept unparsed, so even a list that is no JSON is served as given. The index is
    // then empty, and no queue is found.
    body = list;
    byId.clear();
    const QJsonArray entries = QJsonDocument::fromJson(list).array();
    for (const QJsonValue &entry : entries) {
        const QJsonObject queue = entry.toObject();
        const QJsonValue id = queue.value(QStringLiteral("id"));
        // Entries without a numeric id are passed over. When an id occurs twice, the first entry
        // wins.
        if (id.isDouble() && !byId.contains(id.toInt()))
            byId.insert(id.toInt(), queue);
    }
}

HttpResponse SimulatedQueues::answer() const
{
    // Half is rounded down, so 11 bytes give 5. The Missing mode is not handled here: the caller
    // learns of it from hasEndpoint().
    return HttpResponse::json(200, reply == Reply::Garbage ? body.left(body.size() / 2) : body);
}

QJsonObject SimulatedQueues::queue(int id) const
{
    return byId.value(id);
}

bool SimulatedQueues::isOffered(const QJsonObject &queue)
{
    // The two switches count as on when they are absent, but the availability must be there, so an
    // empty entry is not offered.
    return queue.value(QStringLiteral("queueAvailability")).toString() == QLatin1String("Available")
        && queue.value(QStringLiteral("isVisible")).toBool(true)
        && queue.value(QStringLiteral("isEnabled")).toBool(true);
}

QString SimulatedQueues::whyNotOffered(const QJsonObject &queue)
{
    const QString availability = queue.value(QStringLiteral("queueAvailability")).toString();
    // Meant for an entry that isOffered() has turned down. Availability goes before the switches,
    // and if both switches are off, isVisible is the one named.
    if (availability != QLatin1String("Available"))
        return availability;
    return queue.value(QStringLiteral("isVisible")).toBool(true) ? QStringLiteral("isEnabled is false")
                                                                  : QStringLiteral("isVisible is false");
}
