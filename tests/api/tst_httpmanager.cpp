#include "api/httpmanager.h"
#include "tools/simulatedclient/simulatedclient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpServer>
#include <QtTest>

namespace {

// How the simulated client treats the one request of a row.
enum class Exchange {
    Answered,      // the summoner document
    Refused,       // nothing listens on the port
    PlainText,     // the ClientHello answered in plain text
    SilentHandshake, // the connection accepted, nothing ever sent back
    HeldBack,      // the request read, its answer held back for a minute
    Dripped,       // the answer one byte every 50 ms
    Cut,           // the connection closed halfway through the body
    StatusOnly,    // 503 without a body
    ErrorDocument, // 500 with the client's error document
};

} // namespace

Q_DECLARE_METATYPE(Exchange)

// The transport over real HTTPS against the simulated game client.
class TestHttpManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void requestsCarryJsonContentTypeAndFixedTls_data();
    void requestsCarryJsonContentTypeAndFixedTls();
    void credentialsAreSentAfterTheChallenge();
    void postBodyArrivesAsUtf8_data();
    void postBodyArrivesAsUtf8();
    void replyBodyIsEmittedAsText_data();
    void replyBodyIsEmittedAsText();
    void everyReplyEndsInOneResultAndIsDeleted_data();
    void everyReplyEndsInOneResultAndIsDeleted();
    void exchangesWithoutAnAnswerAreReported_data();
    void exchangesWithoutAnAnswerAreReported();

private:
    QString url(const QByteArray &path, const QString &password) const;
    QString url(const QByteArray &path) const { return url(path, server->password()); }
    struct Outcome
    {
        QStringList results;
        bool replyDeleted = false;
    };
    Outcome run(HttpManager *manager, QNetworkReply *reply);

    QScopedPointer<SimulatedClient> server;
};

void TestHttpManager::init()
{
    server.reset(new SimulatedClient);
    QVERIFY2(server->start(), qPrintable(server->errorString()));
}

QString TestHttpManager::url(const QByteArray &path, const QString &password) const
{
    return QStringLiteral("https://riot:%1@127.0.0.1:%2%3").arg(password).arg(server->port()).arg(QString::fromLatin1(path));
}

// Runs the event loop until the reply has been handled and deleted, and a
// little longer for any second result that should not come.
TestHttpManager::Outcome TestHttpManager::run(HttpManager *manager, QNetworkReply *reply)
{
    Outcome outcome;
    connect(manager, &HttpManager::result, this, [&outcome](const QString &text) { outcome.results.append(text); });
    QPointer<QNetworkReply> watched(reply);
    const bool handled = QTest::qWaitFor([&] { return !outcome.results.isEmpty() && watched.isNull(); }, 10000);
    QTest::qWait(50);
    disconnect(manager, &HttpManager::result, this, nullptr);
    outcome.replyDeleted = handled && watched.isNull();
    return outcome;
}

void TestHttpManager::requestsCarryJsonContentTypeAndFixedTls_data()
{
    QTest::addColumn<bool>("post");
    QTest::newRow("GET") << false;
    QTest::newRow("POST") << true;
}

void TestHttpManager::requestsCarryJsonContentTypeAndFixedTls()
{
    QFETCH(bool, post);
    HttpManager manager;
    QSslConfiguration used;
    connect(&manager, &QNetworkAccessManager::finished, this,
            [&used](QNetworkReply *reply) { used = reply->sslConfiguration(); });

    QNetworkReply *reply = post ? manager.sendPost(QUrl(url(SimulatedClient::lobbyPath)), QStringLiteral("{\"queueId\":420}"))
                                : manager.sendGet(QUrl(url(SimulatedClient::summonerPath)));
    QCOMPARE(reply->request().sslConfiguration().protocol(), QSsl::TlsV1_2);
    QCOMPARE(reply->request().sslConfiguration().peerVerifyMode(), QSslSocket::VerifyNone);
    QCOMPARE(run(&manager, reply).results.size(), 1);

    const QList<RecordedRequest> seen = server->authorisedRequests();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().request.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(seen.first().status, 200);
    QCOMPARE(used.sessionProtocol(), QSsl::TlsV1_2);
    // The configuration travels with each request; the process default stays.
    QVERIFY(QSslConfiguration::defaultConfiguration().peerVerifyMode() != QSslSocket::VerifyNone);
}

void TestHttpManager::credentialsAreSentAfterTheChallenge()
{
    HttpManager manager;
    QCOMPARE(run(&manager, manager.sendGet(QUrl(url(SimulatedClient::summonerPath)))).results.size(), 1);

    const QList<RecordedRequest> seen = server->requests();
    QCOMPARE(seen.size(), 2);
    QVERIFY(!seen.at(0).authorised);
    QCOMPARE(seen.at(0).status, 401);
    QVERIFY(seen.at(1).authorised);
    QCOMPARE(seen.at(1).status, 200);
}

