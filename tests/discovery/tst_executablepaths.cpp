#include <QtTest>

#include "discovery/executablepaths.h"
#include "fakeprocesssource.h"

// The search's own rules, on machines described row by row: which process
// is listed, how a device path becomes a drive path, and what each failure
// of the system leaves in the list.
class TestExecutablePaths : public QObject
{
    Q_OBJECT

private slots:
    void search_data();
    void search();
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

} // namespace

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
    for (const std::wstring &path : findExecutablePaths(source, exeName.toStdWString()))
        found.append(QString::fromStdWString(path));

    QCOMPARE(found, expected);
    QCOMPARE(source.handleFaults(), QStringList());
    for (const QString &drive : source.askedDrives())
        QVERIFY2(drive.compare(QStringLiteral("A:"), Qt::CaseInsensitive) != 0
                     && drive.compare(QStringLiteral("B:"), Qt::CaseInsensitive) != 0,
                 qPrintable(drive));
}

QTEST_GUILESS_MAIN(TestExecutablePaths)
#include "tst_executablepaths.moc"
