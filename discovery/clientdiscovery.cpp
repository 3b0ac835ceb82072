#include "discovery/clientdiscovery.h"

#include "discovery/executablepaths.h"

#ifdef Q_OS_WIN
#include "discovery/win32processsource.h"
using SystemProcessSource = Win32ProcessSource;
#else
#include "discovery/procfsprocesssource.h"
using SystemProcessSource = ProcfsProcessSource;
#endif

QStringList findClientPaths(const QString &exeName)
{
    SystemProcessSource source;
    QStringList paths;
    for (const std::wstring &path : findExecutablePaths(source, exeName.toStdWString()))
        paths.append(QString::fromStdWString(path));
    return paths;
}
