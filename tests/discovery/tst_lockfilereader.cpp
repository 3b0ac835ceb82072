#include "discovery/clientcredentials.h"
#include "discovery/clientdiscovery.h"
#include "discovery/lockfilereader.h"
#include "fakeprocesssource.h"
#include "modalanswerer.h"
#include "systemfixtures.h"

#include <QDir>
#include <QFile>
#include <QRegExp>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString notRunningText = QStringLiteral("请检查游戏是否正在运行并重试.\n如游戏已启动依旧无法获取请重启软件或大厅客户端!");
const QString noMatchText = QStringLiteral("获取失败，请检查游戏是否正在运行！");

QStringList debugMessages;

void collectDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg)
        debugMessages.append(message);
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

} // namespace

class TestLockFileReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void readsLockFile_data();
    void readsLockFile();
    void splitsAsTheGreedyPattern_data();
    void splitsAsTheGreedyPattern();
    void credentials_data();
    void credentials();
    void leftBehindAsTheSystemSays_data();
    void leftBehindAsTheSystemSays();

private:
    QtMessageHandler previousHandler = nullptr;
    // The ids of this test's process, and of one that ran and has ended.
    QByteArray self;
    QByteArray ended;
};

void TestLockFileReader::initTestCase()
{
    self = QByteArray::number(QCoreApplication::applicationPid());
    const quint32 endedPid = endedProcessId();
    QVERIFY(endedPid != 0);
    ended = QByteArray::number(endedPid);
    QVERIFY(!isProcessRunning(endedPid));
}

void TestLockFileReader::init()
{
    debugMessages.clear();
    previousHandler = qInstallMessageHandler(collectDebug);
}

void TestLockFileReader::cleanup()
{
    qInstallMessageHandler(previousHandler);
    setProcessSourceFactory({});
}

enum class Layout {
    File,
    NoFile,
    Directory,
    Unopenable, // there, and refused to everyone, root too
};
Q_DECLARE_METATYPE(Layout)

namespace {

// Lays out the client's folder for the row: the lockfile with `content`,
// none, a folder in its place, or one that cannot be opened.
bool layOut(const QString &dir, Layout layout, const QByteArray &content)
{
    const QString path = dir + QStringLiteral("/lockfile");
    switch (layout) {
    case Layout::File: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }
    case Layout::NoFile:
        return true;
    case Layout::Directory:
        return QDir(dir).mkdir(QStringLiteral("lockfile"));
    case Layout::Unopenable:
        return QFile::link(unopenableFile(), path);
    }
    return false;
}

} // namespace

void TestLockFileReader::readsLockFile_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("boxText"); // empty: the read succeeds
    QTest::addColumn<QStringList>("fields"); // processName, pid, port, password, protocol

    // The lockfiles name this test's process, which runs: a lockfile left
    // behind is the concern of credentials().
    const QString none;
    const QString pid = QString::fromLatin1(self);
    QTest::newRow("five parts") << Layout::File << "LeagueClient:" + self + ":53731:xk_2Jq-Bd9mN0pQrSt7uVw:https" << none
                                << QStringList{"LeagueClient", pid, "53731", "xk_2Jq-Bd9mN0pQrSt7uVw", "https"};
    QTest::newRow("six parts split at the last four") << Layout::File << "League:Client:" + self + ":8:pw:https" << none
                                                      << QStringList{"League:Client", pid, "8", "pw", "https"};
    QTest::newRow("four bare colons") << Layout::File << QByteArray("::::") << none << QStringList{"", "", "", "", ""};
    QTest::newRow("trailing line break stays in protocol") << Layout::File << "LeagueClient:" + self + ":2:pw:https\n" << none
                                                           << QStringList{"LeagueClient", pid, "2", "pw", "https\n"};
    QTest::newRow("line break inside is matched too") << Layout::File << "a\nb:" + self + ":2:pw:https" << none
                                                      << QStringList{"a\nb", pid, "2", "pw", "https"};
    QTest::newRow("read as UTF-8") << Layout::File << "客户端:" + self + ":2:密码:https" << none
                                   << QStringList{"客户端", pid, "2", "密码", "https"};

    const QStringList unknown{"unknow", "unknow", "unknow", "unknow", "unknow"};
    QTest::newRow("empty file") << Layout::File << QByteArray() << noMatchText << unknown;
    QTest::newRow("three colons") << Layout::File << QByteArray("LeagueClient:1:2:pw") << noMatchText << unknown;
    QTest::newRow("no lockfile") << Layout::NoFile << QByteArray() << notRunningText << unknown;
    QTest::newRow("lockfile is a directory") << Layout::Directory << QByteArray() << notRunningText << unknown;
}

