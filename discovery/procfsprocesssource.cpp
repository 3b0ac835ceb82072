#include "discovery/procfsprocesssource.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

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

// The names read by earlier lists, by process id. A name costs a read of
// the process's executable link; a look for clients every couple of seconds
// over hundreds of processes spent nearly all its time reading names it had
// read before. A process keeps its name until it replaces its program
// (exec), which it does mostly soon after it starts (a shell's child, the
// simulated client becoming LeagueClient.exe): a name is read on every list
// while its process is new to the lists (first seen less than settlingFor
// ago), and then again whenever its last read is older than trustedFor: a
// program replaced later is seen within that time.
// Kernel threads and ended processes, named by the empty string, are kept
// alike.
class NameCache
{
public:
    std::wstring name(int procFolder, const char *pid, std::uint32_t id, Clock::time_point now)
    {
        const auto found = entries.find(id);
        if (found != entries.end()) {
            Entry &entry = found->second;
            entry.seenOnList = list;
            if (now - entry.firstSeen >= settlingFor && now - entry.readAt < trustedFor)
                return entry.name;
            entry.name = processName(procFolder, QByteArray(pid));
            entry.readAt = now;
            return entry.name;
        }
        const Entry entry{processName(procFolder, QByteArray(pid)), now, now, list};
        entries.emplace(id, entry);
        return entry.name;
    }
    // Starts a list; forget() then drops the processes it did not see.
    void begin() { ++list; }
    void forget()
    {
        for (auto it = entries.begin(); it != entries.end();)
            it = it->second.seenOnList == list ? std::next(it) : entries.erase(it);
    }

    std::mutex mutex;

private:
    static constexpr std::chrono::seconds settlingFor{5};
    static constexpr std::chrono::seconds trustedFor{60};
    struct Entry
    {
        std::wstring name;
        Clock::time_point firstSeen;
        Clock::time_point readAt;
        unsigned seenOnList = 0;
    };
    std::unordered_map<std::uint32_t, Entry> entries;
    unsigned list = 0;
};

NameCache &names()
{
    static NameCache cache;
    return cache;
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
    NameCache &cache = names();
    const std::lock_guard<std::mutex> lock(cache.mutex);
    cache.begin();
    const Clock::time_point now = Clock::now();
    while (const dirent *entry = readdir(proc)) {
        if (!isProcessId(entry->d_name))
            continue;
        const auto id = std::uint32_t(std::strtoul(entry->d_name, nullptr, 10));
        const std::wstring name = cache.name(procFolder, entry->d_name, id, now);
        if (!name.empty())
            entries.push_back({name, id});
    }
    closedir(proc);
    cache.forget();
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
