#ifndef OWNCLIENTSSOURCE_H
#define OWNCLIENTSSOURCE_H

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

#include "discovery/procfsprocesssource.h"

// This machine's processes as if the test's clients were the only ones:
// the tests say what the window lists and chooses, which clients of other
// programs on the machine (another test's, a benchmark's) must not change.
class OwnClientsSource : public ProcfsProcessSource
{
public:
    explicit OwnClientsSource(const QStringList &folders) : folders(folders) {}

    bool listProcesses(std::vector<ProcessEntry> &entries) override
    {
        std::vector<ProcessEntry> all;
        if (!ProcfsProcessSource::listProcesses(all))
            return false;
        for (const ProcessEntry &entry : all) {
            const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry.pid)).symLinkTarget();
            if (std::any_of(folders.cbegin(), folders.cend(), [&exe](const QString &folder) { return exe.startsWith(folder); }))
                entries.push_back(entry);
        }
        return true;
    }

private:
    const QStringList folders;
};

#endif
