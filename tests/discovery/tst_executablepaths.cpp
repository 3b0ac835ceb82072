#include <QtTest>

#include "discovery/clientdiscovery.h"
#include "discovery/executablepaths.h"
#include "fakeprocesssource.h"

// The search's own rules, on machines described row by row: which process
// is listed, how a device path becomes a drive path, and what each failure
// of the system leaves in the list.
class TestExecutablePaths : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void search_data();
    void search();
    void clientList_data();
    void clientList();
    void processRunningIsAskedOfTheSource();
    void uxCredentials_data();
    void uxCredentials();
};

namespace {

const QString client = QStringLiteral("LeagueClient.exe");
const QString volume2 = QStringLiteral("\\Device\\HarddiskVolume2");
const QString volume3 = QStringLiteral("\\Device\\HarddiskVolume3");
const QString clientOnVolume3 = volume3 + QStringLiteral("\\Riot Games\\League of Legends\\LeagueClient.exe");
const QString clientOnD = QStringLiteral("D:\\Riot Games\\League of Legends\\LeagueClient.exe");

// A machine with drives C: (volume 2) and D: (volume 3).
FakeMachine twoDrives()
{
    FakeMachine machine;
    machine.driveRoots = QStringList{QStringLiteral("C:\\"), QStringLiteral("D:\\")};
    machine.devices = {{QStringLiteral("C:"), volume2}, {QStringLiteral("D:"), volume3}};
    return machine;
}

// twoDrives() running the given processes, each with its image path.
FakeMachine running(const QList<QPair<QString, QString>> &processes)
{
    FakeMachine machine = twoDrives();
    quint32 pid = 100;
    for (const auto &process : processes) {
        machine.processes.append({process.first, pid});
        machine.imagePaths.insert(pid, process.second);
        pid += 4;
    }
    return machine;
}

FakeMachine clientOnVolume3Running()
{
    return running({{client, clientOnVolume3}});
}

const QString ux = QStringLiteral("LeagueClientUx.exe");
const QString uxOnVolume3 = volume3 + QStringLiteral("\\Riot Games\\League of Legends\\LeagueClientUx.exe");
const QString otherUxOnVolume2 = volume2 + QStringLiteral("\\WeGameApps\\英雄联盟\\LeagueClient\\LeagueClientUx.exe");

QString uxLine(const QString &port, const QString &token)
{
    return QStringLiteral("\"D:\\Riot Games\\League of Legends\\LeagueClientUx.exe\" "
                          "\"--riotclient-auth-token=decoy\" \"--riotclient-app-port=1111\" "
                          "\"--remoting-auth-token=%1\" \"--app-port=%2\"")
        .arg(token, port);
}

} // namespace

void TestExecutablePaths::cleanup()
{
    setProcessSourceFactory({});
}

