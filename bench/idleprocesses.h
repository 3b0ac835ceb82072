#ifndef IDLEPROCESSES_H
#define IDLEPROCESSES_H

#include <sys/types.h>
#include <vector>

// A crowd of idle processes (`sleep`) for the discovery and look figures, so
// that the process table looks like a busy desktop's. They are bounded three ways:
// a fixed count, a time limit of their own (each sleeps `lifetimeS` at
// most), and the kernel ends each one when the runner dies, however it dies.
// All share one process group, which stop() and the runner's Ctrl-C handler
// kill in one call.
class IdleProcesses
{
public:
    IdleProcesses() = default;
    ~IdleProcesses() { stop(); }
    IdleProcesses(const IdleProcesses &) = delete;
    IdleProcesses &operator=(const IdleProcesses &) = delete;

    // False when not all of them could be started; those that were are
    // stopped again.
    bool start(int count, int lifetimeS);
    void stop();

    // The group of the running crowd, for the signal handler; 0 if none.
    static pid_t group();

private:
    // Until a process has replaced itself with `sleep`, /proc shows it as a
    // copy of the runner; wait for that so that every walk sees the same table.
    bool waitUntilExecuted() const;

    std::vector<pid_t> pids;
};

#endif
