#include "tools/simulatedclient/simulatedclient.h"

#include "tools/simulatedclient/httpconnection.h"
#include "tools/simulatedclient/selfsignedidentity.h"

#include <algorithm>
#include <iterator>

#include <QRandomGenerator>
#include <QSslSocket>

namespace {

// Like the real client's: 16 random bytes, base64url, 22 characters.
QString newPassword()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// A JSON object grown to `size` bytes by one more member, which no client
// reads; other bodies, and those already that long, stay as they are. The
// member is one run of 'x' without blanks, the hardest text to wrap for a
// view that shows the answer.
QByteArray padded(const QByteArray &body, int size)
{
    if (!body.startsWith('{') || !body.endsWith('}'))
        return body;
    const QByteArray member = body == "{}" ? "\"padding\":\"" : ",\"padding\":\"";
    const int fill = size - body.size() - member.size() - 1;
    if (fill < 0)
        return body;
    QByteArray grown(size, 'x');
    char *at = grown.data();
    at = std::copy(body.constData(), body.constData() + body.size() - 1, at);
    std::copy(member.constData(), member.constData() + member.size(), at);
    std::copy_n("\"}", 2, grown.data() + size - 2);
    return grown;
}

HttpResponse methodNotAllowed(const QByteArray &allowed)
{
    HttpResponse response = HttpResponse::error(405, "RPC_ERROR", QStringLiteral("Method not allowed"));
    response.addHeader("Allow", allowed);
    return response;
}

} // namespace

SimulatedClient::SimulatedClient(QObject *parent)
    : QObject(parent)
    , lobbyState(summonerState, queueState, botState)
{
    connect(&server, &QTcpServer::newConnection, this, &SimulatedClient::acceptConnections);
}

bool SimulatedClient::start(quint16 port)
{
    return prepare() && listen(port);
}

bool SimulatedClient::prepare()
{
    const SelfSignedIdentity identity = SelfSignedIdentity::generate();
    if (identity.isNull()) {
        startError = QStringLiteral("could not make a certificate");
        return false;
    }
    server.setIdentity(identity.certificate, identity.key);
    serverCertificate = identity.certificate;
    secret = newPassword();
    return true;
}

bool SimulatedClient::listen(quint16 port)
{
    if (!server.listen(QHostAddress::LocalHost, port)) {
        startError = server.errorString();
        return false;
    }
    return true;
}

QString SimulatedClient::errorString() const
{
    return startError;
}

quint16 SimulatedClient::port() const
{
    return server.serverPort();
}

QString SimulatedClient::password() const
{
    return secret;
}

QSslCertificate SimulatedClient::certificate() const
{
    return serverCertificate;
}

void SimulatedClient::setReplyDelay(const QByteArray &path, int ms)
{
    faults[path].delayMs = ms;
}

void SimulatedClient::setCutReply(const QByteArray &path, bool cut)
{
    faults[path].cut = cut;
}

void SimulatedClient::setReplyDrip(const QByteArray &path, int ms)
{
    faults[path].dripMs = ms;
}

void SimulatedClient::setReplySize(const QByteArray &path, int bytes)
{
    faults[path].size = bytes;
}

void SimulatedClient::setReplyStatus(const QByteArray &path, int status)
{
    faults[path].status = status;
}

void SimulatedClient::setEmptyReply(const QByteArray &path, bool empty)
{
    faults[path].empty = empty;
}

void SimulatedClient::setReplyText(const QByteArray &path, const QByteArray &text)
{
    faults[path].text = text;
}

void SimulatedClient::setHandshake(Handshake handshake)
{
    this->handshake = handshake;
    server.setProtocol(handshake == Handshake::Tls13Only ? QSsl::TlsV1_3OrLater : QSsl::TlsV1_2);
    server.setEncrypted(handshake != Handshake::Garbage && handshake != Handshake::Silent);
}

QList<RecordedRequest> SimulatedClient::authorisedRequests() const
{
    QList<RecordedRequest> found;
    std::copy_if(record.begin(), record.end(), std::back_inserter(found),
                 [](const RecordedRequest &entry) { return entry.authorised; });
    return found;
}

void SimulatedClient::acceptConnections()
{
    while (server.hasPendingConnections()) {
        auto *socket = qobject_cast<QSslSocket *>(server.nextPendingConnection());
        ++connections;
        if (handshake == Handshake::Garbage)
            answerInPlainText(socket);
        else if (handshake == Handshake::Silent)
            neverAnswer(socket);
        else
            new HttpConnection(socket, [this](const HttpRequest &request) { return handle(request); }, this);
    }
}