void TestExecutablePaths::search_data()
{
    QTest::addColumn<FakeMachine>("machine");
    QTest::addColumn<QString>("exeName");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no process of that name")
        << running({{QStringLiteral("explorer.exe"), volume2 + QStringLiteral("\\Windows\\explorer.exe")}})
        << client << QStringList();

    QTest::newRow("device form mapped to its drive, backslashes kept")
        << clientOnVolume3Running() << client << QStringList{clientOnD};

    QTest::newRow("two processes of one executable give one entry")
        << running({{client, clientOnVolume3}, {client, clientOnVolume3}})
        << client << QStringList{clientOnD};

    QTest::newRow("first occurrence decides the order")
        << running({{client, clientOnVolume3},
                    {client, volume2 + QStringLiteral("\\Games\\LeagueClient.exe")},
                    {client, clientOnVolume3}})
        << client << QStringList{clientOnD, QStringLiteral("C:\\Games\\LeagueClient.exe")};

    QTest::newRow("paths differing in letter case are both kept")
        << running({{client, volume2 + QStringLiteral("\\Games\\LeagueClient.exe")},
                    {client, volume2 + QStringLiteral("\\games\\LeagueClient.exe")}})
        << client
        << QStringList{QStringLiteral("C:\\Games\\LeagueClient.exe"),
                       QStringLiteral("C:\\games\\LeagueClient.exe")};

    QTest::newRow("name differing in letter case is not listed")
        << running({{QStringLiteral("leagueclient.exe"), clientOnVolume3},
                    {QStringLiteral("LEAGUECLIENT.EXE"), clientOnVolume3}})
        << client << QStringList();

    QTest::newRow("name is compared whole")
        << running({{QStringLiteral("LeagueClient.exe.bak"), clientOnVolume3},
                    {QStringLiteral("LeagueClient.ex"), clientOnVolume3}})
        << client << QStringList();

    QTest::newRow("device name compared without regard to case")
        << running({{client, QStringLiteral("\\DEVICE\\HARDDISKVOLUME3\\Riot Games\\LeagueClient.exe")}})
        << client << QStringList{QStringLiteral("D:\\Riot Games\\LeagueClient.exe")};

    FakeMachine tenVolumes = running({{client, QStringLiteral("\\Device\\HarddiskVolume10\\Games\\LeagueClient.exe")}});
    tenVolumes.driveRoots = QStringList{QStringLiteral("C:\\"), QStringLiteral("E:\\")};
    tenVolumes.devices = {{QStringLiteral("C:"), QStringLiteral("\\Device\\HarddiskVolume1")},
                          {QStringLiteral("E:"), QStringLiteral("\\Device\\HarddiskVolume10")}};
    QTest::newRow("device name must end at a folder")
        << tenVolumes << client << QStringList{QStringLiteral("E:\\Games\\LeagueClient.exe")};

    FakeMachine unopenable = clientOnVolume3Running();
    unopenable.unopenable.insert(100);
    QTest::newRow("process that cannot be opened gives an empty entry")
        << unopenable << client << QStringList{QString()};

    FakeMachine twoUnopenable = running({{client, clientOnVolume3},
                                         {client, volume2 + QStringLiteral("\\LeagueClient.exe")},
                                         {client, clientOnVolume3}});
    twoUnopenable.unopenable = {100, 108};
    QTest::newRow("two unopenable processes give one empty entry")
        << twoUnopenable << client << QStringList{QString(), QStringLiteral("C:\\LeagueClient.exe")};

    FakeMachine noImagePath = clientOnVolume3Running();
    noImagePath.imagePaths.clear();
    QTest::newRow("image path that cannot be read gives an empty entry")
        << noImagePath << client << QStringList{QString()};

    // The image path's buffer holds 260 characters with the terminator.
    const QString fits = volume3 + QLatin1Char('\\')
        + QString(259 - volume3.size() - 18, QLatin1Char('f')) + QStringLiteral("\\LeagueClient.exe");
    QTest::newRow("image path of 259 characters fits")
        << running({{client, fits}}) << client
        << QStringList{QStringLiteral("D:") + fits.mid(volume3.size())};
    QTest::newRow("image path of 260 characters gives an empty entry")
        << running({{client, fits + QLatin1Char('e')}}) << client << QStringList{QString()};

    FakeMachine floppies = clientOnVolume3Running();
    floppies.driveRoots = QStringList{QStringLiteral("A:\\"), QStringLiteral("b:\\"),
                                      QStringLiteral("D:\\")};
    floppies.devices = {{QStringLiteral("A:"), volume3},
                        {QStringLiteral("b:"), volume3},
                        {QStringLiteral("D:"), volume3}};
    QTest::newRow("A: and B: are passed over")
        << floppies << client << QStringList{clientOnD};

    FakeMachine gap = clientOnVolume3Running();
    gap.driveRoots.prepend(QStringLiteral("A:\\"));
    gap.devices.remove(QStringLiteral("C:"));
    QTest::newRow("drive without device name stops before a later match")
        << gap << client << QStringList{QString()};

    FakeMachine noRoots = clientOnVolume3Running();
    noRoots.driveRoots.clear();
    QTest::newRow("no drive roots keep the device form")
        << noRoots << client << QStringList{clientOnVolume3};

    FakeMachine otherVolumes = clientOnVolume3Running();
    otherVolumes.devices.insert(QStringLiteral("D:"), QStringLiteral("\\Device\\CdRom0"));
    QTest::newRow("no drive of that device keeps the device form")
        << otherVolumes << client << QStringList{clientOnVolume3};

    FakeMachine noSnapshot = clientOnVolume3Running();
    noSnapshot.snapshotFails = true;
    QTest::newRow("no process snapshot gives an empty list")
        << noSnapshot << client << QStringList();

    // The name's buffer holds 50 characters with the terminator.
    const QString name49 = QString(45, QLatin1Char('n')) + QStringLiteral(".exe");
    const QString name50 = QLatin1Char('n') + name49;
    QTest::newRow("name of 49 characters is looked for")
        << running({{name49, volume3 + QLatin1Char('\\') + name49}}) << name49
        << QStringList{QStringLiteral("D:\\") + name49};
    QTest::newRow("name of 50 characters matches nothing")
        << running({{name50, volume3 + QLatin1Char('\\') + name50}}) << name50 << QStringList();
}

