#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "discovery/clientdiscovery.h"
#include "discovery/lockfilereader.h"
#include "discovery/procfsprocesssource.h"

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

QTEST_GUILESS_MAIN(TestClientDiscovery)
#include "tst_clientdiscovery.moc"
