#ifndef HTTPCONNECTION_H
#define HTTPCONNECTION_H

#include "tools/simulatedclient/httpmessage.h"

#include <QObject>

#include <functional>

class QSslSocket;

// The server side of one HTTP/1.1 connection: reads requests framed by
// Content-Length (several per connection, pipelined or split across reads),
// hands each to the handler and writes the answers in request order. It
// deletes itself, and the socket it owns, once the connection is closed.
class HttpConnection : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;

    HttpConnection(QSslSocket *socket, Handler handler, QObject *parent = nullptr);

private:
    enum class Parse { Incomplete, Complete, Failed };

    void processBuffer();
    Parse takeRequest(HttpRequest *request);
    Parse parseHead(const QByteArray &head, HttpRequest *request);
    void fail(int status, const QString &message);
    void dispatch(const HttpRequest &request);
    void write(const HttpResponse &response, bool keepAlive);
    void stream(const QByteArray &body, bool keepAlive);
    void drip(const QByteArray &body, int intervalMs, bool keepAlive);
    void resume(bool keepAlive);
    void handOver(const HttpResponse::TakeOver &takeOver);
    void close();

    QSslSocket *socket;
    Handler handler;
    QByteArray buffer;
    bool waiting = false;   // an answer is held back or still dripping; later requests wait
    bool closing = false;
    bool continueSent = false;
};

#endif
