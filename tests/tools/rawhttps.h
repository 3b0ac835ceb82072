#ifndef RAWHTTPS_H
#define RAWHTTPS_H

#include "tools/simulatedclient/httpmessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSslSocket>
#include <QtTest>

// One answer as it came off the wire.
struct RawResponse
{
    int status = 0;
    HttpHeaders headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const
    {
        HttpRequest lookup;
        lookup.headers = headers;
        return lookup.header(name);
    }
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// A plain HTTPS client for the simulated client's own tests: it writes
// exactly the bytes it is given and parses what comes back, so that framing
// and headers can be checked as sent.
class RawClient
{
public:
    bool connectTo(quint16 port, QSsl::SslProtocol protocol = QSsl::TlsV1_2OrLater)
    {
        socket.setProtocol(protocol);
        socket.setPeerVerifyMode(QSslSocket::VerifyNone);
        QObject::connect(&socket, &QSslSocket::readyRead, [this] { buffer += socket.readAll(); });
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
        return QTest::qWaitFor([this] { return socket.isEncrypted() || socket.state() == QAbstractSocket::UnconnectedState; }, 10000)
            && socket.isEncrypted();
    }

    void send(const QByteArray &bytes) { socket.write(bytes); }

    // Waits for `count` complete answers, or for the server to close.
    QList<RawResponse> read(int count)
    {
        QList<RawResponse> responses;
        const bool done = QTest::qWaitFor([&] {
            RawResponse response;
            while (responses.size() < count && take(&response))
                responses.append(response);
            return responses.size() >= count || socket.state() == QAbstractSocket::UnconnectedState;
        }, 10000);
        Q_UNUSED(done) // what arrived tells
        return responses;
    }

    bool waitForClose()
    {
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::UnconnectedState; }, 10000);
    }

    QSslSocket socket;
    QByteArray buffer;

private:
    bool take(RawResponse *response)
    {
        const int headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        *response = RawResponse();
        response->status = lines.first().split(' ').value(1).toInt();
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines.at(i).indexOf(':');
            response->headers.append(qMakePair(lines.at(i).left(colon).trimmed(), lines.at(i).mid(colon + 1).trimmed()));
        }
        const int length = response->header("Content-Length").toInt();
        if (buffer.size() < headEnd + 4 + length)
            return false;
        response->body = buffer.mid(headEnd + 4, length);
        buffer.remove(0, headEnd + 4 + length);
        return true;
    }
};

// One request's bytes: a JSON body when one is given.
inline QByteArray request(const QByteArray &method, const QByteArray &path, const QByteArray &authorization,
                          const QByteArray &body = QByteArray(), const QByteArray &extraHeaders = QByteArray())
{
    QByteArray bytes = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!authorization.isNull())
        bytes += "Authorization: " + authorization + "\r\n";
    if (!body.isNull())
        bytes += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    return bytes + extraHeaders + "\r\n" + body;
}

inline QByteArray basic(const QByteArray &user, const QString &password)
{
    return "Basic " + (user + ':' + password.toLatin1()).toBase64();
}

// The client's error document, with that status.
inline void verifyErrorDocument(const RawResponse &response, int status)
{
    QCOMPARE(response.status, status);
    QCOMPARE(response.header("Content-Type"), QByteArray("application/json"));
    const QJsonObject error = response.json();
    QVERIFY(!error.value(QStringLiteral("errorCode")).toString().isEmpty());
    QCOMPARE(error.value(QStringLiteral("httpStatus")).toInt(), status);
    QCOMPARE(error.value(QStringLiteral("implementationDetails")), QJsonValue(QJsonObject()));
    QVERIFY(!error.value(QStringLiteral("message")).toString().isEmpty());
}

#endif
