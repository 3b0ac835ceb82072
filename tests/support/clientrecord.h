#ifndef CLIENTRECORD_H
#define CLIENTRECORD_H

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <algorithm>
#include <iterator>

// Every line of a record the simulated client's program wrote (its --record
// file), in the order they came: the requests, challenged ones too, and the
// messages of its event streams.
inline QList<QJsonObject> recordLines(const QString &recordPath)
{
    QList<QJsonObject> lines;
    QFile file(recordPath);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (!entry.isEmpty())
            lines.append(entry);
    }
    return lines;
}

// The requests of the record that carried the right credentials: those a
// client sent once it was challenged. A stream's messages carry none.
inline QList<QJsonObject> authorisedRequests(const QString &recordPath)
{
    const QList<QJsonObject> lines = recordLines(recordPath);
    QList<QJsonObject> found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                 [](const QJsonObject &line) { return line.value(QStringLiteral("authorised")).toBool(); });
    return found;
}

#endif
