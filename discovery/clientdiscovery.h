#ifndef CLIENTDISCOVERY_H
#define CLIENTDISCOVERY_H

#include <QString>
#include <QStringList>

// Full executable paths of the running processes whose executable file is
// named exeName, without duplicates, in the order the system lists them.
// An entry is empty for a process whose path could not be read.
QStringList findClientPaths(const QString &exeName);

#endif
