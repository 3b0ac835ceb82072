#ifndef CLIENTDISCOVERY_H
#define CLIENTDISCOVERY_H

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "discovery/executablepaths.h"

class ProcessSource;

// One running client: the path the list shows it by, and the processes
// that run from its folder.
struct RunningClient
{
    QString exePath;
    QList<quint32> clientPids; // exeName, LeagueClient.exe for the window's list
    QList<quint32> uxPids;     // LeagueClientUx.exe, its window
};

// The running clients as the path list shows them: each by the full path
// of exeName in its folder, whether that program runs or only the client's
// window, LeagueClientUx.exe, does (as in the Chinese servers' build, which
// may run without it). Each path once, in the order in which the system
// lists the first process of it; an entry is empty for the processes whose
// path could not be read. When `clients` is given, it is set to the same
// entries with the processes behind each. One listing of the processes.
QStringList findClientPaths(const QString &exeName, QList<RunningClient> *clients = nullptr);

// Whether the process of that id runs: there, not ended, and a process
// rather than a thread. One that this program may not look at runs.
bool isProcessRunning(quint32 pid);

// The folder of a client, from the path of its LeagueClient.exe as the list
// shows it or as the user typed it: the path less its last 17 characters,
// the length of "/LeagueClient.exe". The name is not compared, so either
// separator works; a path too short to hold it is taken whole.
QString clientFolder(const QString &exePath);

// Whether two paths name the same folder, as this system compares them: on
// Windows without regard to case or to the kind of separator, elsewhere
// after symbolic links are followed.
bool isSameFolder(const QString &a, const QString &b);

// The client API's credentials as a LeagueClientUx.exe running from a
// client's folder (compared as this system compares folders: on Windows
// without regard to case or to the kind of separator) was started with
// them: the way to reach a client that keeps no lockfile.
UxLookup readUxCredentials(const QString &clientDir);

// What the user is told when the command line is there but may not be read:
// the client runs with higher rights than this program. Two lines, in the
// window's language.
QString uxCommandLineDeniedText();

// Tests put a source of their own in place of the system's; an empty
// function restores the system's.
void setProcessSourceFactory(std::function<std::unique_ptr<ProcessSource>()> factory);

#endif