void TestLockFileReader::readsLockFile()
{
    QFETCH(Layout, layout);
    QFETCH(QByteArray, content);
    QFETCH(QString, boxText);
    QFETCH(QStringList, fields);

    QTemporaryDir earlier;
    QTemporaryDir dir;
    QVERIFY(earlier.isValid() && dir.isValid());
    writeFile(earlier.filePath("lockfile"), "Old:1:old-port:old-password:https");
    QVERIFY(layOut(dir.path(), layout, content));

    // The same reader read another client before: nothing of it may stay.
    LockFileReader reader(nullptr);
    QVERIFY(reader.readLockFile(earlier.path()));

    ModalAnswerer answerer;
    // A press finds the same credentials in the same folder, or has the
    // words of the same box for its own, and shows none while it reads.
    const ClientCredentials credentials = readClientCredentials(dir.filePath(QStringLiteral("LeagueClient.exe")));
    QCOMPARE(credentials.found(), boxText.isEmpty());
    QCOMPARE(credentials.failureText(), boxText);
    if (credentials.found())
        QCOMPARE((QStringList{credentials.port, credentials.password}), fields.mid(2, 2));
    QCOMPARE(answerer.count(), 0);
    debugMessages.clear();

    const bool ok = reader.readLockFile(dir.path());

    QCOMPARE(ok, boxText.isEmpty());
    QCOMPARE(reader.lastRead().fields.pid, fields.at(1));
    QCOMPARE(reader.port(), fields.at(2));
    QCOMPARE(reader.password(), fields.at(3));
    QVERIFY(debugMessages.contains(QStringLiteral("lockfile: ") + dir.path() + QStringLiteral("/lockfile")));
    if (ok) {
        QCOMPARE(answerer.count(), 0);
        const QString expected = QStringLiteral("processName: %1\npid: %2\nport: %3\nprotocol: %4\n")
                                     .arg(fields.at(0), fields.at(1), fields.at(2), fields.at(4));
        QVERIFY2(debugMessages.contains(expected), qPrintable(debugMessages.join(QLatin1Char('|'))));
        return;
    }
    QCOMPARE(answerer.count(), 1);
    const SeenBox &box = answerer.boxes().first();
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.title, QStringLiteral("错误!"));
    QCOMPARE(box.text, boxText);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!box.hadParent);
    QCOMPARE(debugMessages.size(), 1); // the path, and no fields
}

// The fields are what the pattern "(.*):(.*):(.*):(.*):(.*)" captures when it
// is matched against the whole content ('.' takes line breaks too), and the
// content is refused exactly when that match fails: the reference here is
// QRegExp itself, on contents where a hand-made split could go wrong.
void TestLockFileReader::splitsAsTheGreedyPattern_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("exactly four colons") << QByteArray("LeagueClient:10948:53731:pw:https");
    QTest::newRow("four bare colons") << QByteArray("::::");
    QTest::newRow("three colons") << QByteArray("a:b:c:d");
    QTest::newRow("one colon") << QByteArray(":");
    QTest::newRow("no colon") << QByteArray("LeagueClient");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("many colons") << QByteArray("a:b:c:d:e:f:g:h");
    QTest::newRow("nothing but colons") << QByteArray(41, ':');
    QTest::newRow("empty fields inside") << QByteArray("LeagueClient::::https");
    QTest::newRow("colon first") << QByteArray(":1:2:pw:https");
    QTest::newRow("colon last") << QByteArray("LeagueClient:1:2:pw:");
    QTest::newRow("line breaks around colons") << QByteArray("a\n:\n1\n:2:\npw:\r\nhttps\r\n");
    QTest::newRow("fields of line breaks") << QByteArray("\n:\n:\n:\n:\n");
    QTest::newRow("colons and line breaks") << QByteArray(":\n").repeated(30);
    QTest::newRow("line break before the fourth colon") << QByteArray("a:b\n:c:d");
    // The length comes from the literal: it holds NULs, so strlen cannot give it.
    static const char withNuls[] = "a\0b:1:2:p\0w:https\0";
    QTest::newRow("NUL characters") << QByteArray(withNuls, sizeof withNuls - 1);
    QTest::newRow("outside the BMP") << QByteArray("客户端😀:1:2:密😀码:https😀");
    QTest::newRow("invalid UTF-8") << QByteArray("\xff\xfe:1:2:pw:\xc3");
    QTest::newRow("long first field") << QByteArray(100000, 'x') + ":1:2:pw:https";
}

