// The setup program under wine, in a fresh prefix: the version resource of
// the program file as Explorer reads it; silent installs into the default
// folder and into folders chosen with /D=, with what each leaves (the files,
// the shortcuts, the uninstall entry); the installed program started; and a
// silent uninstall that leaves nothing of the setup's behind and everything
// of the user's. run-setup.sh prepares wine, the display and the simulated
// client, and names them in the environment. The probes (tests/windows/
// probes) are small Windows programs that read what Windows reads.

#include "drivenrun.h"
#include "winesession.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString uninstallKey =
    QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vantorel");

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

struct WineRun
{
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
};

// Runs a Windows program under wine to its end; its standard output.
WineRun runWine(const QStringList &arguments, int timeoutMs = 60000)
{
    QProcess wine;
    wine.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    wine.start(QStringLiteral("wine"), arguments);
    WineRun run;
    run.finished = wine.waitForFinished(timeoutMs) && wine.exitStatus() == QProcess::NormalExit;
    run.exitCode = wine.exitCode();
    run.output = wine.readAllStandardOutput();
    return run;
}

// A probe's "key=value" lines.
QMap<QString, QString> keyValues(const QByteArray &output)
{
    QMap<QString, QString> values;
    for (const QByteArray &line : output.split('\n')) {
        const int equals = line.indexOf('=');
        if (equals > 0)
            values.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)).trimmed());
    }
    return values;
}

// The values of a registry key as `reg export` writes them: strings
// unescaped, DWORDs as "dword:0000000N". Empty when there is no such key.
QMap<QString, QString> registryKey(const QString &key, const QString &scratch)
{
    QFile::remove(scratch);
    if (runWine({QStringLiteral("reg"), QStringLiteral("export"), key, windowsPath(scratch),
                 QStringLiteral("/y")}).exitCode != 0)
        return {};
    QFile file(scratch);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QTextStream in(&file);
    in.setCodec("UTF-16");
    QMap<QString, QString> values;
    static const QRegularExpression entry(QStringLiteral("^\"((?:[^\"\\\\]|\\\\.)*)\"=(.*)$"));
    static const QRegularExpression escape(QStringLiteral("\\\\(.)"));
    while (!in.atEnd()) {
        const QRegularExpressionMatch match = entry.match(in.readLine());
        if (!match.hasMatch())
            continue;
        QString value = match.captured(2);
        if (value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2).replace(escape, QStringLiteral("\\1"));
        values.insert(match.captured(1), value);
    }
    return values;
}

// Every file and folder under `root`, relative, folders with a trailing
// slash, sorted; what lies under a relative path in `skipped` left out.
QStringList treeOf(const QString &root, const QStringList &skipped = {})
{
    QStringList tree;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relative = QDir(root).relativeFilePath(it.filePath());
        const bool inSkipped = std::any_of(skipped.cbegin(), skipped.cend(), [&](const QString &s) {
            return relative == s || relative.startsWith(s + QLatin1Char('/'));
        });
        if (!inSkipped)
            tree << relative + (it.fileInfo().isDir() ? QStringLiteral("/") : QString());
    }
    tree.sort();
    return tree;
}

// What the tree has and should not ("+") and lacks ("-"), one a line.
QString treeDifference(const QStringList &tree, const QStringList &expected)
{
    QStringList lines;
    for (const QString &path : tree) {
        if (!expected.contains(path))
            lines << QStringLiteral("+ ") + path;
    }
    for (const QString &path : expected) {
        if (!tree.contains(path))
            lines << QStringLiteral("- ") + path;
    }
    return lines.join(QLatin1Char('\n'));
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

class TestWindowsSetup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void versionResource_data();
    void versionResource();
    void installAndUninstall_data();
    void installAndUninstall();

private:
    QString probe(const char *name) const;
    QString unixPath(const QString &windows) const;
    QMap<QString, QString> installedEntry();
    void verifyShortcut(const QString &link, const QString &folder);
    void runDrivenSession(const QString &folder);
    void openStartMenuShortcut(const QString &link);
    void uninstall(const QString &quietUninstallString);

    QTemporaryDir work;
    QString driveC;
    QString localAppData;
    QString startMenu;
    QString userProfile;
    QString tempFolder;
    QMap<QString, QString> resource;
};

QString TestWindowsSetup::probe(const char *name) const
{
    return env("VANTOREL_WINDOWS_PROBES") + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".exe");
}