void TestExecutablePaths::search()
{
    QFETCH(FakeMachine, machine);
    QFETCH(QString, exeName);
    QFETCH(QStringList, expected);

    FakeProcessSource source(machine);
    QStringList found;
    for (const ClientProcesses &client : findClientProcesses(source, exeName.toStdWString(), ux.toStdWString()))
        found.append(QString::fromStdWString(client.path));

    QCOMPARE(found, expected);
    QCOMPARE(source.handleFaults(), QStringList());
    for (const QString &drive : source.askedDrives())
        QVERIFY2(drive.compare(QStringLiteral("A:"), Qt::CaseInsensitive) != 0
                     && drive.compare(QStringLiteral("B:"), Qt::CaseInsensitive) != 0,
                 qPrintable(drive));
}

// An entry of findClientPaths() with the processes behind it, as one line.
QString entry(const QString &path, const QList<quint32> &clientPids, const QList<quint32> &uxPids)
{
    const auto ids = [](const QList<quint32> &pids) {
        QStringList numbers;
        for (const quint32 pid : pids)
            numbers.append(QString::number(pid));
        return numbers.join(QLatin1Char(','));
    };
    return QStringLiteral("%1 | client %2 | window %3").arg(path, ids(clientPids), ids(uxPids));
}

// What the path list shows: clients by the path of LeagueClient.exe, also
// those of which only the window runs, and the processes behind each entry.
void TestExecutablePaths::clientList_data()
{
    QTest::addColumn<FakeMachine>("machine");
    QTest::addColumn<QStringList>("expected");

    const QString otherClient = QStringLiteral("C:\\WeGameApps\\英雄联盟\\LeagueClient\\LeagueClient.exe");
    QTest::newRow("client alone") << clientOnVolume3Running() << QStringList{entry(clientOnD, {100}, {})};
    QTest::newRow("window alone, listed by the client's path beside it")
        << running({{ux, uxOnVolume3}}) << QStringList{entry(clientOnD, {}, {100})};
    QTest::newRow("both, listed once")
        << running({{client, clientOnVolume3}, {ux, uxOnVolume3}}) << QStringList{entry(clientOnD, {100}, {104})};
    QTest::newRow("both, window first, listed once")
        << running({{ux, uxOnVolume3}, {client, clientOnVolume3}}) << QStringList{entry(clientOnD, {104}, {100})};
    QTest::newRow("two processes of each, in the system's order")
        << running({{client, clientOnVolume3}, {ux, uxOnVolume3}, {ux, uxOnVolume3}, {client, clientOnVolume3}})
        << QStringList{entry(clientOnD, {100, 112}, {104, 108})};
    QTest::newRow("two clients, one of them window alone")
        << running({{client, clientOnVolume3}, {ux, otherUxOnVolume2}})
        << QStringList{entry(clientOnD, {100}, {}), entry(otherClient, {}, {104})};
    QTest::newRow("two clients, each with its window")
        << running({{ux, otherUxOnVolume2}, {client, clientOnVolume3}, {ux, uxOnVolume3},
                    {client, volume2 + QStringLiteral("\\WeGameApps\\英雄联盟\\LeagueClient\\LeagueClient.exe")}})
        << QStringList{entry(otherClient, {112}, {100}), entry(clientOnD, {104}, {108})};
    QTest::newRow("other programs of the client are not listed")
        << running({{QStringLiteral("LeagueClientUxRender.exe"),
                     volume3 + QStringLiteral("\\Riot Games\\League of Legends\\LeagueClientUxRender.exe")},
                    {QStringLiteral("leagueclientux.exe"), uxOnVolume3}})
        << QStringList();

    FakeMachine unopenableClient = running({{client, clientOnVolume3}, {ux, uxOnVolume3}});
    unopenableClient.unopenable.insert(100);
    QTest::newRow("a client whose path cannot be read gives an empty entry, its window its own")
        << unopenableClient << QStringList{entry(QString(), {100}, {}), entry(clientOnD, {}, {104})};
    FakeMachine unopenableUx = running({{ux, uxOnVolume3}});
    unopenableUx.unopenable.insert(100);
    QTest::newRow("window that cannot be opened gives an empty entry")
        << unopenableUx << QStringList{entry(QString(), {}, {100})};
    FakeMachine noPaths = running({{client, clientOnVolume3}, {ux, otherUxOnVolume2}});
    noPaths.openDenied.insert(100);
    noPaths.imagePaths.remove(104);
    QTest::newRow("processes whose paths cannot be read share the empty entry")
        << noPaths << QStringList{entry(QString(), {100}, {104})};
    QTest::newRow("window's path on a device without a drive keeps its form")
        << running({{ux, QStringLiteral("\\Device\\CdRom0\\LeagueClientUx.exe")}})
        << QStringList{entry(QStringLiteral("\\Device\\CdRom0\\LeagueClient.exe"), {}, {100})};
    FakeMachine noSnapshot = running({{client, clientOnVolume3}});
    noSnapshot.snapshotFails = true;
    QTest::newRow("no process snapshot lists nothing") << noSnapshot << QStringList();
}

