#ifndef CLIENTRECORD_H
#define CLIENTRECORD_H

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

// The requests in a record the simulated client's program wrote (its
// --record file), in the order they came; only those that carried the right
// credentials, those a client sent once it was challenged, when
// `authorisedOnly`.
inline QList<QJsonObject> recordedRequests(const QString &recordPath, bool authorisedOnly)
{
    QList<QJsonObject> found;
    QFile file(recordPath);
    if (!file.open(QIODevice::ReadOnly))
        return found;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (!entry.isEmpty() && (!authorisedOnly || entry.value(QStringLiteral("authorised")).toBool()))
            found.append(entry);
    }
    return found;
}

#endif
