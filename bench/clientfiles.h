#ifndef BENCH_CLIENTFILES_H
#define BENCH_CLIENTFILES_H

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <unistd.h>

// What the benchmarks read of the simulated client's files: its record
// (--record), a JSON object a line, and its lockfile.

// A line of the record is a request the client received, or a message over
// its event stream, which names the stream.
inline bool isRequest(const QJsonObject &entry)
{
    return !entry.contains(QStringLiteral("stream"));
}

// How many of the record's lines are requests.
inline int requestCount(const QList<QByteArray> &lines)
{
    int requests = 0;
    for (const QByteArray &line : lines)
        requests += !line.isEmpty() && isRequest(QJsonDocument::fromJson(line).object());
    return requests;
}

// The API's port and password from the lockfile that the client writes in
// `dir`, once it is there whole; false when it is not within ten seconds.
inline bool readClientLockfile(const QString &dir, QString *port, QString *password)
{
    QFile lockfile(dir + QStringLiteral("/lockfile"));
    for (int i = 0; i < 200; ++i) {
        if (lockfile.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> fields = lockfile.readAll().split(':');
            lockfile.close();
            if (fields.size() == 5) {
                *port = QString::fromUtf8(fields.at(2));
                *password = QString::fromUtf8(fields.at(3));
                return true;
            }
        }
        usleep(50000);
    }
    return false;
}

#endif