void TestExecutablePaths::clientList()
{
    QFETCH(FakeMachine, machine);
    QFETCH(QStringList, expected);

    FakeProcessSource source(machine);
    setProcessSourceFactory([&source] { return std::make_unique<LentProcessSource>(source); });
    QList<RunningClient> clients{{QStringLiteral("left from before"), {1}, {2}}};
    const QStringList paths = findClientPaths(client, &clients);

    QStringList found;
    for (const RunningClient &listed : clients)
        found.append(entry(listed.exePath, listed.clientPids, listed.uxPids));
    QCOMPARE(found, expected);
    QStringList expectedPaths;
    for (const QString &line : expected)
        expectedPaths.append(line.section(QStringLiteral(" | "), 0, 0));
    QCOMPARE(paths, expectedPaths);
    // One listing of the processes, as a look every couple of seconds
    // makes, and no command line read.
    QCOMPARE(source.listings(), 1);
    QCOMPARE(source.commandLinesAsked(), QList<quint32>());
    QCOMPARE(source.handleFaults(), QStringList());

    // Without the processes, the same entries.
    QCOMPARE(findClientPaths(client), paths);
}

// Whether a process runs is asked of the source installed, not of this
// machine: the source's own answers are the concern of its tests (the
// /proc source in tst_clientdiscovery, the Windows one under wine).
void TestExecutablePaths::processRunningIsAskedOfTheSource()
{
    FakeMachine machine = clientOnVolume3Running();
    const quint32 onlyThere = 4000000000u; // beyond any id Linux gives a process
    machine.processes.append({client, onlyThere});
    FakeProcessSource source(machine);
    setProcessSourceFactory([&source] { return std::make_unique<LentProcessSource>(source); });
    QVERIFY(isProcessRunning(onlyThere));
    QVERIFY(!isProcessRunning(quint32(QCoreApplication::applicationPid())));
    QCOMPARE(source.handleFaults(), QStringList());
}

