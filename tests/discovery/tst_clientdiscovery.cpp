#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "discovery/clientcredentials.h"
#include "discovery/clientdiscovery.h"
#include "discovery/lockfilereader.h"
#include "discovery/procfsprocesssource.h"
#include "systemfixtures.h"

// The search against this machine's real processes: an idle program copied
// under the client's name stands in for a running client.
class TestClientDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void findsRunningClient();
    void findsTheSimulatedClientAndItsLockfile();
    void processThatEndedHasNoPath();
    void listsFollowProcessesThatStartAndChangeTheirProgram();
    void processRuns_data();
    void processRuns();
    void processThatMayNotBeLookedAtRuns();

private:
    QString copyIdleProgram(const QString &folder, const QString &name);
    QProcess *start(const QString &program, const QStringList &arguments = {QStringLiteral("600")});

    std::unique_ptr<QTemporaryDir> dir;
    std::vector<std::unique_ptr<QProcess>> processes;
};

void TestClientDiscovery::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestClientDiscovery::cleanup()
{
    for (const auto &process : processes) {
        process->kill();
        process->waitForFinished();
    }
    processes.clear();
    dir.reset();
}

// A copy of sleep(1) under the given name; returns its full path as the
// system reports it (symbolic links in the temporary folder resolved).
QString TestClientDiscovery::copyIdleProgram(const QString &folder, const QString &name)
{
    const QString folderPath = dir->filePath(folder);
    if (!QDir().mkpath(folderPath))
        return QString();
    const QString path = folderPath + QLatin1Char('/') + name;
    if (!QFile::copy(QStringLiteral("/bin/sleep"), path))
        return QString();
    return QFileInfo(path).canonicalFilePath();
}

QProcess *TestClientDiscovery::start(const QString &program, const QStringList &arguments)
{
    processes.push_back(std::make_unique<QProcess>());
    QProcess *process = processes.back().get();
    process->start(program, arguments);
    return process->waitForStarted() ? process : nullptr;
}

void TestClientDiscovery::findsRunningClient()
{
    const QString clientPath = copyIdleProgram(QStringLiteral("Riot Games/League of Legends"),
                                               QStringLiteral("LeagueClient.exe"));
    const QString otherPath = copyIdleProgram(QStringLiteral("other"),
                                              QStringLiteral("leagueclient.exe"));
    QVERIFY(!clientPath.isEmpty() && !otherPath.isEmpty());
    QVERIFY(start(clientPath));
    QVERIFY(start(clientPath));
    QVERIFY(start(otherPath));

    // Other programs on this machine may run a LeagueClient.exe of their
    // own; only this test's processes are looked at.
    const QStringList paths = findClientPaths(QStringLiteral("LeagueClient.exe"));
    QCOMPARE(paths.count(clientPath), 1);
    QVERIFY2(!paths.contains(otherPath), qPrintable(paths.join(QLatin1Char('\n'))));

    // The controller finds the client's folder by cutting "/LeagueClient.exe".
    const QString folder = clientPath.chopped(17);
    QCOMPARE(folder, QFileInfo(clientPath).absolutePath());
}

// The simulated game client runs as LeagueClient.exe in its folder and
// keeps its lockfile there, as the real one does.
void TestClientDiscovery::findsTheSimulatedClientAndItsLockfile()
{
    QProcess *client = start(QStringLiteral(SIMULATED_CLIENT_PROGRAM),
                             {QStringLiteral("--dir"), dir->path()});
    QVERIFY(client);
    const QString lockfile = dir->filePath(QStringLiteral("lockfile"));
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(lockfile); }, 10000));

    const QString clientPath = QFileInfo(dir->filePath(QStringLiteral("LeagueClient.exe"))).canonicalFilePath();
    const QStringList paths = findClientPaths(QStringLiteral("LeagueClient.exe"));
    QCOMPARE(paths.count(clientPath), 1);

    const QString folder = clientPath.chopped(17);
    QVERIFY(QFileInfo(folder + QStringLiteral("/lockfile")).isFile());
    LockFileReader reader(nullptr);
    QVERIFY(reader.readLockFile(folder));
    QFile file(lockfile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(reader.port(), QString::fromUtf8(file.readAll()).section(QLatin1Char(':'), 2, 2));
    QCOMPARE(reader.lastRead().fields.pid, QString::number(client->processId()));
    const ClientCredentials running = readClientCredentials(clientPath);
    QVERIFY(running.found());
    QCOMPARE(running.port, reader.port());

    // Killed outright, it leaves its lockfile behind, naming a process that
    // no longer runs: no client.
    client->kill();
    QVERIFY(client->waitForFinished());
    QVERIFY(QFile::exists(lockfile));
    QCOMPARE(readClientCredentials(clientPath).outcome, ClientCredentials::Outcome::NoClient);
}

