#include "tools/simulatedclient/uxcompanion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include <sys/prctl.h>
#include <unistd.h>

const QString UxCompanion::executableName = QStringLiteral("LeagueClientUx.exe");

namespace {

// A token in the shape of the client's: 22 characters of base64url.
QString newToken()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// A port on which nothing listens once this returns: a program that takes
// the Riot Client's pair for the client's is refused there.
quint16 unusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

QStringList UxCompanion::arguments(const QString &clientDir, quint16 port, const QString &password, qint64 appPid,
                                   quint16 decoyPort, const QString &decoyToken)
{
    const QString gameDir = clientDir + QStringLiteral("/../Game");
    const QString logFile = QStringLiteral("%1/Logs/LeagueClient Logs/%2_%3_LeagueClient.log")
                                .arg(gameDir, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh-mm-ss")))
                                .arg(appPid);
    return {
        QStringLiteral("--riotclient-auth-token=") + decoyToken,
        QStringLiteral("--riotclient-app-port=%1").arg(decoyPort),
        QStringLiteral("--riotclient-tencent"),
        QStringLiteral("--no-rads"),
        QStringLiteral("--disable-self-update"),
        QStringLiteral("--region=TENCENT"),
        QStringLiteral("--locale=zh_CN"),
        QStringLiteral("--remoting-auth-token=") + password,
        QStringLiteral("--respawn-command=LeagueClient.exe"),
        QStringLiteral("--respawn-display-name=League of Legends"),
        QStringLiteral("--app-port=%1").arg(port),
        QStringLiteral("--install-directory=") + clientDir,
        QStringLiteral("--app-name=LeagueClient"),
        QStringLiteral("--ux-name=LeagueClientUx"),
        QStringLiteral("--ux-helper-name=LeagueClientUxHelper"),
        QStringLiteral("--log-dir=LeagueClient Logs"),
        QStringLiteral("--crash-reporting="),
        QStringLiteral("--crash-environment=HN1"),
        QStringLiteral("--app-log-file-path=") + logFile,
        QStringLiteral("--app-pid=%1").arg(appPid),
        QStringLiteral("--output-base-dir=") + gameDir,
        QStringLiteral("--no-proxy-server"),
    };
}

UxCompanion::~UxCompanion()
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished();
}

bool UxCompanion::start(const QString &clientDir, quint16 port, const QString &password)
{
    // Process discovery goes by the executable's file name.
    const QString target = QDir(clientDir).filePath(executableName);
    QFile::remove(target);
    if (!QFile::copy(QCoreApplication::applicationFilePath(), target)) {
        error = QStringLiteral("cannot copy the program to ") + target;
        return false;
    }
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(target, arguments(QDir(clientDir).absolutePath(), port, password,
                                    QCoreApplication::applicationPid(), unusedPort(), newToken()));
    if (!process.waitForStarted()) {
        error = QStringLiteral("cannot start ") + target + QStringLiteral(": ") + process.errorString();
        return false;
    }
    return true;
}

bool isUxCompanion(const char *argv0)
{
    return QFileInfo(QFile::decodeName(argv0)).fileName() == UxCompanion::executableName;
}

int runAsCompanion(int argc, char *argv[])
{
    // Ends with the program that started it, as a window does with its
    // client, also when that one is killed.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    static const char appPid[] = "--app-pid=";
    for (int i = 1; i < argc; ++i) {
        // Started by a program that has already ended.
        if (std::strncmp(argv[i], appPid, sizeof appPid - 1) == 0
            && std::atoll(argv[i] + sizeof appPid - 1) != static_cast<long long>(getppid()))
            return 0;
    }
    for (;;)
        pause();
}