// C: is the prefix's drive_c.
QString TestWindowsSetup::unixPath(const QString &windows) const
{
    if (!windows.startsWith(QLatin1String("C:\\"), Qt::CaseInsensitive))
        return QString();
    return driveC + QLatin1Char('/') + windows.mid(3).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QMap<QString, QString> TestWindowsSetup::installedEntry()
{
    return registryKey(uninstallKey, work.filePath(QStringLiteral("entry.reg")));
}

void TestWindowsSetup::initTestCase()
{
    QVERIFY2(!env("VANTOREL_WINDOWS_PROBES").isEmpty() && !env("WINEPREFIX").isEmpty(),
             "run through tests/windows/run-setup.sh");
    const QFileInfo setup(env("VANTOREL_WINDOWS_SETUP"));
    QVERIFY2(setup.isFile(), qPrintable(setup.filePath() + QStringLiteral(" was not built")));
    qInfo("the setup: %s, %.1f MB", qPrintable(setup.fileName()), setup.size() / 1e6);
    QVERIFY(work.isValid());
    driveC = env("WINEPREFIX") + QStringLiteral("/drive_c");

    // The user's folders, as Windows hands them to programs.
    const QString scratch = work.filePath(QStringLiteral("key.reg"));
    const QMap<QString, QString> session = registryKey(QStringLiteral("HKCU\\Volatile Environment"), scratch);
    localAppData = session.value(QStringLiteral("LOCALAPPDATA"));
    startMenu = session.value(QStringLiteral("APPDATA")) + QStringLiteral("\\Microsoft\\Windows\\Start Menu\\Programs");
    userProfile = session.value(QStringLiteral("USERPROFILE"));
    tempFolder = registryKey(QStringLiteral("HKCU\\Environment"), scratch).value(QStringLiteral("TEMP"));
    QVERIFY2(!unixPath(localAppData).isEmpty() && !unixPath(userProfile).isEmpty() && !unixPath(tempFolder).isEmpty(),
             qPrintable(localAppData + QLatin1Char(' ') + userProfile + QLatin1Char(' ') + tempFolder));

    const QString program = env("VANTOREL_WINDOWS_FOLDER") + QStringLiteral("/vantorel.exe");
    const WineRun read = runWine({probe("versioninfo"), windowsPath(program)});
    QVERIFY2(read.finished && read.exitCode == 0, "vantorel.exe has no version resource");
    resource = keyValues(read.output);
}

// What Explorer shows under Properties, Details, and what it reads it from.
void TestWindowsSetup::versionResource_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    const QString version = QStringLiteral("1.3.0.0");
    QTest::newRow("fixed part: file version") << "fixed.fileVersion" << version;
    QTest::newRow("fixed part: product version") << "fixed.productVersion" << version;
    QTest::newRow("fixed part: a program (VFT_APP)") << "fixed.fileType" << "1";
    QTest::newRow("fixed part: no debug or pre-release flag") << "fixed.fileFlags" << "0";
    QTest::newRow("strings in Simplified Chinese, Unicode") << "translation" << "080404b0";
    QTest::newRow("FileVersion") << "string.FileVersion" << version;
    QTest::newRow("ProductVersion") << "string.ProductVersion" << version;
    QTest::newRow("ProductName") << "string.ProductName" << "Vantorel";
    QTest::newRow("FileDescription") << "string.FileDescription" << "Vantorel 英雄联盟自定义房间工具";
    QTest::newRow("CompanyName") << "string.CompanyName" << "Vantorel developers";
    QTest::newRow("LegalCopyright") << "string.LegalCopyright" << "Copyright © Vantorel developers";
    QTest::newRow("OriginalFilename") << "string.OriginalFilename" << "vantorel.exe";
}

void TestWindowsSetup::versionResource()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QVERIFY2(resource.contains(key), qPrintable(QStringLiteral("no %1 in the resource").arg(key)));
    QCOMPARE(resource.value(key), expected);
}

