#include "discovery/clientdiscovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_WIN
#include "discovery/win32processsource.h"
using SystemProcessSource = Win32ProcessSource;
#else
#include "discovery/procfsprocesssource.h"
using SystemProcessSource = ProcfsProcessSource;
#endif

namespace {

// The translators' context of the texts of this file.
class Texts
{
    Q_DECLARE_TR_FUNCTIONS(ClientDiscovery)
};

const std::wstring uxExeName = L"LeagueClientUx.exe";

std::function<std::unique_ptr<ProcessSource>()> &sourceFactory()
{
    static std::function<std::unique_ptr<ProcessSource>()> factory;
    return factory;
}

std::unique_ptr<ProcessSource> processSource()
{
    if (sourceFactory())
        return sourceFactory()();
    return std::make_unique<SystemProcessSource>();
}

// What is cut off a client's executable path to get its folder: the length
// of "/LeagueClient.exe", whichever separator precedes the name.
const int clientExeSuffixLength = 17;

} // namespace

bool isSameFolder(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
#ifdef Q_OS_WIN
    // Windows takes either separator, and its file names keep their case
    // but are found whatever case they are written in.
    return QDir::cleanPath(QDir::fromNativeSeparators(a))
               .compare(QDir::cleanPath(QDir::fromNativeSeparators(b)), Qt::CaseInsensitive)
        == 0;
#else
    // The system names a process's executable by its real path; a typed
    // folder may go through a symbolic link to the same place.
    const QString realA = QFileInfo(a).canonicalFilePath();
    const QString realB = QFileInfo(b).canonicalFilePath();
    if (!realA.isEmpty() && !realB.isEmpty())
        return realA == realB;
    return QDir::cleanPath(a) == QDir::cleanPath(b);
#endif
}

namespace {

// The folder of an executable's path, whichever separator the system gave.
QString folderOf(const QString &exePath)
{
#ifdef Q_OS_WIN
    const int separator = std::max(exePath.lastIndexOf(QLatin1Char('\\')), exePath.lastIndexOf(QLatin1Char('/')));
#else
    const int separator = exePath.lastIndexOf(QLatin1Char('/'));
#endif
    return separator < 0 ? QString() : exePath.left(separator);
}

} // namespace

QStringList findClientPaths(const QString &exeName, QList<RunningClient> *clients)
{
    const std::unique_ptr<ProcessSource> source = processSource();
    QStringList paths;
    if (clients)
        clients->clear();
    for (const ClientProcesses &found : findClientProcesses(*source, exeName.toStdWString(), uxExeName)) {
        paths.append(QString::fromStdWString(found.path));
        if (clients) {
            clients->append({paths.last(), QList<quint32>(found.clientPids.begin(), found.clientPids.end()),
                             QList<quint32>(found.uxPids.begin(), found.uxPids.end())});
        }
    }
    return paths;
}

bool isProcessRunning(quint32 pid)
{
    return processSource()->processRuns(pid);
}

QString clientFolder(const QString &exePath)
{
    return exePath.size() < clientExeSuffixLength ? exePath : exePath.left(exePath.size() - clientExeSuffixLength);
}

UxLookup readUxCredentials(const QString &clientDir)
{
    const std::unique_ptr<ProcessSource> source = processSource();
    return findUxCredentials(*source, uxExeName, [&clientDir](const std::wstring &exePath) {
        return isSameFolder(folderOf(QString::fromStdWString(exePath)), clientDir);
    });
}

void setProcessSourceFactory(std::function<std::unique_ptr<ProcessSource>()> factory)
{
    sourceFactory() = std::move(factory);
}

QString uxCommandLineDeniedText()
{
    return Texts::tr("无法读取游戏客户端（LeagueClientUx.exe）的启动参数：没有权限。\n"
                     "游戏客户端以管理员身份运行时，请以管理员身份运行本程序，然后重试。");
}
