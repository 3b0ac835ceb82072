#ifndef LOCKFILEREADER_H
#define LOCKFILEREADER_H

#include <QObject>
#include <QString>

// Reads the client's lockfile ("name:pid:port:password:protocol") from the
// client's folder. readLockFile() reports every failure to the user in a
// box; read() tells only its caller, for reads that no press asked for.
class LockFileReader : public QObject
{
    Q_OBJECT

public:
    enum class Failure {
        None,
        Missing,    // no lockfile, or a folder in its place
        Unopenable, // there, but it cannot be opened for reading
        Malformed,  // fewer than four ':'
    };

    // The five fields, in the file's order.
    struct Fields
    {
        QString processName;
        QString pid;
        QString port;
        QString password;
        QString protocol;
    };

    struct Read
    {
        Failure failure = Failure::None;
        Fields fields; // "unknow" in all five after a failure
        // Why the file could not be opened, in the system's words
        // (Unopenable); empty otherwise.
        QString errorString;
    };

    // When and how large the lockfile was last written: a client that
    // starts again writes it anew. Invalid when there is none.
    struct Stamp
    {
        qint64 modifiedMs = 0; // since the epoch: compared without time zones
        qint64 size = -1;
        bool operator==(const Stamp &other) const { return modifiedMs == other.modifiedMs && size == other.size; }
        bool operator!=(const Stamp &other) const { return !(*this == other); }
    };

    explicit LockFileReader(QObject *parent);

    // Reads the lockfile, for a press: a failure is shown in a box. The
    // accessors below give what this read found.
    bool readLockFile(const QString &clientDir);
    // The same read, without a box.
    static Read read(const QString &clientDir);
    // Whether the client's folder holds a lockfile to read: a client that
    // keeps none is reached another way.
    static bool hasLockFile(const QString &clientDir);
    static Stamp stamp(const QString &clientDir);
    // What the box says of a failure.
    static QString failureText(Failure failure);
    // What the last readLockFile() found, as read() gives it.
    const Read &lastRead() const { return last; }
    QString port() const;
    QString password() const;

private:
    // Null fields until the first read.
    Read last;
};

#endif