// The credentials of a client without a lockfile: from the command line of
// the window that runs from the client's folder.
void TestExecutablePaths::uxCredentials_data()
{
    QTest::addColumn<FakeMachine>("machine");
    QTest::addColumn<QString>("found");            // "port token", "denied" or "none"
    QTest::addColumn<QList<quint32>>("linesRead"); // the processes whose command line was read

    FakeMachine one = running({{client, clientOnVolume3}, {ux, uxOnVolume3}});
    one.commandLines.insert(104, uxLine(QStringLiteral("2999"), QStringLiteral("secret")));
    QTest::newRow("the window in the folder") << one << QStringLiteral("2999 secret") << QList<quint32>{104};

    FakeMachine elsewhere = running({{ux, otherUxOnVolume2}, {ux, uxOnVolume3}});
    elsewhere.commandLines.insert(100, uxLine(QStringLiteral("1234"), QStringLiteral("other")));
    elsewhere.commandLines.insert(104, uxLine(QStringLiteral("2999"), QStringLiteral("secret")));
    QTest::newRow("another client's window is not read") << elsewhere << QStringLiteral("2999 secret")
                                                         << QList<quint32>{104};

    FakeMachine onlyElsewhere = running({{ux, otherUxOnVolume2}});
    onlyElsewhere.commandLines.insert(100, uxLine(QStringLiteral("1234"), QStringLiteral("other")));
    QTest::newRow("no window in the folder") << onlyElsewhere << QStringLiteral("none") << QList<quint32>();

    FakeMachine denied = running({{ux, uxOnVolume3}});
    denied.commandLineDenied.insert(100);
    QTest::newRow("the window's command line may not be read") << denied << QStringLiteral("denied")
                                                                << QList<quint32>{100};

    FakeMachine deniedThenReadable = running({{ux, uxOnVolume3}, {ux, uxOnVolume3}});
    deniedThenReadable.commandLineDenied.insert(100);
    deniedThenReadable.commandLines.insert(104, uxLine(QStringLiteral("2999"), QStringLiteral("secret")));
    QTest::newRow("a readable window after one that is not") << deniedThenReadable << QStringLiteral("2999 secret")
                                                              << QList<quint32>{100, 104};

    FakeMachine noCredentials = running({{ux, uxOnVolume3}, {ux, uxOnVolume3}});
    noCredentials.commandLines.insert(100, QStringLiteral("LeagueClientUx.exe --type=renderer"));
    noCredentials.commandLines.insert(104, uxLine(QStringLiteral("2999"), QStringLiteral("secret")));
    QTest::newRow("the first window started without credentials") << noCredentials << QStringLiteral("2999 secret")
                                                                    << QList<quint32>{100, 104};

    FakeMachine badPort = running({{ux, uxOnVolume3}});
    badPort.commandLines.insert(100, uxLine(QStringLiteral("65536"), QStringLiteral("secret")));
    QTest::newRow("a port out of range is no credential") << badPort << QStringLiteral("none")
                                                          << QList<quint32>{100};

    FakeMachine gone = running({{ux, uxOnVolume3}});
    QTest::newRow("a window whose command line cannot be had") << gone << QStringLiteral("none")
                                                               << QList<quint32>{100};

    FakeMachine unopenable = running({{ux, uxOnVolume3}});
    unopenable.unopenable.insert(100);
    QTest::newRow("a window gone before it is opened") << unopenable << QStringLiteral("none") << QList<quint32>();

    // A window that this program may not open has no path to compare, so it
    // may be the one in the folder: the user is told to run the program
    // with more rights, unless a window in the folder gives credentials.
    FakeMachine openDenied = running({{ux, uxOnVolume3}});
    openDenied.openDenied.insert(100);
    QTest::newRow("a window that may not be opened") << openDenied << QStringLiteral("denied") << QList<quint32>();

    FakeMachine openDeniedThenReadable = running({{ux, otherUxOnVolume2}, {ux, uxOnVolume3}});
    openDeniedThenReadable.openDenied.insert(100);
    openDeniedThenReadable.commandLines.insert(104, uxLine(QStringLiteral("2999"), QStringLiteral("secret")));
    QTest::newRow("a readable window in the folder after one that may not be opened")
        << openDeniedThenReadable << QStringLiteral("2999 secret") << QList<quint32>{104};

    FakeMachine readableThenOpenDenied = running({{ux, uxOnVolume3}, {ux, otherUxOnVolume2}});
    readableThenOpenDenied.openDenied.insert(104);
    readableThenOpenDenied.commandLines.insert(100, uxLine(QStringLiteral("2999"), QStringLiteral("secret")));
    QTest::newRow("a readable window in the folder before one that may not be opened")
        << readableThenOpenDenied << QStringLiteral("2999 secret") << QList<quint32>{100};

    FakeMachine openDeniedBesideOther = running({{ux, otherUxOnVolume2}, {ux, uxOnVolume3}});
    openDeniedBesideOther.openDenied.insert(104);
    openDeniedBesideOther.commandLines.insert(100, uxLine(QStringLiteral("1234"), QStringLiteral("other")));
    QTest::newRow("one that may not be opened beside another client's readable window")
        << openDeniedBesideOther << QStringLiteral("denied") << QList<quint32>();

    FakeMachine openDeniedAndNoCredentials = running({{ux, uxOnVolume3}, {ux, uxOnVolume3}});
    openDeniedAndNoCredentials.openDenied.insert(100);
    openDeniedAndNoCredentials.commandLines.insert(104, QStringLiteral("LeagueClientUx.exe --type=renderer"));
    QTest::newRow("one that may not be opened, one in the folder without credentials")
        << openDeniedAndNoCredentials << QStringLiteral("denied") << QList<quint32>{104};

    FakeMachine clientOpenDenied = running({{client, clientOnVolume3}});
    clientOpenDenied.openDenied.insert(100);
    QTest::newRow("a process of another name that may not be opened")
        << clientOpenDenied << QStringLiteral("none") << QList<quint32>();

    FakeMachine clientOnly = clientOnVolume3Running();
    clientOnly.commandLines.insert(100, uxLine(QStringLiteral("2999"), QStringLiteral("secret")));
    QTest::newRow("the client's own command line is not read") << clientOnly << QStringLiteral("none")
                                                               << QList<quint32>();
}

