#ifndef STREAMCLIENT_H
#define STREAMCLIENT_H

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QWebSocket>
#include <QtTest>

// The program's side of the simulated client's event stream, as Qt's own
// WebSocket client speaks it: every message it receives, text ones parsed.
// For the simulated client's own tests, in-process and as a program.
class StreamClient
{
public:
    StreamClient()
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString &message) {
            texts.append(message);
            messages.append(QJsonDocument::fromJson(message.toUtf8()).array());
        });
        QObject::connect(&socket, &QWebSocket::binaryMessageReceived, [this](const QByteArray &message) { binaries.append(message); });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { closed = true; });
    }
    // Opens the stream with the client's authorization; false when it did
    // not open.
    bool open(quint16 port, const QString &password)
    {
        if (socket.state() == QAbstractSocket::ConnectedState)
            return true;
        QNetworkRequest request(QUrl(QStringLiteral("wss://127.0.0.1:%1/").arg(port)));
        request.setRawHeader("Authorization", "Basic " + ("riot:" + password.toLatin1()).toBase64());
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
        socket.setSslConfiguration(ssl);
        socket.open(request);
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState || closed; }, 10000)
            && socket.state() == QAbstractSocket::ConnectedState;
    }
    void send(const QJsonArray &message)
    {
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }
    bool waitMessages(int count)
    {
        return QTest::qWaitFor([&] { return messages.size() >= count; }, 10000);
    }
    bool waitClosed() { return QTest::qWaitFor([this] { return closed; }, 10000); }

    // The events received as "uri eventType", and for the phase, whose
    // data is a text, that text too: what a test compares.
    QStringList eventsSeen() const
    {
        QStringList seen;
        for (const QJsonArray &message : messages) {
            const QJsonObject event = message.at(2).toObject();
            QString line = event.value(QStringLiteral("uri")).toString() + QLatin1Char(' ')
                + event.value(QStringLiteral("eventType")).toString();
            if (event.value(QStringLiteral("data")).isString())
                line += QLatin1Char(' ') + event.value(QStringLiteral("data")).toString();
            seen.append(line);
        }
        return seen;
    }
    // What the event received `index`th carried.
    QJsonValue dataOf(int index) const { return messages.value(index).at(2).toObject().value(QStringLiteral("data")); }

    QWebSocket socket;
    QStringList texts;
    QList<QJsonArray> messages;
    QList<QByteArray> binaries;
    bool closed = false;
};

#endif
