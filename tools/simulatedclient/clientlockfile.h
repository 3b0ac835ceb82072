#ifndef CLIENTLOCKFILE_H
#define CLIENTLOCKFILE_H

#include <QString>

// The lockfile that a running client keeps in its folder:
// "LeagueClient:<pid>:<port>:<password>:https". Written by write(), removed
// by remove() or when this object goes.
class ClientLockFile
{
public:
    explicit ClientLockFile(const QString &clientDir);
    ~ClientLockFile();
    ClientLockFile(const ClientLockFile &) = delete;
    ClientLockFile &operator=(const ClientLockFile &) = delete;

    bool write(qint64 pid, quint16 port, const QString &password);
    void remove();

    QString path() const { return filePath; }

private:
    QString filePath;
    bool written = false;
};

#endif