void TestWindowsSetup::installAndUninstall_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("folder");     // for /D=; empty for the default
    QTest::addColumn<bool>("folderExists");  // an empty folder of the user's
    QTest::addColumn<bool>("desktopShortcut");
    QTest::addColumn<bool>("userFile");      // the user puts one into the folder
    QTest::addColumn<bool>("startProgram");
    QTest::addColumn<int>("installs");       // 2: an update over the first

    QTest::newRow("default folder; a file of the user's in it; the program started")
        << "/S" << QString() << false << false << true << true << 1;
    // Two folders that the setup creates, the desktop shortcut; installed
    // again over itself, as an update is: the second install must not take
    // the folders for the user's and leave them behind.
    QTest::newRow("/D= to new folders; desktop shortcut; updated")
        << "/S /DESKTOP" << "C:\\工具 集\\Vantorel 程序" << false << true << false << false << 2;
    // The uninstaller empties the folder but leaves it: the user made it.
    QTest::newRow("/D= to an empty folder of the user's")
        << "/S" << userProfile + QStringLiteral("\\Documents\\我的 程序")
        << true << false << false << false << 1;
}

void TestWindowsSetup::installAndUninstall()
{
    QFETCH(QString, options);
    QFETCH(QString, folder);
    QFETCH(bool, folderExists);
    QFETCH(bool, desktopShortcut);
    QFETCH(bool, userFile);
    QFETCH(bool, startProgram);
    QFETCH(int, installs);

    const QString installedFolder = folder.isEmpty() ? localAppData + QStringLiteral("\\Programs\\Vantorel") : folder;
    const QString installed = unixPath(installedFolder);
    if (folderExists)
        QVERIFY(QDir().mkpath(installed));
    // Wine's own files, and the temporary folder, where the uninstaller's
    // running copy stays until the next start of Windows, as NSIS has it.
    const QStringList skipped{QStringLiteral("windows"), QDir(driveC).relativeFilePath(unixPath(tempFolder))};
    const QStringList before = treeOf(driveC, skipped);

    // As a user types it: /D= last, without quotes.
    const QString command = quoted(windowsPath(env("VANTOREL_WINDOWS_SETUP"))) + QLatin1Char(' ') + options
        + (folder.isEmpty() ? QString() : QStringLiteral(" /D=") + folder);
    for (int i = 0; i < installs; ++i) {
        QElapsedTimer clock;
        clock.start();
        const WineRun setup = runWine({probe("run"), command}, 120000);
        QVERIFY2(setup.finished, "the setup did not finish");
        QCOMPARE(setup.exitCode, 0);
        qInfo("installed in %.1f s", clock.elapsed() / 1000.0);
    }

    // The folder a user unzips, file for file, and the uninstaller.
    const QString unzipped = env("VANTOREL_WINDOWS_FOLDER");
    QStringList expected = treeOf(unzipped) << QStringLiteral("uninstall.exe");
    expected.sort();
    const QStringList installedTree = treeOf(installed);
    QVERIFY2(installedTree == expected, qPrintable(treeDifference(installedTree, expected)));
    for (const QString &file : treeOf(unzipped)) {
        if (!file.endsWith(QLatin1Char('/')))
            QVERIFY2(contentsOf(installed + QLatin1Char('/') + file) == contentsOf(unzipped + QLatin1Char('/') + file),
                     qPrintable(file));
    }

    const QString startMenuLink = startMenu + QStringLiteral("\\Vantorel.lnk");
    const QString desktopLink = userProfile + QStringLiteral("\\Desktop\\Vantorel.lnk");
    verifyShortcut(startMenuLink, installedFolder);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(QFileInfo::exists(unixPath(desktopLink)), desktopShortcut);
    if (desktopShortcut)
        verifyShortcut(desktopLink, installedFolder);

    // What "Apps & features" lists, the same version and publisher as the
    // program file's own.
    const QMap<QString, QString> entry = installedEntry();
    const QString uninstaller = quoted(installedFolder + QStringLiteral("\\uninstall.exe"));
    QCOMPARE(entry.value(QStringLiteral("DisplayName")), QStringLiteral("Vantorel"));
    QCOMPARE(entry.value(QStringLiteral("DisplayVersion")), resource.value(QStringLiteral("string.ProductVersion")));
    QCOMPARE(entry.value(QStringLiteral("Publisher")), resource.value(QStringLiteral("string.CompanyName")));
    QCOMPARE(entry.value(QStringLiteral("DisplayIcon")), installedFolder + QStringLiteral("\\vantorel.exe,0"));
    QCOMPARE(entry.value(QStringLiteral("InstallLocation")), installedFolder);
    QCOMPARE(entry.value(QStringLiteral("UninstallString")), uninstaller);
    QCOMPARE(entry.value(QStringLiteral("QuietUninstallString")), uninstaller + QStringLiteral(" /S"));

    if (startProgram) {
        runDrivenSession(installed);
        if (QTest::currentTestFailed())
            return;
        openStartMenuShortcut(startMenuLink);
        if (QTest::currentTestFailed())
            return;
    }
    const QString notes = installed + QStringLiteral("/我的笔记.txt");
    const QByteArray noted("召唤师 notes\r\n");
    if (userFile) {
        QFile file(notes);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(noted);
    }

    uninstall(entry.value(QStringLiteral("QuietUninstallString")));
    if (QTest::currentTestFailed())
        return;

    // Nothing of the setup's is left; the user's file and the folders it is
    // in are, and a folder the user had made.
    QStringList after = before;
    if (userFile) {
        after << QDir(driveC).relativeFilePath(notes);
        for (QString parent = QFileInfo(notes).path(); parent != driveC; parent = QFileInfo(parent).path()) {
            const QString relative = QDir(driveC).relativeFilePath(parent) + QLatin1Char('/');
            if (!after.contains(relative))
                after << relative;
        }
        after.sort();
        QCOMPARE(contentsOf(notes), noted);
    }
    const QStringList left = treeOf(driveC, skipped);
    QVERIFY2(left == after, qPrintable(treeDifference(left, after)));
    QVERIFY2(installedEntry().isEmpty(), "the uninstall entry is still there");
    // Nor anywhere else in the registry: wine has written it out, its
    // server having ended.
    for (const char *hive : {"user.reg", "system.reg"}) {
        const QByteArray registry = contentsOf(env("WINEPREFIX") + QLatin1Char('/') + QLatin1String(hive));
        QVERIFY(!registry.isEmpty());
        QVERIFY2(!registry.toLower().contains("vantorel"), hive);
    }

    // The user's things go when the user removes them.
    if (userFile || folderExists)
        QVERIFY(QDir(installed).removeRecursively());
}

