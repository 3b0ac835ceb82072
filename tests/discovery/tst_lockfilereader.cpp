#include "discovery/clientcredentials.h"
#include "discovery/lockfilereader.h"
#include "modalanswerer.h"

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
    void init();
    void cleanup();
    void readsLockFile_data();
    void readsLockFile();
    void splitsAsTheGreedyPattern_data();
    void splitsAsTheGreedyPattern();

private:
    QtMessageHandler previousHandler = nullptr;
};

void TestLockFileReader::init()
{
    debugMessages.clear();
    previousHandler = qInstallMessageHandler(collectDebug);
}

void TestLockFileReader::cleanup()
{
    qInstallMessageHandler(previousHandler);
}

enum class Layout { File, NoFile, Directory };
Q_DECLARE_METATYPE(Layout)

void TestLockFileReader::readsLockFile_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("boxText"); // empty: the read succeeds
    QTest::addColumn<QStringList>("fields"); // processName, pid, port, password, protocol

    const QString none;
    QTest::newRow("five parts") << Layout::File << QByteArray("LeagueClient:10948:53731:xk_2Jq-Bd9mN0pQrSt7uVw:https") << none
                                << QStringList{"LeagueClient", "10948", "53731", "xk_2Jq-Bd9mN0pQrSt7uVw", "https"};
    QTest::newRow("six parts split at the last four") << Layout::File << QByteArray("League:Client:7:8:pw:https") << none
                                                      << QStringList{"League:Client", "7", "8", "pw", "https"};
    QTest::newRow("four bare colons") << Layout::File << QByteArray("::::") << none << QStringList{"", "", "", "", ""};
    QTest::newRow("trailing line break stays in protocol") << Layout::File << QByteArray("LeagueClient:1:2:pw:https\n") << none
                                                           << QStringList{"LeagueClient", "1", "2", "pw", "https\n"};
    QTest::newRow("line break inside is matched too") << Layout::File << QByteArray("a\nb:1:2:pw:https") << none
                                                      << QStringList{"a\nb", "1", "2", "pw", "https"};
    QTest::newRow("read as UTF-8") << Layout::File << QByteArray("客户端:1:2:密码:https") << none
                                   << QStringList{"客户端", "1", "2", "密码", "https"};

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
    if (layout == Layout::File)
        writeFile(dir.filePath("lockfile"), content);
    else if (layout == Layout::Directory)
        QVERIFY(QDir(dir.path()).mkdir("lockfile"));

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

QTEST_MAIN(TestLockFileReader)
#include "tst_lockfilereader.moc"
