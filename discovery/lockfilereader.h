#ifndef LOCKFILEREADER_H
#define LOCKFILEREADER_H

#include <QObject>
#include <QString>

// Reads the client's lockfile ("name:pid:port:password:protocol") from the
// client's folder. Every failure is reported to the user here, in a box.
class LockFileReader : public QObject
{
    Q_OBJECT

public:
    explicit LockFileReader(QObject *parent);

    bool readLockFile(const QString &clientDir);
    // Whether the client's folder holds a lockfile to read: a client that
    // keeps none is reached another way.
    static bool hasLockFile(const QString &clientDir);
    QString port() const;
    QString password() const;
    // What the box of the last failed read said; empty after a read that
    // succeeded.
    QString failureText() const { return failure; }

private:
    // The five fields, in the file's order; null until the first read.
    struct Fields
    {
        QString processName;
        QString pid;
        QString port;
        QString password;
        QString protocol;
    } fields;
    QString failure;
};

#endif
