#include "discovery/procfsprocesssource.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The target of a symbolic link relative to a folder descriptor; empty when
// it cannot be read (the process is gone, or belongs to another user).
QByteArray readLink(int folder, const char *name)
{
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = readlinkat(folder, name, target.data(), std::size_t(target.size()));
    // A target that fills the buffer may have been cut short.
    if (length <= 0 || length >= target.size())
        return QByteArray();
    target.truncate(int(length));
    return target;
}

// The first word of the process's command line: argv[0], as it was started.
QByteArray commandName(int procFolder, const QByteArray &pid)
{
    const int file = openat(procFolder, QByteArray(pid + "/cmdline").constData(),
                            O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return QByteArray();
    QByteArray line(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = read(file, line.data(), std::size_t(line.size()));
    close(file);
    if (length <= 0)
        return QByteArray();
    line.truncate(int(length));
    return line.left(line.indexOf('\0'));
}

QByteArray fileName(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

std::wstring decoded(const QByteArray &localPath)
{
    return QFile::decodeName(localPath).toStdWString();
}

// The process's executable file name; empty for kernel threads and for
// processes that ended while the list was read.
std::wstring processName(int procFolder, const QByteArray &pid)
{
    QByteArray executable = readLink(procFolder, QByteArray(pid + "/exe").constData());
    if (executable.isEmpty())
        executable = commandName(procFolder, pid);
    return decoded(fileName(executable));
}

bool isProcessId(const char *name)
{
    if (*name == '\0')
        return false;
    for (; *name != '\0'; ++name) {
        if (*name < '0' || *name > '9')
            return false;
    }
    return true;
}

bool isRefusal(int error)
{
    return error == EACCES || error == EPERM;
}

// What a failed open or read of a process's file means.
ProcessSource::CommandLineRead readFailure(int error)
{
    return isRefusal(error) ? ProcessSource::CommandLineRead::Denied
                            : ProcessSource::CommandLineRead::Failed;
}

} // namespace

bool ProcfsProcessSource::listProcesses(std::vector<ProcessEntry> &entries)
{
    DIR *proc = opendir("/proc");
    if (!proc)
        return false;
    const int procFolder = dirfd(proc);
    while (const dirent *entry = readdir(proc)) {
        if (!isProcessId(entry->d_name))
            continue;
        const QByteArray pid(entry->d_name);
        const std::wstring name = processName(procFolder, pid);
        if (!name.empty())
            entries.push_back({name, std::uint32_t(std::strtoul(entry->d_name, nullptr, 10))});
    }
    closedir(proc);
    return true;
}

ProcessSource::Handle ProcfsProcessSource::openProcess(std::uint32_t pid, OpenFailure &failure)
{
    const QByteArray folder = "/proc/" + QByteArray::number(pid);
    const int process = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (process >= 0)
        return Handle(process);
    failure = isRefusal(errno) ? OpenFailure::Denied : OpenFailure::Failed;
    return noProcess;
}

void ProcfsProcessSource::closeProcess(Handle process)
{
    close(int(process));
}

std::size_t ProcfsProcessSource::imageFileName(Handle process, wchar_t *buffer,
                                               std::size_t capacity)
{
    const QByteArray executable = readLink(int(process), "exe");
    if (executable.isEmpty())
        return 0;
    return writeTerminated(decoded(executable), buffer, capacity);
}

std::size_t ProcfsProcessSource::logicalDriveStrings(wchar_t *, std::size_t)
{
    return 0;
}

std::size_t ProcfsProcessSource::dosDeviceName(const wchar_t *, wchar_t *, std::size_t)
{
    return 0;
}

ProcessSource::CommandLineRead ProcfsProcessSource::commandLine(Handle process,
                                                                std::vector<std::wstring> &arguments)
{
    const int file = openat(int(process), "cmdline", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return readFailure(errno);
    // The file has no size to ask for: read until its end.
    QByteArray content;
    char chunk[4096];
    int readError = 0;
    for (;;) {
        const ssize_t length = read(file, chunk, sizeof chunk);
        if (length > 0)
            content.append(chunk, int(length));
        else if (length == 0 || errno != EINTR) {
            readError = length < 0 ? errno : 0;
            break;
        }
    }
    close(file);
    if (readError != 0)
        return readFailure(readError);
    // A process that has ended, or has not yet started its program, has none.
    if (content.isEmpty())
        return CommandLineRead::Failed;
    if (content.endsWith('\0'))
        content.chop(1);
    arguments.clear();
    for (const QByteArray &argument : content.split('\0'))
        arguments.push_back(decoded(argument));
    return CommandLineRead::Read;
}