// A process may end between being listed and being read, as clients do
// when they restart; its folder handle then yields no path.
void TestClientDiscovery::processThatEndedHasNoPath()
{
    const QString clientPath = copyIdleProgram(QStringLiteral("client"),
                                               QStringLiteral("LeagueClient.exe"));
    QVERIFY(!clientPath.isEmpty());
    QProcess *client = start(clientPath);
    QVERIFY(client);

    ProcfsProcessSource source;
    const auto pid = std::uint32_t(client->processId());
    ProcessSource::OpenFailure failure = ProcessSource::OpenFailure::Denied;
    const ProcessSource::Handle handle = source.openProcess(pid, failure);
    QVERIFY(handle != ProcessSource::noProcess);
    wchar_t path[260] = {};
    QVERIFY(source.imageFileName(handle, path, 260) > 0);
    QCOMPARE(QString::fromWCharArray(path), clientPath);

    client->kill();
    QVERIFY(client->waitForFinished());
    QCOMPARE(source.imageFileName(handle, path, 260), std::size_t(0));
    source.closeProcess(handle);
    // Gone, which is no refusal: the search must not advise running as
    // administrator for it.
    QCOMPARE(source.openProcess(pid, failure), ProcessSource::noProcess);
    QCOMPARE(failure, ProcessSource::OpenFailure::Failed);

    QVERIFY(!findClientPaths(QStringLiteral("LeagueClient.exe")).contains(clientPath));
}

// Names are kept from one list to the next, but a list still sees a process
// that started since the last one, one that replaced its program (a shell
// that execs the client, as the simulated client replaces itself with its
// copy named LeagueClient.exe) and one that ended.
void TestClientDiscovery::listsFollowProcessesThatStartAndChangeTheirProgram()
{
    const QString clientPath = copyIdleProgram(QStringLiteral("client"), QStringLiteral("LeagueClient.exe"));
    const QString laterPath = copyIdleProgram(QStringLiteral("later"), QStringLiteral("LeagueClient.exe"));
    QVERIFY(!clientPath.isEmpty() && !laterPath.isEmpty());
    const auto listed = [](const QString &path) { return findClientPaths(QStringLiteral("LeagueClient.exe")).count(path); };

    // A shell that becomes the client some time after it started: listed
    // while it is still the shell, and again once it is the client.
    QProcess *shell = start(QStringLiteral("/bin/sh"),
                            {QStringLiteral("-c"), QStringLiteral("sleep 0.5; exec \"$0\" 600"), clientPath});
    QVERIFY(shell);
    QCOMPARE(listed(clientPath), 0);
    QVERIFY(QTest::qWaitFor([&] { return listed(clientPath) == 1; }, 5000));

    // Started since the last list.
    QProcess *later = start(laterPath);
    QVERIFY(later);
    QCOMPARE(listed(laterPath), 1);

    // Ended since.
    later->kill();
    QVERIFY(later->waitForFinished());
    QCOMPARE(listed(laterPath), 0);
    QCOMPARE(listed(clientPath), 1);
}

enum class Subject { ThisProgram, OtherProgram, Ended, Zombie, Thread, IdZero };
Q_DECLARE_METATYPE(Subject)

// Whether a process runs, from /proc: through the source, and through the
// function the program calls.
void TestClientDiscovery::processRuns_data()
{
    QTest::addColumn<Subject>("subject");
    QTest::addColumn<bool>("runs");

    QTest::newRow("this program") << Subject::ThisProgram << true;
    QTest::newRow("another program") << Subject::OtherProgram << true;
    QTest::newRow("a process that ended") << Subject::Ended << false;
    // Ended, its exit code not yet taken by its parent: still in /proc.
    QTest::newRow("a zombie") << Subject::Zombie << false;
    // A thread's id opens a /proc folder too, but names no process.
    QTest::newRow("a thread of this program") << Subject::Thread << false;
    QTest::newRow("id 0") << Subject::IdZero << false;
}

