#include "discovery/lockfilereader.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegExp>

namespace {

const QString unknown = QStringLiteral("unknow");

void warn(const QString &text)
{
    QMessageBox::warning(nullptr, QStringLiteral("错误!"), text);
}

} // namespace

LockFileReader::LockFileReader(QObject *parent)
    : QObject(parent)
{
}

bool LockFileReader::readLockFile(const QString &clientDir)
{
    fields = Fields{unknown, unknown, unknown, unknown, unknown};

    // The folder is used as given: one from the process list carries
    // backslashes, which the file functions accept beside the '/'.
    const QString path = clientDir + QStringLiteral("/lockfile");
    qDebug().noquote() << "lockfile:" << path;

    if (!QFileInfo(path).isFile()) {
        warn(QStringLiteral("请检查游戏是否正在运行并重试.\n如游戏已启动依旧无法获取请重启软件或大厅客户端!"));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        warn(QStringLiteral("文件打开失败!请检查路径并重试!"));
        return false;
    }
    const QString content = QString::fromUtf8(file.readAll());
    file.close();

    // Greedy groups split the content at its last four ':', so the port,
    // the password and the protocol never hold one.
    QRegExp pattern(QStringLiteral("(.*):(.*):(.*):(.*):(.*)"));
    if (!pattern.exactMatch(content)) {
        warn(QStringLiteral("获取失败，请检查游戏是否正在运行！"));
        return false;
    }
    fields = Fields{pattern.cap(1), pattern.cap(2), pattern.cap(3), pattern.cap(4), pattern.cap(5)};

    // The password stays out of the log.
    qDebug().noquote() << QStringLiteral("processName: %1\npid: %2\nport: %3\nprotocol: %4\n")
                              .arg(fields.processName, fields.pid, fields.port, fields.protocol);
    return true;
}

QString LockFileReader::port() const
{
    return fields.port;
}

QString LockFileReader::password() const
{
    return fields.password;
}
