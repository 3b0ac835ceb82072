#include "tools/simulatedclient/httpconnection.h"

#include <QSslSocket>
#include <QTimer>

#include <memory>

namespace {

constexpr int maxHeadBytes = 64 * 1024;
constexpr qint64 maxBodyBytes = 4 * 1024 * 1024;
constexpr int streamPieceBytes = 1024 * 1024;

bool wantsKeepAlive(const HttpRequest &request)
{
    const QByteArray connection = request.header("Connection").toLower();
    if (request.version == "HTTP/1.0")
        return connection == "keep-alive";
    return connection != "close";
}

} // namespace

HttpConnection::HttpConnection(QSslSocket *socket, Handler handler, QObject *parent)
    : QObject(parent)
    , socket(socket)
    , handler(std::move(handler))
{
    socket->setParent(this);
    connect(socket, &QSslSocket::readyRead, this, &HttpConnection::processBuffer);
    connect(socket, &QSslSocket::disconnected, this, &QObject::deleteLater);
    connect(socket, &QAbstractSocket::errorOccurred,
            this, &HttpConnection::close);
}

void HttpConnection::processBuffer()
{
    if (closing)
        return; // also: the socket may have been handed over
    buffer.append(socket->readAll());
    while (!waiting && !closing) {
        HttpRequest request;
        if (takeRequest(&request) != Parse::Complete)
            return;
        dispatch(request);
    }
}

HttpConnection::Parse HttpConnection::takeRequest(HttpRequest *request)
{
    const int headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (buffer.size() > maxHeadBytes) {
            fail(431, QStringLiteral("Request head too large"));
            return Parse::Failed;
        }
        return Parse::Incomplete;
    }
    if (parseHead(buffer.left(headEnd), request) == Parse::Failed)
        return Parse::Failed;

    // Only Content-Length framing is spoken here; the program never sends
    // chunked bodies.
    if (!request->header("Transfer-Encoding").isNull()) {
        fail(501, QStringLiteral("Transfer-Encoding is not supported"));
        return Parse::Failed;
    }
    const QByteArray lengthText = request->header("Content-Length").trimmed();
    qint64 length = 0;
    if (!lengthText.isNull()) {
        bool ok = false;
        length = lengthText.toLongLong(&ok);
        if (!ok || length < 0 || lengthText.startsWith('+')) {
            fail(400, QStringLiteral("Invalid Content-Length"));
            return Parse::Failed;
        }
        if (length > maxBodyBytes) {
            fail(413, QStringLiteral("Request body too large"));
            return Parse::Failed;
        }
    }

    const int bodyStart = headEnd + 4;
    if (buffer.size() - bodyStart < length) {
        if (!continueSent && request->header("Expect").toLower() == "100-continue") {
            socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            continueSent = true;
        }
        return Parse::Incomplete;
    }
    request->body = buffer.mid(bodyStart, int(length));
    buffer.remove(0, bodyStart + int(length));
    continueSent = false;
    return Parse::Complete;
}

HttpConnection::Parse HttpConnection::parseHead(const QByteArray &head, HttpRequest *request)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || requestLine.at(0).isEmpty() || !requestLine.at(1).startsWith('/')
        || !requestLine.at(2).startsWith("HTTP/1.")) {
        fail(400, QStringLiteral("Malformed request line"));
        return Parse::Failed;
    }
    request->method = requestLine.at(0);
    request->target = requestLine.at(1);
    request->version = requestLine.at(2);

    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0) {
            fail(400, QStringLiteral("Malformed header line"));
            return Parse::Failed;
        }
        request->headers.append(qMakePair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
    }
    return Parse::Complete;
}

// A request that cannot be framed leaves the stream unusable: answer and
// close.
void HttpConnection::fail(int status, const QString &message)
{
    write(HttpResponse::error(status, "RPC_ERROR", message), false);
}

void HttpConnection::dispatch(const HttpRequest &request)
{
    const HttpResponse response = handler(request);
    const bool keepAlive = wantsKeepAlive(request);
    if (response.delayMs <= 0) {
        write(response, keepAlive);
        return;
    }
    waiting = true;
    QTimer::singleShot(response.delayMs, this, [this, response, keepAlive] {
        waiting = false;
        write(response, keepAlive);
        if (!waiting)
            processBuffer();
    });
}

void HttpConnection::write(const HttpResponse &response, bool keepAlive)
{
    if (closing)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
        + HttpResponse::reasonPhrase(response.status) + "\r\n";
    for (const auto &header : response.headers)
        head += header.first + ": " + header.second + "\r\n";
    // A 204 has no body, and says nothing of its length; nor does a 101,
    // after which the connection speaks another protocol.
    if ((response.status != 204 && response.status != 101) || !response.body.isEmpty())
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    if (!keepAlive)
        head += "Connection: close\r\n";
    head += "\r\n";

    if (response.takeOver) {
        socket->write(head);
        handOver(response.takeOver);
        return;
    }

    if (response.cut) {
        socket->write(head + response.body.left(response.body.size() / 2));
        close();
        return;
    }
    if (response.dripMs > 0 && !response.body.isEmpty()) {
        socket->write(head);
        drip(response.body, response.dripMs, keepAlive);
        return;
    }
    if (response.body.size() > streamPieceBytes) {
        socket->write(head);
        stream(response.body, keepAlive);
        return;
    }
    socket->write(head + response.body);
    if (!keepAlive)
        close();
}

// Writes a big body a piece at a time, each once the socket has nearly sent
// the one before: handed over whole, 64 MB would be copied several times
// into the TLS layer before the first byte went out.
void HttpConnection::stream(const QByteArray &body, bool keepAlive)
{
    waiting = true;
    struct Feed
    {
        int sent = 0;
        QMetaObject::Connection connection;
    };
    const auto state = std::make_shared<Feed>();
    const auto feed = [this, body, keepAlive, state] {
        if (closing) {
            disconnect(state->connection);
            return;
        }
        if (socket->bytesToWrite() + socket->encryptedBytesToWrite() >= streamPieceBytes)
            return;
        const int piece = qMin(streamPieceBytes, body.size() - state->sent);
        socket->write(body.constData() + state->sent, piece);
        state->sent += piece;
        if (state->sent < body.size())
            return;
        disconnect(state->connection);
        resume(keepAlive);
    };
    state->connection = connect(socket, &QSslSocket::encryptedBytesWritten, this, feed);
    feed();
}

// Writes the body one byte per tick; the requests behind it wait until the
// last byte is out.
void HttpConnection::drip(const QByteArray &body, int intervalMs, bool keepAlive)
{
    waiting = true;
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, timer, body, keepAlive, sent = 0]() mutable {
        if (closing) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        socket->write(body.constData() + sent, 1);
        if (++sent < body.size())
            return;
        timer->stop();
        timer->deleteLater();
        resume(keepAlive);
    });
    timer->start(intervalMs);
}

void HttpConnection::resume(bool keepAlive)
{
    waiting = false;
    if (!keepAlive) {
        close();
        return;
    }
    processBuffer();
}

// The socket leaves with what was read past the request; this connection
// reads nothing more and goes.
void HttpConnection::handOver(const HttpResponse::TakeOver &takeOver)
{
    closing = true;
    disconnect(socket, nullptr, this, nullptr);
    socket->setParent(nullptr);
    QSslSocket *leaving = socket;
    socket = nullptr;
    takeOver(leaving, buffer);
    buffer.clear();
    deleteLater();
}

void HttpConnection::close()
{
    closing = true;
    socket->disconnectFromHost(); // after what is still to be written
    // A socket that is already down emits no disconnected() any more.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        deleteLater();
}