void TestHttpManager::postBodyArrivesAsUtf8_data()
{
    QTest::addColumn<QString>("body");
    QTest::newRow("ASCII") << QStringLiteral("{\"queueId\":420}");
    QTest::newRow("Latin-1 range") << QStringLiteral("{\"gameCustomization\":{\"note\":\"café\"},\"queueId\":450}");
    QTest::newRow("Chinese") << QStringLiteral("{\"gameCustomization\":{\"note\":\"测试房间\"},\"queueId\":450}");
    QTest::newRow("not JSON") << QStringLiteral("名字 é\n");
    QTest::newRow("empty") << QString();
}

void TestHttpManager::postBodyArrivesAsUtf8()
{
    QFETCH(QString, body);
    HttpManager manager;
    QCOMPARE(run(&manager, manager.sendPost(QUrl(url(SimulatedClient::lobbyPath)), body)).results.size(), 1);

    const QList<RecordedRequest> seen = server->authorisedRequests();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().request.method, QByteArray("POST"));
    QCOMPARE(seen.first().request.body, body.toUtf8());
}

void TestHttpManager::replyBodyIsEmittedAsText_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("body"); // the summoner endpoint's answer
    QTest::addColumn<QString>("expected");

    const QByteArray summoner = SimulatedClient::summonerPath;
    QTest::newRow("UTF-8") << summoner << QString() << QByteArray("{\"displayName\":\"测试\"}")
                           << QStringLiteral("{\"displayName\":\"测试\"}");
    QTest::newRow("empty body") << summoner << QString() << QByteArray("") << QString();
    QTest::newRow("invalid UTF-8") << summoner << QString() << QByteArray("a\xff" "b\xc3") << QStringLiteral("a\uFFFDb\uFFFD");
    QTest::newRow("stops at NUL") << summoner << QString() << QByteArray("ab\0cd", 5) << QStringLiteral("ab");
    // Error statuses are not looked at: their body is the answer.
    QTest::newRow("401 error document") << summoner << QStringLiteral("wrong") << QByteArray() << QString();
    QTest::newRow("404 error document") << QByteArray("/lol-nothing/v1/here") << QString() << QByteArray() << QString();
}

void TestHttpManager::replyBodyIsEmittedAsText()
{
    QFETCH(QByteArray, path);
    QFETCH(QString, password);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    server->summoner().setRawBody(body);

    HttpManager manager;
    const QString target = password.isEmpty() ? url(path) : url(path, password);
    const QStringList results = run(&manager, manager.sendGet(QUrl(target))).results;

    QCOMPARE(results.size(), 1);
    const int status = server->requests().last().status;
    if (status == 200) {
        QCOMPARE(results.first(), expected);
        return;
    }
    const QJsonObject error = QJsonDocument::fromJson(results.first().toUtf8()).object();
    QCOMPARE(error.value(QStringLiteral("httpStatus")).toInt(), status);
    QVERIFY(!error.value(QStringLiteral("message")).toString().isEmpty());
}

void TestHttpManager::everyReplyEndsInOneResultAndIsDeleted_data()
{
    QTest::addColumn<QString>("target"); // "refused", "empty" or "cut"
    QTest::newRow("connection refused") << QStringLiteral("refused");
    QTest::newRow("empty URL") << QStringLiteral("empty");
    QTest::newRow("reply cut mid-body") << QStringLiteral("cut");
}

void TestHttpManager::everyReplyEndsInOneResultAndIsDeleted()
{
    QFETCH(QString, target);
    QString address;
    if (target == QLatin1String("refused")) {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        address = QStringLiteral("https://riot:x@127.0.0.1:%1/lol-summoner/v1/current-summoner").arg(closed.serverPort());
    } else if (target == QLatin1String("cut")) {
        server->setCutReply(SimulatedClient::summonerPath, true);
        address = url(SimulatedClient::summonerPath);
    }

    HttpManager manager;
    const Outcome outcome = run(&manager, manager.sendGet(QUrl(address)));
    const QStringList &results = outcome.results;

    QCOMPARE(results.size(), 1);
    QVERIFY(outcome.replyDeleted);
    if (target == QLatin1String("cut")) {
        const QByteArray whole = server->summoner().body();
        QVERIFY(QString::fromUtf8(whole).startsWith(results.first()));
        QVERIFY(results.first().size() < whole.size());
    } else {
        QCOMPARE(results.first(), QString());
    }
}

