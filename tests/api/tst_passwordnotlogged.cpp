/*
 * Runs the lockfile reader and three lobby requests against a simulated client while a message
 * handler gathers what is logged, then searches the log for the password. The handler and the test
 * share one global list, emptied just before the handler goes in. Counts of expected messages come
 * first, so that an empty log cannot pass.
 */
#include "api/lobbymanager.h"
#include "discovery/lockfilereader.h"
#include "tools/simulatedclient/clientlockfile.h"
#include "tools/simulatedclient/simulatedclient.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Global because a Qt message handler is a plain function pointer and cannot capture a local list.
QStringList messages;

void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    messages.append(message);
}

} // namespace

// The lockfile's password must reach no log: every message of every kind
// that the reader, the requests and Qt itself write is looked at.
class TestPasswordNotLogged : public QObject
{
    Q_OBJECT

private slots:
    void readAndRequestsLogNoPassword();
};

void TestPasswordNotLogged::readAndRequestsLogNoPassword()
{
    SimulatedClient server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ClientLockFile lockFile(dir.path());
    QVERIFY(lockFile.write(QCoreApplication::applicationPid(), server.port(), server.password()));

    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    LockFileReader reader(nullptr);
    const bool read = reader.readLockFile(dir.path());
    LobbyManager manager;
    int results = 0;
    connect(&manager, &HttpManager::result, this, [&results] { ++results; });
    manager.setCredentials(reader.port(), reader.password());
    manager.requestSummonerInfo();
    manager.createLobbyFromQueueId(420);
    manager.createPracticeToolLobby(QStringLiteral("room"), 5);
    const bool answered = QTest::qWaitFor([&] { return results == 3; }, 10000);
    // Restored before the checks: a failing QVERIFY returns at once and would leave the collector
    // installed, swallowing later output.
    qInstallMessageHandler(previous);

    QVERIFY(read);
    QVERIFY(answered);
    // The log did see the reader's fields and the replies.
    QCOMPARE(messages.filter(QStringLiteral("port: %1").arg(server.port())).size(), 1);
    QCOMPARE(messages.filter(QStringLiteral("partyId")).size(), 2);
    // HTTP Basic credentials are the base64 of "user:password", in which a search for the plain
    // password finds nothing, so the encoded form is searched for as well.
    const QString encoded = QString::fromLatin1(("riot:" + server.password().toLatin1()).toBase64());
    for (const QString &message : qAsConst(messages)) {
        QVERIFY2(!message.contains(server.password()), "a message holds the password");
        QVERIFY2(!message.contains(encoded), "a message holds the Authorization header");
    }
}

QTEST_MAIN(TestPasswordNotLogged)
#include "tst_passwordnotlogged.moc"
