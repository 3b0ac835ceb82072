#include "childprocess.h"

#include "measure.h"

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

volatile pid_t runningChild = 0;

struct Spawn
{
    std::vector<QByteArray> env;
    std::vector<char *> envp;
    std::vector<char *> argvp;
    posix_spawn_file_actions_t actions;

    Spawn(const QList<QByteArray> &argv, const QList<QByteArray> &extraEnv)
    {
        for (char **entry = environ; *entry; ++entry) {
            const QByteArray variable(*entry);
            const QByteArray name = variable.left(variable.indexOf('=') + 1);
            bool replaced = false;
            for (const QByteArray &extra : extraEnv)
                replaced = replaced || extra.startsWith(name);
            if (!replaced)
                env.push_back(variable);
        }
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        for (QByteArray &variable : env)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        for (const QByteArray &arg : argv)
            argvp.push_back(const_cast<char *>(arg.constData()));
        argvp.push_back(nullptr);
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    ~Spawn() { posix_spawn_file_actions_destroy(&actions); }

    pid_t start()
    {
        pid_t pid = 0;
        const bool searchPath = !QByteArray(argvp.front()).contains('/');
        const int error = searchPath
            ? posix_spawnp(&pid, argvp.front(), &actions, nullptr, argvp.data(), envp.data())
            : posix_spawn(&pid, argvp.front(), &actions, nullptr, argvp.data(), envp.data());
        return error == 0 ? pid : 0;
    }
};

int waitExit(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

ChildRun runChild(const QList<QByteArray> &argv, const QList<QByteArray> &extraEnv,
                  const std::function<void(const QByteArray &line)> &onLine)
{
    ChildRun run;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return run;
    Spawn spawn(argv, extraEnv);
    posix_spawn_file_actions_adddup2(&spawn.actions, pipeEnds[1], STDOUT_FILENO);

    run.spawnedAtNs = Measure::nowNs();
    const pid_t pid = spawn.start();
    close(pipeEnds[1]);
    if (pid == 0) {
        close(pipeEnds[0]);
        return run;
    }
    runningChild = pid;
    char buffer[65536];
    int lineStart = 0;
    for (;;) {
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n > 0)
            run.output.append(buffer, int(n));
        else if (n == 0 || errno != EINTR)
            break;
        for (int end; onLine && (end = run.output.indexOf('\n', lineStart)) >= 0; lineStart = end + 1)
            onLine(run.output.mid(lineStart, end - lineStart));
    }
    close(pipeEnds[0]);
    run.exitCode = waitExit(pid);
    run.wallNs = Measure::nowNs() - run.spawnedAtNs;
    runningChild = 0;
    return run;
}

pid_t startChild(const QList<QByteArray> &argv, const QList<QByteArray> &extraEnv)
{
    Spawn spawn(argv, extraEnv);
    posix_spawn_file_actions_addopen(&spawn.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    return spawn.start();
}

pid_t currentChild()
{
    return runningChild;
}