void TestHttpManager::exchangesWithoutAnAnswerAreReported_data()
{
    QTest::addColumn<Exchange>("exchange");
    QTest::addColumn<QNetworkReply::NetworkError>("error"); // NoError: not reported
    QTest::addColumn<QString>("errorText");                 // what Qt's text holds

    QTest::newRow("answered") << Exchange::Answered << QNetworkReply::NoError << QString();
    QTest::newRow("refused") << Exchange::Refused << QNetworkReply::ConnectionRefusedError
                             << QStringLiteral("refused");
    QTest::newRow("ClientHello answered in plain text") << Exchange::PlainText << QNetworkReply::SslHandshakeFailedError
                                                        << QString();
    // The time limit, shortened for the test, counts from the last byte
    // that moved; the program's own limit is 15 s.
    QTest::newRow("handshake never answered") << Exchange::SilentHandshake << QNetworkReply::OperationCanceledError
                                              << QStringLiteral("canceled");
    QTest::newRow("answer held back") << Exchange::HeldBack << QNetworkReply::OperationCanceledError
                                      << QStringLiteral("canceled");
    QTest::newRow("dripped over four time limits") << Exchange::Dripped << QNetworkReply::NoError << QString();
    // Half a body is an answer: it is what the user sees.
    QTest::newRow("cut") << Exchange::Cut << QNetworkReply::NoError << QString();
    // Qt's text names the URL, which carries the password.
    QTest::newRow("error status without a body") << Exchange::StatusOnly << QNetworkReply::ServiceUnavailableError
                                                 << QStringLiteral("https://127.0.0.1:");
    QTest::newRow("error document") << Exchange::ErrorDocument << QNetworkReply::NoError << QString();
}

void TestHttpManager::exchangesWithoutAnAnswerAreReported()
{
    QFETCH(Exchange, exchange);
    QFETCH(QNetworkReply::NetworkError, error);
    QFETCH(QString, errorText);
    const QByteArray path = SimulatedClient::summonerPath;
    QString address = url(path);
    QTcpServer closed;
    switch (exchange) {
    case Exchange::Answered:
        break;
    case Exchange::Refused:
        // A port that was just free: a client killed with its lockfile left.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        address = QStringLiteral("https://riot:%1@127.0.0.1:%2%3")
                      .arg(server->password()).arg(closed.serverPort()).arg(QString::fromLatin1(path));
        closed.close();
        break;
    case Exchange::PlainText:
        server->setHandshake(SimulatedClient::Handshake::Garbage);
        break;
    case Exchange::SilentHandshake:
        server->setHandshake(SimulatedClient::Handshake::Silent);
        break;
    case Exchange::HeldBack:
        server->setReplyDelay(path, 60000);
        break;
    case Exchange::Dripped:
        server->summoner().setRawBody(QByteArrayLiteral("{\"displayName\":\"滴水\",\"summonerLevel\":30}"));
        server->setReplyDrip(path, 50);
        break;
    case Exchange::Cut:
        server->setCutReply(path, true);
        break;
    case Exchange::StatusOnly:
        server->setReplyStatus(path, 503);
        server->setEmptyReply(path, true);
        break;
    case Exchange::ErrorDocument:
        server->setReplyStatus(path, 500);
        break;
    }

    HttpManager manager;
    QCOMPARE(manager.transferTimeout(), HttpManager::requestTimeoutMs);
    manager.setTransferTimeout(500);
    QList<QNetworkReply::NetworkError> errors;
    QStringList errorTexts;
    QStringList results;
    connect(&manager, &HttpManager::result, this, [&](const QString &text) {
        // The failure comes after the result, so that it has the last word.
        QVERIFY(errors.isEmpty());
        results.append(text);
    });
    connect(&manager, &HttpManager::requestFailed, this,
            [&](QNetworkReply::NetworkError code, const QString &text) {
                errors.append(code);
                errorTexts.append(text);
            });
    QElapsedTimer clock;
    clock.start();
    manager.sendGet(QUrl(address));
    QVERIFY(QTest::qWaitFor([&] { return !results.isEmpty(); }, 10000));
    QTest::qWait(100);

    QCOMPARE(results.size(), 1);
    if (error == QNetworkReply::NoError) {
        QVERIFY(errors.isEmpty());
        QVERIFY(!results.first().isEmpty());
        if (exchange == Exchange::Dripped)
            QVERIFY2(clock.elapsed() > 4 * manager.transferTimeout(), qPrintable(QString::number(clock.elapsed())));
        return;
    }
    QCOMPARE(results.first(), QString());
    QCOMPARE(errors, QList<QNetworkReply::NetworkError>{error});
    QVERIFY(!errorTexts.first().isEmpty());
    QVERIFY2(errorTexts.first().contains(errorText, Qt::CaseInsensitive), qPrintable(errorTexts.first()));
    QVERIFY2(!errorTexts.first().contains(server->password()), qPrintable(errorTexts.first()));
}

QTEST_MAIN(TestHttpManager)
#include "tst_httpmanager.moc"
