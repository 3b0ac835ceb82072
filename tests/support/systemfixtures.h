#ifndef SYSTEMFIXTURES_H
#define SYSTEMFIXTURES_H

#include <QProcess>
#include <QString>
#include <QStringList>

// The id of a process that was started and has ended since; 0 when none
// could be run.
inline quint32 endedProcessId()
{
    QProcess process;
    process.start(QStringLiteral("/bin/true"), QStringList());
    if (!process.waitForStarted())
        return 0;
    const auto pid = quint32(process.processId());
    return process.waitForFinished() ? pid : 0;
}

// A file that nobody may open for reading, whatever the rights: root reads
// a file of mode 0 all the same, but not a write-only file of the kernel's.
inline QString unopenableFile()
{
    return QStringLiteral("/proc/sys/vm/drop_caches");
}

#endif