// A shortcut to the installed program, started in its folder, its icon the
// program's own, its comment the program's description.
void TestWindowsSetup::verifyShortcut(const QString &link, const QString &folder)
{
    const WineRun read = runWine({probe("shortcut"), link});
    QVERIFY2(read.finished && read.exitCode == 0, qPrintable(link + QStringLiteral(" is not a shortcut")));
    const QMap<QString, QString> shortcut = keyValues(read.output);
    QCOMPARE(shortcut.value(QStringLiteral("target")), folder + QStringLiteral("\\vantorel.exe"));
    QCOMPARE(shortcut.value(QStringLiteral("arguments")), QString());
    QCOMPARE(shortcut.value(QStringLiteral("folder")), folder);
    QCOMPARE(shortcut.value(QStringLiteral("icon")), folder + QStringLiteral("\\vantorel.exe,0"));
    QCOMPARE(shortcut.value(QStringLiteral("description")), resource.value(QStringLiteral("string.FileDescription")));
}

// The installed files drive a whole session: the driven copy of the
// program (with Qt Test's DLL, neither of them installed) runs from the
// installed folder, on the installed Qt, plugins, OpenSSL and runtime, and
// reads the summoner from the simulated client, which the program's own
// process search finds as an idle LeagueClient.exe under wine, and follows
// its lobby on the event stream (Qt WebSockets, TLS). The two are taken out
// again before the uninstall.
void TestWindowsSetup::runDrivenSession(const QString &folder)
{
    const QString driven = folder + QStringLiteral("/vantorel-driven.exe");
    const QString qtTest = folder + QStringLiteral("/Qt5Test.dll");
    QVERIFY(QFile::copy(env("VANTOREL_WINDOWS_DRIVEN"), driven));
    QVERIFY(QFile::copy(env("VANTOREL_WINDOWS_QT_TEST"), qtTest));

    const QString clientDir = env("VANTOREL_WINDOWS_CLIENT_DIR");
    const QString ready = work.filePath(QStringLiteral("idle-ready"));
    QProcess idle;
    idle.setWorkingDirectory(clientDir);
    idle.setProcessChannelMode(QProcess::ForwardedChannels);
    idle.start(QStringLiteral("wine"), {QStringLiteral("LeagueClient.exe"), windowsPath(ready)});
    QVERIFY2(QTest::qWaitFor([&] { return QFile::exists(ready); }, 30000),
             "the idle LeagueClient.exe did not start under wine");
    const QString pointed = pointLockfileAtStandIn(clientDir, env("VANTOREL_WINDOWS_PROBES"));
    QVERIFY2(pointed.isEmpty(), qPrintable(pointed));

    const QString output = work.filePath(QStringLiteral("session.jsonl"));
    const QString clientExe = windowsPath(clientDir + QStringLiteral("/LeagueClient.exe"));
    QProcess wine;
    wine.setProcessEnvironment(drivenSessionEnvironment(clientExe, output));
    wine.setProcessChannelMode(QProcess::ForwardedChannels);
    wine.start(QStringLiteral("wine"), {driven});
    const bool finished = wine.waitForFinished(90000);
    idle.kill();
    idle.waitForFinished();
    QVERIFY2(finished, "the driven session did not end");

    DrivenRun run;
    run.exitCode = wine.exitCode();
    run.lines = DrivenRun::parse(contentsOf(output));
    verifySessionWithFriend(run, clientExe, sessionRecord(env("VANTOREL_WINDOWS_RECORD")));
    if (QTest::currentTestFailed())
        return;
    // The about box shows the version that the program file carries.
    const QString version = resource.value(QStringLiteral("string.ProductVersion"));
    QCOMPARE(textOf(run.step(QStringLiteral("start")), "version"), version);
    QVERIFY(textOf(run.with(QStringLiteral("box")).first(), "text").contains(QLatin1Char(' ') + version));

    QVERIFY(QFile::remove(driven));
    QVERIFY(QFile::remove(qtTest));
}

