#include "discovery/procfsprocesssource.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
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

// Whether the machine's processes may have changed since an earlier look:
// /proc/loadavg ends in the number of tasks (threads included) and the last
// process id handed out, "… 1/523 12345". While neither changed, no task
// started (each takes a new id) and none ended (the count would drop).
struct TaskStamp
{
    long tasks = -1;
    long lastPid = -1;
    bool valid() const { return tasks >= 0 && lastPid >= 0; }
    bool operator==(const TaskStamp &other) const { return tasks == other.tasks && lastPid == other.lastPid; }
};

TaskStamp taskStamp()
{
    TaskStamp stamp;
    const int file = open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return stamp;
    char text[128] = {};
    const ssize_t length = read(file, text, sizeof text - 1);
    close(file);
    const char *slash = length > 0 ? std::strchr(text, '/') : nullptr;
    if (!slash)
        return stamp;
    char *end = nullptr;
    const long tasks = std::strtol(slash + 1, &end, 10);
    if (end == slash + 1 || *end != ' ')
        return stamp;
    const char *pidText = end + 1;
    const long lastPid = std::strtol(pidText, &end, 10);
    if (end == pidText)
        return stamp;
    return {tasks, lastPid};
}

// What earlier lists read, kept for the next. A look for clients every
// couple of seconds over hundreds of processes spent nearly all its time in
// the kernel's walk of /proc and in reading each process's executable link.
// So:
// - While no process started or ended (taskStamp()), the last list stands,
//   and /proc is not walked.
// - A name is kept by process id. A process keeps its name until it
//   replaces its program (exec), which it does mostly soon after it starts
//   (a shell's child, the simulated client becoming LeagueClient.exe): a
//   name is read on every list while its process is new to the lists
//   (first seen less than settlingFor ago), and then again once its last
//   read is older than trustedFor, so that a program replaced later is seen
//   within that time. A list is walked anew whenever a name is due.
// Kernel threads and ended processes, named by the empty string, are kept
// alike.
class ProcessCache
{
public:
    bool list(std::vector<ProcessEntry> &entries)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        const Clock::time_point now = Clock::now();
        // Taken before the walk: a process that starts during it changes
        // the stamp, and the next list walks again.
        const TaskStamp stamp = taskStamp();
        if (stamp.valid() && stamp == lastStamp && now < due) {
            entries.insert(entries.end(), lastList.cbegin(), lastList.cend());
            return true;
        }
        if (!walk(now))
            return false;
        lastStamp = stamp;
        entries.insert(entries.end(), lastList.cbegin(), lastList.cend());
        return true;
    }

private:
    static constexpr std::chrono::seconds settlingFor{5};
    static constexpr std::chrono::seconds trustedFor{60};
    struct Entry
    {
        std::wstring name;
        Clock::time_point firstSeen;
        Clock::time_point readAt;
        unsigned seenOnWalk = 0;
    };

    bool walk(Clock::time_point now)
    {
        if (proc)
            rewinddir(proc);
        else
            proc = opendir("/proc");
        if (!proc)
            return false;
        const int procFolder = dirfd(proc);
        ++walks;
        lastList.clear();
        due = Clock::time_point::max();
        while (const dirent *found = readdir(proc)) {
            if (!isProcessId(found->d_name))
                continue;
            const auto id = std::uint32_t(std::strtoul(found->d_name, nullptr, 10));
            const Entry &entry = read(procFolder, found->d_name, id, now);
            const Clock::time_point settled = entry.firstSeen + settlingFor;
            due = std::min(due, settled > now ? now : entry.readAt + trustedFor);
            if (!entry.name.empty())
                lastList.push_back({entry.name, id});
        }
        for (auto it = names.begin(); it != names.end();)
            it = it->second.seenOnWalk == walks ? std::next(it) : names.erase(it);
        return true;
    }

    const Entry &read(int procFolder, const char *pid, std::uint32_t id, Clock::time_point now)
    {
        const auto [found, added] = names.try_emplace(id);
        Entry &entry = found->second;
        entry.seenOnWalk = walks;
        if (added)
            entry.firstSeen = now;
        else if (now - entry.firstSeen >= settlingFor && now - entry.readAt < trustedFor)
            return entry;
        entry.name = processName(procFolder, QByteArray(pid));
        entry.readAt = now;
        return entry;
    }

    std::mutex mutex;
    std::unordered_map<std::uint32_t, Entry> names;
    std::vector<ProcessEntry> lastList;
    TaskStamp lastStamp;
    Clock::time_point due;
    unsigned walks = 0;
    DIR *proc = nullptr; // kept open from one walk to the next
};

ProcessCache &processCache()
{
    static ProcessCache cache;
    return cache;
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

// The value of a "Name:\tvalue" line of a /proc status file; empty when
// it has none.
QByteArray statusField(const QByteArray &status, const char *name)
{
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray &line : status.split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed();
    }
    return QByteArray();
}

} // namespace

bool ProcfsProcessSource::listProcesses(std::vector<ProcessEntry> &entries)
{
    return processCache().list(entries);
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

bool ProcfsProcessSource::processRuns(std::uint32_t pid)
{
    const QByteArray path = "/proc/" + QByteArray::number(pid) + "/status";
    const int file = open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return isRefusal(errno);
    // State and Tgid come in the first few lines.
    QByteArray status(4096, Qt::Uninitialized);
    ssize_t length;
    do
        length = read(file, status.data(), std::size_t(status.size()));
    while (length < 0 && errno == EINTR);
    const int readError = length < 0 ? errno : 0;
    close(file);
    if (length < 0)
        return isRefusal(readError);
    status.truncate(int(length));
    // A thread's id opens a folder of its own, though it is hidden from the
    // list; a lockfile names a process.
    if (statusField(status, "Tgid") != QByteArray::number(pid))
        return false;
    // "Z (zombie)": ended, waiting for its parent to take its exit code;
    // "X (dead)": on its way out.
    const QByteArray state = statusField(status, "State");
    return !state.isEmpty() && !state.startsWith('Z') && !state.startsWith('X');
}
