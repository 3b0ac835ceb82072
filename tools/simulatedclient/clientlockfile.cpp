#include "tools/simulatedclient/clientlockfile.h"

#include <QFile>
#include <QSaveFile>

ClientLockFile::ClientLockFile(const QString &clientDir)
    : filePath(clientDir + QStringLiteral("/lockfile"))
{
}

ClientLockFile::~ClientLockFile()
{
    remove();
}

bool ClientLockFile::write(qint64 pid, quint16 port, const QString &password)
{
    // Written whole and renamed into place, so a reader never sees half a
    // lockfile.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("LeagueClient:%1:%2:%3:https")
                   .arg(QString::number(pid), QString::number(port), password)
                   .toUtf8());
    written = file.commit();
    return written;
}

void ClientLockFile::remove()
{
    if (written)
        QFile::remove(filePath);
    written = false;
}