void TestExecutablePaths::uxCredentials()
{
    QFETCH(FakeMachine, machine);
    QFETCH(QString, found);
    QFETCH(QList<quint32>, linesRead);

    FakeProcessSource source(machine);
    const QString folder = QStringLiteral("D:\\Riot Games\\League of Legends\\");
    const UxLookup lookup = findUxCredentials(source, ux.toStdWString(), [&](const std::wstring &exePath) {
        const QString path = QString::fromStdWString(exePath);
        return path.startsWith(folder) && !path.mid(folder.size()).contains(QLatin1Char('\\'));
    });
    QString seen = QStringLiteral("none");
    if (lookup.outcome == UxLookup::Outcome::Found)
        seen = QString::fromStdWString(lookup.credentials.port) + QLatin1Char(' ')
            + QString::fromStdWString(lookup.credentials.token);
    else if (lookup.outcome == UxLookup::Outcome::Denied)
        seen = QStringLiteral("denied");
    QCOMPARE(seen, found);
    QCOMPARE(source.commandLinesAsked(), linesRead);
    QCOMPARE(source.handleFaults(), QStringList());
    if (lookup.outcome == UxLookup::Outcome::Found)
        QCOMPARE(lookup.pid, linesRead.last());
}

QTEST_GUILESS_MAIN(TestExecutablePaths)
#include "tst_executablepaths.moc"