// What a plain HTTP server on the port would answer to a ClientHello. The
// connection stays open: the client has to give up by itself.
void SimulatedClient::answerInPlainText(QSslSocket *socket)
{
    connect(socket, &QSslSocket::readyRead, socket, [socket] {
        socket->readAll();
        socket->write("HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain\r\nContent-Length: 16\r\n\r\n"
                      "This is no TLS.\n");
    });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
}

// A client that hangs: the ClientHello is read and nothing ever comes back.
void SimulatedClient::neverAnswer(QSslSocket *socket)
{
    connect(socket, &QSslSocket::readyRead, socket, [socket] { socket->readAll(); });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
}

HttpResponse SimulatedClient::handle(const HttpRequest &request)
{
    RecordedRequest entry;
    entry.request = request;
    entry.request.headers.erase(std::remove_if(entry.request.headers.begin(), entry.request.headers.end(),
                                               [](const auto &header) {
                                                   return header.first.compare("Authorization", Qt::CaseInsensitive) == 0;
                                               }),
                                entry.request.headers.end());
    entry.authorised = isAuthorised(request);

    HttpResponse response;
    if (entry.authorised && !rejectingCredentials) {
        response = route(request);
        applyFaults(faults.value(request.path()), &response);
    } else {
        // Clients send the credentials of a URL only when asked for them.
        response = HttpResponse::error(401, "RPC_ERROR", QStringLiteral("Invalid or missing credentials"));
        response.addHeader("WWW-Authenticate", "Basic realm=\"RiotRemoting\"");
    }
    entry.status = response.status;
    entry.answer = response.body;
    record.append(entry);
    emit requestRecorded(entry);
    return response;
}

void SimulatedClient::applyFaults(const ReplyFaults &faults, HttpResponse *response) const
{
    if (faults.status != 0)
        *response = HttpResponse::error(faults.status, "RPC_ERROR", QStringLiteral("Simulated failure"));
    if (faults.size > 0)
        response->body = padded(response->body, faults.size);
    if (!faults.text.isNull()) {
        response->body = faults.text;
        for (auto &header : response->headers) {
            if (header.first.compare("Content-Type", Qt::CaseInsensitive) == 0)
                header.second = "text/plain; charset=utf-8";
        }
    }
    if (faults.empty)
        response->body.clear();
    response->delayMs = faults.delayMs;
    response->cut = faults.cut;
    response->dripMs = faults.dripMs;
}

HttpResponse SimulatedClient::route(const HttpRequest &request)
{
    const QByteArray path = request.path();
    if (path == summonerPath) {
        if (request.method != "GET")
            return methodNotAllowed("GET");
        // What the client answers until somebody has signed in.
        if (!summonerState.isSignedIn())
            return HttpResponse::error(404, "RPC_ERROR", QStringLiteral("You are not logged in."));
        HttpResponse response;
        response.addHeader("Content-Type", "application/json");
        response.body = summonerState.body();
        return response;
    }
    if (path == queuesPath && queueState.hasEndpoint()) {
        if (request.method != "GET")
            return methodNotAllowed("GET");
        return queueState.answer();
    }
    if (path == lobbyPath) {
        if (request.method == "POST")
            return lobbyState.create(request.body);
        if (request.method == "GET")
            return lobbyState.current();
        return methodNotAllowed("GET, POST");
    }
    if (path == botsEnabledPath || path == availableBotsPath) {
        if (request.method != "GET")
            return methodNotAllowed("GET");
        return path == botsEnabledPath ? botState.enabledAnswer() : botState.listAnswer();
    }
    if (path == addBotPath) {
        if (request.method != "POST")
            return methodNotAllowed("POST");
        return lobbyState.addBot(request.body);
    }
    return HttpResponse::error(404, "RESOURCE_NOT_FOUND", QStringLiteral("No endpoint for ") + QString::fromLatin1(path));
}

bool SimulatedClient::isAuthorised(const HttpRequest &request) const
{
    const QByteArray authorization = request.header("Authorization");
    const int space = authorization.indexOf(' ');
    if (space < 0 || authorization.left(space).toLower() != "basic")
        return false;
    const QByteArray credentials = QByteArray::fromBase64(authorization.mid(space + 1).trimmed());
    return credentials == "riot:" + secret.toUtf8();
}