void TestLockFileReader::splitsAsTheGreedyPattern()
{
    QFETCH(QByteArray, content);
    QRegExp pattern(QStringLiteral("(.*):(.*):(.*):(.*):(.*)"));
    const bool matches = pattern.exactMatch(QString::fromUtf8(content));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath("lockfile"), content);
    LockFileReader reader(nullptr);
    ModalAnswerer answerer;
    QCOMPARE(reader.readLockFile(dir.path()), matches);

    if (!matches) {
        QCOMPARE(reader.port(), QStringLiteral("unknow"));
        QCOMPARE(reader.password(), QStringLiteral("unknow"));
        QCOMPARE(answerer.count(), 1);
        QCOMPARE(answerer.boxes().first().text, noMatchText);
        return;
    }
    QCOMPARE(answerer.count(), 0);
    QCOMPARE(reader.port(), pattern.cap(3));
    QCOMPARE(reader.password(), pattern.cap(4));
    // The other three fields show only in the log.
    const QString expected = QStringLiteral("processName: %1\npid: %2\nport: %3\nprotocol: %4\n")
                                 .arg(pattern.cap(1), pattern.cap(2), pattern.cap(3), pattern.cap(5));
    QVERIFY(debugMessages.contains(expected));
}

using Outcome = ClientCredentials::Outcome;
Q_DECLARE_METATYPE(ClientCredentials::Outcome)
Q_DECLARE_METATYPE(ClientCredentials::Source)

// What readClientCredentials() makes of each lockfile, quietly for the
// window's own looks, and through the reader of a press, whose box says
// what failed of the file itself. A lockfile whose process has ended is
// one left behind: no client, and no box of the reader's, since the file
// was read. No lockfile at all, with no window of the client to read
// instead, gets the reader's box of the missing file.
void TestLockFileReader::credentials_data()
{
    QTest::addColumn<bool>("withReader");
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<bool>("readerShowsBox");

    const struct
    {
        const char *name;
        Layout layout;
        QByteArray content;
        Outcome outcome;
        bool readerShowsBox;
    } rows[] = {
        {"its process runs", Layout::File, "LeagueClient:" + self + ":53731:pw-1:https", Outcome::Found, false},
        {"its process has ended", Layout::File, "LeagueClient:" + ended + ":53731:pw-1:https", Outcome::NoClient, false},
        {"a pid that is no number", Layout::File, "LeagueClient:" + self + "x:53731:pw-1:https", Outcome::Found, false},
        {"an empty pid", Layout::File, "LeagueClient::53731:pw-1:https", Outcome::Found, false},
        {"a pid beyond any process id", Layout::File, "LeagueClient:4294967296:53731:pw-1:https", Outcome::Found, false},
        // No client at all: a press hears it from the reader's own box.
        {"no lockfile", Layout::NoFile, QByteArray(), Outcome::NoClient, true},
        {"a folder in its place", Layout::Directory, QByteArray(), Outcome::NoClient, true},
        {"three colons", Layout::File, "LeagueClient:" + self + ":53731:pw-1", Outcome::LockfileMalformed, true},
        {"cannot be opened", Layout::Unopenable, QByteArray(), Outcome::LockfileUnopenable, true},
    };
    for (const bool withReader : {false, true}) {
        for (const auto &row : rows) {
            QTest::addRow("%s, %s", row.name, withReader ? "a press" : "a look")
                << withReader << row.layout << row.content << row.outcome << row.readerShowsBox;
        }
    }
}

void TestLockFileReader::credentials()
{
    QFETCH(bool, withReader);
    QFETCH(Layout, layout);
    QFETCH(QByteArray, content);
    QFETCH(Outcome, outcome);
    QFETCH(bool, readerShowsBox);

    QFile refused(unopenableFile());
    if (layout == Layout::Unopenable && (!refused.exists() || refused.open(QIODevice::ReadOnly)))
        QSKIP("this system has no file that its owner may not read");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(layOut(dir.path(), layout, content));

    ModalAnswerer answerer;
    LockFileReader reader(nullptr);
    const ClientCredentials credentials =
        readClientCredentials(dir.filePath(QStringLiteral("LeagueClient.exe")), withReader ? &reader : nullptr);

    QCOMPARE(credentials.outcome, outcome);
    QCOMPARE(credentials.source, ClientCredentials::Source::Lockfile);
    if (credentials.found()) {
        QCOMPARE(credentials.port, QStringLiteral("53731"));
        QCOMPARE(credentials.password, QStringLiteral("pw-1"));
        QCOMPARE(credentials.pid, QString::fromLatin1(content.split(':').at(1)));
    } else {
        QVERIFY(credentials.port.isEmpty() && credentials.password.isEmpty());
    }
    // The system's reason goes to the window's line; the box keeps its words.
    if (outcome == Outcome::LockfileUnopenable) {
        QVERIFY(!refused.open(QIODevice::ReadOnly));
        QCOMPARE(credentials.lockfileError, refused.errorString());
        QVERIFY(!credentials.lockfileError.isEmpty());
    } else {
        QCOMPARE(credentials.lockfileError, QString());
    }

    const bool boxShown = withReader && readerShowsBox;
    QCOMPARE(credentials.failureShown, boxShown);
    QCOMPARE(answerer.count(), boxShown ? 1 : 0);
    if (boxShown) {
        const SeenBox &box = answerer.boxes().first();
        QCOMPARE(box.title, QStringLiteral("错误!"));
        QCOMPARE(box.text, credentials.failureText());
        QVERIFY(!box.hadParent);
    }
    if (outcome == Outcome::NoClient)
        QCOMPARE(credentials.failureText(), LockFileReader::failureText(LockFileReader::Failure::Missing));
}

