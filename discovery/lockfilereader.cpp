#include "discovery/lockfilereader.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

namespace {

const QString unknown = QStringLiteral("unknow");

// The positions of the last four ':' of the content, in order; false when
// it holds fewer. Splitting there gives exactly what the greedy pattern
// "(.*):(.*):(.*):(.*):(.*)" captures when matched against the whole
// content ('.' takes every character, line breaks included), without
// QRegExp's walk through every character with every group: that took
// seconds on a large lockfile and over ten on one full of ':'.
bool lastFourColons(const QString &content, int (&colons)[4])
{
    int end = content.size();
    for (int i = 3; i >= 0; --i) {
        // lastIndexOf() would read a start of -1 as "from the end".
        colons[i] = end > 0 ? content.lastIndexOf(QLatin1Char(':'), end - 1) : -1;
        if (colons[i] < 0)
            return false;
        end = colons[i];
    }
    return true;
}

QString between(const QString &content, int from, int to)
{
    return content.mid(from, to - from);
}

// The folder is used as given: one from the process list carries
// backslashes, which the file functions accept beside the '/'.
QString lockFilePath(const QString &clientDir)
{
    return clientDir + QStringLiteral("/lockfile");
}

} // namespace

LockFileReader::LockFileReader(QObject *parent)
    : QObject(parent)
{
}

bool LockFileReader::hasLockFile(const QString &clientDir)
{
    return QFileInfo(lockFilePath(clientDir)).isFile();
}

LockFileReader::Stamp LockFileReader::stamp(const QString &clientDir)
{
    const QFileInfo info(lockFilePath(clientDir));
    if (!info.isFile())
        return {};
    return {info.lastModified().toMSecsSinceEpoch(), info.size()};
}

QString LockFileReader::failureText(Failure failure)
{
    switch (failure) {
    case Failure::Missing:
        return tr("请检查游戏是否正在运行并重试.\n如游戏已启动依旧无法获取请重启软件或大厅客户端!");
    case Failure::Unopenable:
        return tr("文件打开失败!请检查路径并重试!");
    case Failure::Malformed:
        return tr("获取失败，请检查游戏是否正在运行！");
    case Failure::None:
        break;
    }
    return QString();
}

bool LockFileReader::readLockFile(const QString &clientDir)
{
    last = read(clientDir);
    if (last.failure != Failure::None)
        QMessageBox::warning(nullptr, tr("错误!"), failureText(last.failure));
    return last.failure == Failure::None;
}

LockFileReader::Read LockFileReader::read(const QString &clientDir)
{
    Read result;
    result.fields = Fields{unknown, unknown, unknown, unknown, unknown};
    const QString path = lockFilePath(clientDir);
    qDebug().noquote() << "lockfile:" << path;

    if (!hasLockFile(clientDir)) {
        result.failure = Failure::Missing;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.failure = Failure::Unopenable;
        result.errorString = file.errorString();
        return result;
    }
    const QString content = QString::fromUtf8(file.readAll());
    file.close();

    // Split at the last four ':', so the port, the password and the
    // protocol never hold one; the name takes any before them.
    int colons[4];
    if (!lastFourColons(content, colons)) {
        result.failure = Failure::Malformed;
        return result;
    }
    Fields &fields = result.fields;
    fields = Fields{content.left(colons[0]), between(content, colons[0] + 1, colons[1]),
                    between(content, colons[1] + 1, colons[2]),
                    between(content, colons[2] + 1, colons[3]), content.mid(colons[3] + 1)};

    // The password stays out of the log.
    qDebug().noquote() << QStringLiteral("processName: %1\npid: %2\nport: %3\nprotocol: %4\n")
                              .arg(fields.processName, fields.pid, fields.port, fields.protocol);
    return result;
}

QString LockFileReader::port() const
{
    return last.fields.port;
}

QString LockFileReader::password() const
{
    return last.fields.password;
}
