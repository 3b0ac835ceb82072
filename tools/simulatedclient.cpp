/*
 * Hands each TLS connection's requests to handle() and gives back the response to send. handle()
 * judges the credentials first, then route() picks the summoner or lobby state by path, and the
 * request is recorded and announced before its response is returned. start() makes the certificate
 * and the password, so port(), password() and certificate() are of use only once it has succeeded.
 * Delays and cuts are looked up at each authorised request, so they can be changed while the
 * server listens.
 */
#include "tools/simulatedclient.h"

#include "tools/httpconnection.h"
#include "tools/selfsignedidentity.h"

#include <algorithm>
#include <iterator>

#include <QRandomGenerator>
#include <QSslSocket>

namespace {

// Like the real client's: 16 random bytes, base64url, 22 characters.
QString newPassword()
{
    QByteArray bytes(16, Qt::Uninitialized);
    // fillRange() counts 32-bit words: 16 bytes are 4 of them. A length that 4 does not divide
    // would leave its last bytes uninitialised.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// HTTP wants a 405 to name the methods that the path does take, so each caller passes its own
// list, such as "GET, POST".
HttpResponse methodNotAllowed(const QByteArray &allowed)
{
    HttpResponse response = HttpResponse::error(405, "RPC_ERROR", QStringLiteral("Method not allowed"));
    response.addHeader("Allow", allowed);
    return response;
}

} // namespace

// lobbyState is built from summonerState, so the class must go on declaring summonerState first:
// members are constructed in the order of their declaration.
SimulatedClient::SimulatedClient(QObject *parent)
    : QObject(parent)
    , lobbyState(summonerState)
{
    connect(&server, &QTcpServer::newConnection, this, &SimulatedClient::acceptConnections);
}

bool SimulatedClient::start(quint16 port)
{
    const SelfSignedIdentity identity = SelfSignedIdentity::generate();
    if (identity.isNull()) {
        startError = QStringLiteral("could not make a certificate");
        return false;
    }
    // The identity and the password are set before listen(), so no connection can arrive while
    // either is missing.
    server.setIdentity(identity.certificate, identity.key);
    serverCertificate = identity.certificate;
    secret = newPassword();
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
    delays.insert(path, ms);
}

void SimulatedClient::setCutReply(const QByteArray &path, bool cut)
{
    if (cut)
        cutPaths.insert(path);
    else
        cutPaths.remove(path);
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
    // One newConnection signal may stand for several waiting connections, so the queue is emptied
    // each time.
    while (server.hasPendingConnections()) {
        auto *socket = qobject_cast<QSslSocket *>(server.nextPendingConnection());
        new HttpConnection(socket, [this](const HttpRequest &request) { return handle(request); }, this);
    }
}

HttpResponse SimulatedClient::handle(const HttpRequest &request)
{
    RecordedRequest entry;
    entry.request = request;
    // The recorded copy loses its Authorization header, whatever its letter case, so the record
    // never holds the password. The check below reads the untouched request.
    entry.request.headers.erase(std::remove_if(entry.request.headers.begin(), entry.request.headers.end(),
                                               [](const auto &header) {
                                                   return header.first.compare("Authorization", Qt::CaseInsensitive) == 0;
                                               }),
                                entry.request.headers.end());
    entry.authorised = isAuthorised(request);

    HttpResponse response;
    if (entry.authorised) {
        response = route(request);
        // A path with no delay set gives 0. A 401 is neither delayed nor cut, as only this branch
        // looks the path up.
        response.delayMs = delays.value(request.path());
        response.cut = cutPaths.contains(request.path());
    } else {
        // Clients send the credentials of a URL only when asked for them.
        response = HttpResponse::error(401, "RPC_ERROR", QStringLiteral("Invalid or missing credentials"));
        response.addHeader("WWW-Authenticate", "Basic realm=\"RiotRemoting\"");
    }
    entry.status = response.status;
    // Appended before the signal, so a directly connected slot already finds the entry in
    // requests().
    record.append(entry);
    emit requestRecorded(entry);
    return response;
}

HttpResponse SimulatedClient::route(const HttpRequest &request)
{
    const QByteArray path = request.path();
    if (path == summonerPath) {
        if (request.method != "GET")
            return methodNotAllowed("GET");
        HttpResponse response;
        response.addHeader("Content-Type", "application/json");
        response.body = summonerState.body();
        return response;
    }
    if (path == lobbyPath) {
        if (request.method == "POST")
            return lobbyState.create(request.body);
        if (request.method == "GET")
            return lobbyState.current();
        return methodNotAllowed("GET, POST");
    }
    return HttpResponse::error(404, "RESOURCE_NOT_FOUND", QStringLiteral("No endpoint for ") + QString::fromLatin1(path));
}

bool SimulatedClient::isAuthorised(const HttpRequest &request) const
{
    const QByteArray authorization = request.header("Authorization");
    const int space = authorization.indexOf(' ');
    // A missing header has no space either and is refused here. The scheme's name may be in any
    // case.
    if (space < 0 || authorization.left(space).toLower() != "basic")
        return false;
    const QByteArray credentials = QByteArray::fromBase64(authorization.mid(space + 1).trimmed());
    // With the password "abc", "Basic cmlvdDphYmM=" decodes to "riot:abc" and matches; user and
    // password are compared with their case.
    return credentials == "riot:" + secret.toLatin1();
}