void TestClientDiscovery::processRuns()
{
    QFETCH(Subject, subject);
    QFETCH(bool, runs);

    quint32 pid = 0;
    pid_t zombie = 0;
    std::promise<void> threadMayEnd;
    std::thread thread;
    switch (subject) {
    case Subject::ThisProgram:
        pid = quint32(QCoreApplication::applicationPid());
        break;
    case Subject::OtherProgram: {
        QProcess *other = start(QStringLiteral("/bin/sleep"));
        QVERIFY(other);
        pid = quint32(other->processId());
        break;
    }
    case Subject::Ended:
        pid = endedProcessId();
        QVERIFY(pid != 0);
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)));
        break;
    case Subject::Zombie: {
        zombie = fork();
        QVERIFY(zombie >= 0);
        if (zombie == 0)
            _exit(0);
        pid = quint32(zombie);
        const auto state = [pid] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            // "pid (name) state ...": the name may hold anything but ends at the last ')'.
            const QByteArray line = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
            return line.mid(line.lastIndexOf(") ") + 2, 1);
        };
        QVERIFY(QTest::qWaitFor([&] { return state() == "Z"; }, 5000));
        break;
    }
    case Subject::Thread: {
        std::promise<pid_t> id;
        std::future<pid_t> idTaken = id.get_future();
        thread = std::thread([&id, mayEnd = threadMayEnd.get_future()] {
            id.set_value(gettid());
            mayEnd.wait();
        });
        pid = quint32(idTaken.get());
        break;
    }
    case Subject::IdZero:
        break;
    }

    const bool fromSource = ProcfsProcessSource().processRuns(pid);
    const bool fromProgram = isProcessRunning(pid);
    const bool inProc = QFileInfo::exists(QStringLiteral("/proc/%1/status").arg(pid));
    if (thread.joinable()) {
        threadMayEnd.set_value();
        thread.join();
    }
    if (zombie > 0)
        QCOMPARE(waitpid(zombie, nullptr, 0), zombie);
    // The thread and the zombie are there to be mistaken for processes.
    if (subject == Subject::Thread || subject == Subject::Zombie)
        QVERIFY(inProc);
    QCOMPARE(fromSource, runs);
    QCOMPARE(fromProgram, runs);
}

// A process that this program may not look at runs: there, as far as the
// system lets it be seen. The probe runs as another user in a mount
// namespace whose /proc refuses other users' processes (hidepid=1), and
// looks at this test, and at a process that ended.
void TestClientDiscovery::processThatMayNotBeLookedAtRuns()
{
    QProcess namespaceTry;
    namespaceTry.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                                                   QStringLiteral("private"), QStringLiteral("true")});
    if (!namespaceTry.waitForFinished() || namespaceTry.exitStatus() != QProcess::NormalExit
        || namespaceTry.exitCode() != 0)
        QSKIP("mount namespaces are not open to this test");

    // The build folder may be closed to the other user.
    const QString probe = dir->filePath(QStringLiteral("procruns"));
    QVERIFY(QFile::copy(QStringLiteral(PROCRUNS_PROGRAM), probe));
    QVERIFY(QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                   | QFile::ReadOther | QFile::ExeOther));
    const quint32 ended = endedProcessId();
    QVERIFY(ended != 0);
    const QString self = QString::number(QCoreApplication::applicationPid());

    // Private, so that the mount never reaches this machine's own /proc.
    const QString script = QStringLiteral("mount -t proc -o hidepid=1 proc /proc || exit 77\n"
                                          "exec setpriv --reuid=65534 --regid=65534 --clear-groups -- \"$@\"");
    QProcess run;
    run.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                                          QStringLiteral("private"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                          script, QStringLiteral("sh"), probe, self, QString::number(ended)});
    QVERIFY(run.waitForFinished());
    if (run.exitCode() == 77)
        QSKIP("/proc cannot be mounted in a namespace here");
    QCOMPARE(run.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    // Refused, and so there.
    QVERIFY2(lines.at(0).startsWith(self + QStringLiteral(" runs ")) && !lines.at(0).endsWith(QStringLiteral(" readable")),
             qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).startsWith(QString::number(ended) + QStringLiteral(" gone ")), qPrintable(lines.at(1)));
}

QTEST_GUILESS_MAIN(TestClientDiscovery)
#include "tst_clientdiscovery.moc"
