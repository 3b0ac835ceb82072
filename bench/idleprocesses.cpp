/*
 * Forks a crowd of children that each turn into `sleep`, waits until /proc names them so, and
 * later kills and reaps them. The first child's pid is the id of the group the others join, and
 * crowdGroup hands it to a signal handler through group(). The pids kept by start() are what
 * stop() waits for.
 */
#include "idleprocesses.h"

#include "measure.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile pid_t crowdGroup = 0;

[[noreturn]] void becomeIdle(pid_t runner, pid_t group, int lifetimeS, const sigset_t &mask)
{
    setpgid(0, group);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != runner) // the runner died before the line above
        _exit(0);
    // The runner's handlers and blocked signals must not follow into sleep.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%d", lifetimeS);
    execlp("sleep", "sleep", seconds, static_cast<char *>(nullptr));
    // Reached only when the exec failed; _exit() skips the exit handlers and unflushed stdio
    // copied from the runner.
    _exit(127);
}

} // namespace

bool IdleProcesses::start(int count, int lifetimeS)
{
    const pid_t runner = getpid();
    pids.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // No Ctrl-C between the fork and the child's own set-up: the
        // handler would run in the child.
        sigset_t all;
        sigset_t previous;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &previous);
        // The first child gets 0 and leads a new group under its own pid; the later ones join
        // that.
        const pid_t group = pids.empty() ? 0 : pids.front();
        const pid_t pid = fork();
        if (pid == 0)
            becomeIdle(runner, group, lifetimeS, previous);
        if (pid > 0) {
            setpgid(pid, group == 0 ? pid : group); // whichever side runs first
            pids.push_back(pid);
            if (group == 0)
                crowdGroup = pid;
        }
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        if (pid < 0) {
            stop();
            return false;
        }
    }
    return waitUntilExecuted();
}

bool IdleProcesses::waitUntilExecuted() const
{
    const std::int64_t deadline = Measure::nowNs() + 10'000'000'000;
    for (const pid_t pid : pids) {
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%d/comm", int(pid));
        for (;;) {
            char name[32] = {};
            if (std::FILE *comm = std::fopen(path, "r")) {
                std::fgets(name, sizeof name, comm);
                std::fclose(comm);
            }
            // The kernel ends comm with a newline. A failed open leaves the name empty, so it is
            // tried again until the deadline all pids share.
            if (std::string_view(name) == "sleep\n")
                break;
            if (Measure::nowNs() > deadline)
                return false;
            usleep(1000);
        }
    }
    return true;
}

void IdleProcesses::stop()
{
    if (pids.empty())
        return;
    kill(-pids.front(), SIGKILL);
    // Cleared before the reaping: once reaped, the id can go to a new group, which the handler
    // would then kill.
    crowdGroup = 0;
    for (const pid_t pid : pids) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    pids.clear();
}

pid_t IdleProcesses::group()
{
    return crowdGroup;
}
