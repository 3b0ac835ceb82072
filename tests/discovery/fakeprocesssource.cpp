#include "fakeprocesssource.h"

#include <algorithm>

#include "discovery/commandline.h"

bool FakeProcessSource::listProcesses(std::vector<ProcessEntry> &entries)
{
    ++listed;
    if (machine.snapshotFails)
        return false;
    for (const auto &process : machine.processes)
        entries.push_back({process.first.toStdWString(), process.second});
    return true;
}

ProcessSource::Handle FakeProcessSource::openProcess(std::uint32_t pid, OpenFailure &failure)
{
    if (machine.openDenied.contains(pid)) {
        failure = OpenFailure::Denied;
        return noProcess;
    }
    if (machine.unopenable.contains(pid)) {
        failure = OpenFailure::Failed;
        return noProcess;
    }
    open.insert(nextHandle, pid);
    return nextHandle++;
}

void FakeProcessSource::closeProcess(Handle process)
{
    if (open.remove(process) != 1)
        badCloses.append(QStringLiteral("closed handle %1, which is not open").arg(process));
}

std::size_t FakeProcessSource::imageFileName(Handle process, wchar_t *buffer,
                                             std::size_t capacity)
{
    if (!open.contains(process))
        return 0;
    const quint32 pid = open.value(process);
    if (!machine.imagePaths.contains(pid))
        return 0;
    return writeTerminated(machine.imagePaths.value(pid).toStdWString(), buffer, capacity);
}

std::size_t FakeProcessSource::logicalDriveStrings(wchar_t *buffer, std::size_t capacity)
{
    std::wstring list;
    for (const QString &root : machine.driveRoots)
        list += root.toStdWString() + L'\0';
    // The list's closing terminator is not counted; a list that does not
    // fit is not written, and the length it needs is returned instead.
    if (list.size() + 1 > capacity)
        return list.size() + 1;
    list.copy(buffer, list.size());
    buffer[list.size()] = L'\0';
    return list.size();
}

std::size_t FakeProcessSource::dosDeviceName(const wchar_t *driveName, wchar_t *buffer,
                                             std::size_t capacity)
{
    const QString drive = QString::fromWCharArray(driveName);
    asked.append(drive);
    if (!machine.devices.contains(drive))
        return 0;
    // The answer is a list of strings closed by an empty one; the count
    // includes both terminators.
    const std::wstring device = machine.devices.value(drive).toStdWString();
    if (device.size() + 2 > capacity)
        return 0;
    device.copy(buffer, device.size());
    buffer[device.size()] = L'\0';
    buffer[device.size() + 1] = L'\0';
    return device.size() + 2;
}

// Kept as Windows keeps it, one line, and split by its rules.
ProcessSource::CommandLineRead FakeProcessSource::commandLine(Handle process,
                                                              std::vector<std::wstring> &arguments)
{
    if (!open.contains(process))
        return CommandLineRead::Failed;
    const quint32 pid = open.value(process);
    linesAsked.append(pid);
    if (machine.commandLineDenied.contains(pid))
        return CommandLineRead::Denied;
    if (!machine.commandLines.contains(pid))
        return CommandLineRead::Failed;
    arguments = splitWindowsCommandLine(machine.commandLines.value(pid).toStdWString());
    return CommandLineRead::Read;
}

bool FakeProcessSource::processRuns(std::uint32_t pid)
{
    if (machine.openDenied.contains(pid))
        return true;
    if (machine.unopenable.contains(pid))
        return false;
    return std::any_of(machine.processes.cbegin(), machine.processes.cend(),
                       [pid](const QPair<QString, quint32> &process) { return process.second == pid; });
}

QStringList FakeProcessSource::handleFaults() const
{
    QStringList faults = badCloses;
    for (auto it = open.cbegin(); it != open.cend(); ++it)
        faults.append(QStringLiteral("handle %1 of process %2 left open").arg(it.key()).arg(it.value()));
    return faults;
}