// The installed vantorel.exe itself, opened through its Start-menu
// shortcut as a click opens it: its about box comes up first and, answered,
// gives way to the main window; closed as Task Manager's "End task" closes
// it, the program ends with status 0.
void TestWindowsSetup::openStartMenuShortcut(const QString &link)
{
    QProcess opened;
    opened.setProcessChannelMode(QProcess::ForwardedChannels);
    opened.start(QStringLiteral("wine"), {probe("shortcut"), link, QStringLiteral("open")});
    QVERIFY(opened.waitForStarted());

    // The X windows wine made for windows with this exact title.
    const auto windowsTitled = [](const QString &title) {
        QProcess search;
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                  QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')});
        search.waitForFinished();
        return QString::fromUtf8(search.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    // Qt on Windows appends the display name to a dialog's title.
    QStringList about;
    QVERIFY2(QTest::qWaitFor([&] { return !(about = windowsTitled(QStringLiteral("声明 - Vantorel"))).isEmpty(); }, 60000),
             "the about box did not come up");
    QVERIFY(windowsTitled(QStringLiteral("Vantorel")).isEmpty());
    QProcess answer;
    // Without a window manager xdotool complains about the input focus.
    answer.setStandardErrorFile(QProcess::nullDevice());
    answer.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--window"), about.first(),
                                             QStringLiteral("Return")});
    QVERIFY(answer.waitForFinished());
    QCOMPARE(answer.exitCode(), 0);
    QVERIFY2(QTest::qWaitFor([&] { return !windowsTitled(QStringLiteral("Vantorel")).isEmpty(); }, 30000),
             "the main window did not come up");

    const WineRun end = runWine({QStringLiteral("taskkill"), QStringLiteral("/im"), QStringLiteral("vantorel.exe")});
    QVERIFY(end.finished);
    QVERIFY2(opened.waitForFinished(30000), "the program did not end");
    QCOMPARE(opened.exitCode(), 0);
}

// As "Apps & features" does it, with the entry's QuietUninstallString. The
// uninstaller copies itself into the temporary folder, starts the copy and
// ends; the entry goes last, then the copy ends.
void TestWindowsSetup::uninstall(const QString &quietUninstallString)
{
    QElapsedTimer clock;
    clock.start();
    const WineRun run = runWine({probe("run"), quietUninstallString});
    QVERIFY2(run.finished, "the uninstaller did not finish");
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(QTest::qWaitFor([&] { return installedEntry().isEmpty(); }, 60000), "the uninstall entry stayed");
    const double uninstalled = clock.elapsed() / 1000.0;
    // Until nothing runs in the prefix any more.
    QCOMPARE(QProcess::execute(QStringLiteral("wineserver"), {QStringLiteral("-w")}), 0);
    qInfo("uninstalled in %.1f s; wine done with it %.1f s later", uninstalled, clock.elapsed() / 1000.0 - uninstalled);
}

QTEST_GUILESS_MAIN(TestWindowsSetup)
#include "tst_windowssetup.moc"