// Whether the lockfile's process runs is asked of the same source as the
// rest of the search: one this program may not open runs. A lockfile left
// behind is as none, so a window of the client in its folder that carries
// credentials on its command line still gives them.
void TestLockFileReader::leftBehindAsTheSystemSays_data()
{
    QTest::addColumn<FakeMachine>("machine");
    QTest::addColumn<bool>("windowInFolder");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<ClientCredentials::Source>("source");

    FakeMachine runs;
    runs.processes = {{QStringLiteral("LeagueClient.exe"), 100}};
    QTest::newRow("its process runs") << runs << false << Outcome::Found << ClientCredentials::Source::Lockfile;
    FakeMachine denied = runs;
    denied.openDenied.insert(100);
    QTest::newRow("its process may not be opened")
        << denied << false << Outcome::Found << ClientCredentials::Source::Lockfile;
    FakeMachine gone = runs;
    gone.unopenable.insert(100);
    QTest::newRow("its process has gone") << gone << false << Outcome::NoClient << ClientCredentials::Source::Lockfile;
    QTest::newRow("no process of that id") << FakeMachine() << false << Outcome::NoClient
                                           << ClientCredentials::Source::Lockfile;
    QTest::newRow("left behind, the client's window in the folder")
        << FakeMachine() << true << Outcome::Found << ClientCredentials::Source::CommandLine;
    QTest::newRow("running, the client's window in the folder")
        << runs << true << Outcome::Found << ClientCredentials::Source::Lockfile;
}

void TestLockFileReader::leftBehindAsTheSystemSays()
{
    QFETCH(FakeMachine, machine);
    QFETCH(bool, windowInFolder);
    QFETCH(Outcome, outcome);
    QFETCH(ClientCredentials::Source, source);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath("lockfile"), "LeagueClient:100:53731:pw-1:https");
    if (windowInFolder) {
        machine.processes.append({QStringLiteral("LeagueClientUx.exe"), 104});
        machine.imagePaths.insert(104, QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/LeagueClientUx.exe"));
        machine.commandLines.insert(104, QStringLiteral("LeagueClientUx.exe --remoting-auth-token=fromWindow --app-port=2999"));
    }
    FakeProcessSource fake(machine);
    setProcessSourceFactory([&fake] { return std::make_unique<LentProcessSource>(fake); });

    ModalAnswerer answerer;
    LockFileReader reader(nullptr);
    for (LockFileReader *press : {static_cast<LockFileReader *>(nullptr), &reader}) {
        const ClientCredentials credentials = readClientCredentials(dir.filePath(QStringLiteral("LeagueClient.exe")), press);
        QCOMPARE(credentials.outcome, outcome);
        QCOMPARE(credentials.source, source);
        QCOMPARE(credentials.failureShown, false);
        if (credentials.found()) {
            const bool fromWindow = source == ClientCredentials::Source::CommandLine;
            QCOMPARE(credentials.port, fromWindow ? QStringLiteral("2999") : QStringLiteral("53731"));
            QCOMPARE(credentials.password, fromWindow ? QStringLiteral("fromWindow") : QStringLiteral("pw-1"));
            QCOMPARE(credentials.pid, fromWindow ? QStringLiteral("104") : QStringLiteral("100"));
        }
    }
    QCOMPARE(answerer.count(), 0);
    QCOMPARE(fake.handleFaults(), QStringList());
}

QTEST_MAIN(TestLockFileReader)
#include "tst_lockfilereader.moc"
