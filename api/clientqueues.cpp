#include "api/clientqueues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

bool readId(const QJsonValue &value, int *id)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    if (std::floor(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return false;
    *id = int(number);
    return true;
}

// Text shown in one row: a trailing space ("海克斯大乱斗 ") or a tab or
// line break inside a name would otherwise reach the panel.
bool readText(const QJsonValue &value, QString *text)
{
    if (!value.isString())
        return false;
    *text = value.toString().simplified();
    return true;
}

// A switch that the client does not send is on.
bool readSwitch(const QJsonObject &object, const QString &key, bool *on)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return true;
    if (!value.isBool())
        return false;
    *on = value.toBool();
    return true;
}

ClientQueue::Availability availabilityOf(const QString &text)
{
    if (text == QLatin1String("Available"))
        return ClientQueue::Availability::Available;
    if (text == QLatin1String("PlatformDisabled"))
        return ClientQueue::Availability::PlatformDisabled;
    if (text == QLatin1String("DoesntMeetRequirements"))
        return ClientQueue::Availability::DoesntMeetRequirements;
    return ClientQueue::Availability::Unrecognised;
}

bool readQueue(const QJsonValue &entry, ClientQueue *queue)
{
    if (!entry.isObject())
        return false;
    const QJsonObject object = entry.toObject();
    QString availability;
    if (!readId(object.value(QStringLiteral("id")), &queue->id)
        || !readText(object.value(QStringLiteral("name")), &queue->name)
        || !readText(object.value(QStringLiteral("description")), &queue->description)
        || !readText(object.value(QStringLiteral("queueAvailability")), &availability)
        || !readSwitch(object, QStringLiteral("isVisible"), &queue->isVisible)
        || !readSwitch(object, QStringLiteral("isEnabled"), &queue->isEnabled))
        return false;
    queue->availability = availabilityOf(availability);
    return true;
}

} // namespace

std::optional<QList<ClientQueue>> decodeQueues(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;

    const QJsonArray entries = document.array();
    QList<ClientQueue> queues;
    queues.reserve(entries.size());
    for (const QJsonValue &entry : entries) {
        ClientQueue queue;
        if (readQueue(entry, &queue))
            queues.append(queue);
    }
    return queues;
}
