#ifndef HTTPMESSAGE_H
#define HTTPMESSAGE_H

#include <QByteArray>
#include <QList>
#include <QPair>

#include <functional>

class QJsonObject;
class QSslSocket;

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// One request as it came off the wire.
struct HttpRequest
{
    QByteArray method;
    QByteArray target; // as sent: path and query
    QByteArray version;
    HttpHeaders headers;
    QByteArray body;

    // The value of the first header of that name (names compare
    // case-insensitively), or a null array.
    QByteArray header(const QByteArray &name) const;
    QByteArray path() const;
};

// One answer, and how it is to be delivered.
struct HttpResponse
{
    int status = 200;
    HttpHeaders headers;
    QByteArray body;
    int delayMs = 0;  // held back that long before it is written
    bool cut = false; // the connection is closed halfway through the body
    int dripMs = 0;   // the body written one byte at a time, this far apart
    // Set on a 101: once the head is out, the connection is no more HTTP,
    // and this takes the socket over, with the bytes that came after the
    // request.
    using TakeOver = std::function<void(QSslSocket *socket, const QByteArray &pending)>;
    TakeOver takeOver;

    void addHeader(const QByteArray &name, const QByteArray &value) { headers.append(qMakePair(name, value)); }

    // A JSON answer: the document written compactly, or a body already
    // JSON (an array, a bare string or boolean) as it stands.
    static HttpResponse json(int status, const QJsonObject &document);
    static HttpResponse json(int status, const QByteArray &body);
    // The client's error document: errorCode, httpStatus,
    // implementationDetails and message.
    static HttpResponse error(int status, const QByteArray &errorCode, const QString &message);

    static QByteArray reasonPhrase(int status);
};

#endif
