#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "discovery/clientdiscovery.h"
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
    void processThatEndedHasNoPath();

private:
    QString copyIdleProgram(const QString &folder, const QString &name);
    QProcess *start(const QString &program);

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

QProcess *TestClientDiscovery::start(const QString &program)
{
    processes.push_back(std::make_unique<QProcess>());
    QProcess *process = processes.back().get();
    process->start(program, QStringList{QStringLiteral("600")});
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
    const ProcessSource::Handle handle = source.openProcess(std::uint32_t(client->processId()));
    QVERIFY(handle != ProcessSource::noProcess);
    wchar_t path[260] = {};
    QVERIFY(source.imageFileName(handle, path, 260) > 0);
    QCOMPARE(QString::fromWCharArray(path), clientPath);

    client->kill();
    QVERIFY(client->waitForFinished());
    QCOMPARE(source.imageFileName(handle, path, 260), std::size_t(0));
    source.closeProcess(handle);

    QVERIFY(!findClientPaths(QStringLiteral("LeagueClient.exe")).contains(clientPath));
}

QTEST_GUILESS_MAIN(TestClientDiscovery)
#include "tst_clientdiscovery.moc"
