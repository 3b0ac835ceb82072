/*
 * Runs a local HTTPS server that plays a game client's API. Each accepted socket normally gets a
 * connection object whose requests come to handle(), which checks the credentials, chooses between
 * a WebSocket upgrade and an endpoint, applies the faults set for the path and records the
 * exchange. Endpoint answers come from the summoner, queue, bot and lobby state held here. Changes
 * travel the other way: the lobby reports through its listener, the summoner and phase methods
 * call publish() directly, and publish() reaches the open streams subscribed to the topic.
 * prepare() comes before listen(), as it supplies the certificate and the password.
 */
#include "tools/simulatedclient/simulatedclient.h"

#include "tools/simulatedclient/httpconnection.h"
#include "tools/simulatedclient/selfsignedidentity.h"
#include "tools/simulatedclient/streamconnection.h"
#include "tools/simulatedclient/websocketframes.h"

#include <algorithm>
#include <iterator>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRandomGenerator>
#include <QSet>
#include <QSslSocket>
#include <QTimer>

namespace {

// Like the real client's: 16 random bytes, base64url, 22 characters.
QString newPassword()
{
    // The bytes may start uninitialized because fillRange() overwrites them all: it writes whole
    // 32-bit words, 16 / 4 = 4 of them. A length that is no multiple of 4 would leave a tail
    // unfilled.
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
    // Only the first and last byte are looked at, so an array, a bare string or an empty body
    // comes back unchanged.
    if (!body.startsWith('{') || !body.endsWith('}'))
        return body;
    // An empty object takes no comma before its first member; any other needs one to stay valid
    // JSON.
    const QByteArray member = body == "{}" ? "\"padding\":\"" : ",\"padding\":\"";
    // The number of 'x' that fit. The 1 is the member's closing quote; the closing brace is
    // already counted in the body. For a body of 20 bytes and a size of 100, the member's opening
    // takes 12, so 100 - 20 - 12 - 1 = 67. Zero still works and gives an empty padding string.
    const int fill = size - body.size() - member.size() - 1;
    if (fill < 0)
        return body;
    // Filled with 'x' from the start, so only the head and the two closing bytes have to be
    // written over it.
    QByteArray grown(size, 'x');
    char *at = grown.data();
    // The body goes in without its closing brace, which the last copy puts back after the padding.
    at = std::copy(body.constData(), body.constData() + body.size() - 1, at);
    std::copy(member.constData(), member.constData() + member.size(), at);
    std::copy_n("\"}", 2, grown.data() + size - 2);
    return grown;
}

// HTTP wants a 405 to name the methods the path does take, so callers pass them as one
// comma-separated list.
HttpResponse methodNotAllowed(const QByteArray &allowed)
{
    HttpResponse response = HttpResponse::error(405, "RPC_ERROR", QStringLiteral("Method not allowed"));
    response.addHeader("Allow", allowed);
    return response;
}

// The client's answer when nobody has signed in.
HttpResponse notLoggedIn()
{
    return HttpResponse::error(404, "RPC_ERROR", QStringLiteral("You are not logged in."));
}

// A bare JSON string, as the game-flow phase is answered: QJsonDocument
// writes only objects and arrays, so it is the one member of an array.
QByteArray jsonString(const QString &text)
{
    // The array writer also does the escaping. For None it gives ["None"], 8 characters, and
    // dropping the bracket at each end leaves the 6 of "None" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Whether a header's comma-separated list holds the token.
bool hasToken(const QByteArray &list, const QByteArray &token)
{
    // Only the items are lowered, so the token has to be passed in lower case.
    for (const QByteArray &item : list.split(','))
        if (item.trimmed().toLower() == token)
            return true;
    return false;
}

// Connection is searched as a list, since clients may send "keep-alive, Upgrade" there. The method
// is not looked at here; upgrade() answers 400 to anything but GET.
bool isUpgrade(const HttpRequest &request)
{
    return request.header("Upgrade").trimmed().toLower() == "websocket" && hasToken(request.header("Connection"), "upgrade");
}

} // namespace

SimulatedClient::SimulatedClient(QObject *parent)
    : QObject(parent)
    , lobbyState(summonerState, queueState, botState)
{
    connect(&server, &QTcpServer::newConnection, this, &SimulatedClient::acceptConnections);
    // Lobby changes asked for over HTTP and those made through letJoin(), letLeave() or
    // leaveLobby() are told to the streams from here, which is why those methods publish nothing
    // themselves.
    lobbyState.setListener([this](SimulatedLobby::Change change) { lobbyChanged(change); });
}

// The path's leading slash becomes the underscore after the prefix: /lol-lobby/v2/lobby gives
// OnJsonApiEvent_lol-lobby_v2_lobby. Hyphens stay.
QString SimulatedClient::topicOf(const QByteArray &path)
{
    return allEventsTopic + QString::fromUtf8(path).replace(QLatin1Char('/'), QLatin1Char('_'));
}

// Without a certificate no port is opened, and startError then holds the reason from the half that
// failed.
bool SimulatedClient::start(quint16 port)
{
    return prepare() && listen(port);
}

// Each call draws a new password, so one given to setPassword() has to be set afterwards or it is
// lost.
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

// Meaningful only after start(), prepare() or listen() returned false: a later success does not
// clear the text.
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

// Like the other fault setters, this creates the path's entry on first use and changes one field
// of it, so several faults on one path add up. They are read when a request is handled, not when
// its connection opens.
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

// The mode is looked up again as each connection is accepted. For Garbage and Silent the server's
// encryption is off, so that the ClientHello can be read as plain bytes instead of starting a
// handshake.
void SimulatedClient::setHandshake(Handshake handshake)
{
    this->handshake = handshake;
    server.setProtocol(handshake == Handshake::Tls13Only ? QSsl::TlsV1_3OrLater : QSsl::TlsV1_2);
    server.setEncrypted(handshake != Handshake::Garbage && handshake != Handshake::Silent);
}

// Goes by the credentials sent, not by the answer: while setRejectingCredentials() is on, a
// request with the right ones is listed here although it got a 401.
QList<RecordedRequest> SimulatedClient::authorisedRequests() const
{
    QList<RecordedRequest> found;
    std::copy_if(record.begin(), record.end(), std::back_inserter(found),
                 [](const RecordedRequest &entry) { return entry.authorised; });
    return found;
}

void SimulatedClient::acceptConnections()
{
    // One newConnection signal may stand for several waiting sockets, so the queue is emptied each
    // time.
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
        // Content-Length counts the 16 bytes of the text, its newline included; the two have to
        // change together.
        socket->write("HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain\r\nContent-Length: 16\r\n\r\n"
                      "This is no TLS.\n");
    });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
}

// A client that hangs: the ClientHello is read and nothing ever comes back.
void SimulatedClient::neverAnswer(QSslSocket *socket)
{
    // Reading and dropping the bytes keeps them from piling up in the socket's buffer.
    connect(socket, &QSslSocket::readyRead, socket, [socket] { socket->readAll(); });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
}

HttpResponse SimulatedClient::handle(const HttpRequest &request)
{
    RecordedRequest entry;
    entry.request = request;
    // The recorded copy loses its Authorization header, so the password does not reach the record
    // or the requestRecorded signal. The check that follows reads the request itself, which still
    // has it.
    entry.request.headers.erase(std::remove_if(entry.request.headers.begin(), entry.request.headers.end(),
                                               [](const auto &header) {
                                                   return header.first.compare("Authorization", Qt::CaseInsensitive) == 0;
                                               }),
                                entry.request.headers.end());
    entry.authorised = isAuthorised(request);
    entry.upgrade = isUpgrade(request);

    HttpResponse response;
    // All of these must hold for a stream to open. With right credentials, an upgrade on another
    // path or while streams are refused is routed as an ordinary request.
    if (entry.authorised && !rejectingCredentials && entry.upgrade && !streamRefused && request.path() == streamPath) {
        response = upgrade(request);
    } else if (entry.authorised && !rejectingCredentials) {
        // A refused upgrade goes here too: for the client's HTTP API, / is
        // a path like any other, with no endpoint.
        response = route(request);
        // The endpoint has already done its work when the faults are applied: a POST that makes a
        // lobby still makes it, and its event still goes out, even if the answer is turned into an
        // error. A path without faults gets the defaults.
        applyFaults(faults.value(request.path()), &response);
    } else {
        // Clients send the credentials of a URL only when asked for them.
        response = HttpResponse::error(401, "RPC_ERROR", QStringLiteral("Invalid or missing credentials"));
        response.addHeader("WWW-Authenticate", "Basic realm=\"RiotRemoting\"");
    }
    // Taken after the faults, so the record shows the altered status and body.
    entry.status = response.status;
    entry.answer = response.body;
    record.append(entry);
    emit requestRecorded(entry);
    return response;
}

// The order decides which fault wins. The error document replaces the answer first and is then the
// one padded; a text replaces either of them; an empty reply drops whatever body is left but keeps
// the status.
void SimulatedClient::applyFaults(const ReplyFaults &faults, HttpResponse *response) const
{
    if (faults.status != 0)
        *response = HttpResponse::error(faults.status, "RPC_ERROR", QStringLiteral("Simulated failure"));
    if (faults.size > 0)
        response->body = padded(response->body, faults.size);
    // Tested for null, not for emptiness: an empty text that is not null still replaces the body.
    if (!faults.text.isNull()) {
        response->body = faults.text;
        for (auto &header : response->headers) {
            if (header.first.compare("Content-Type", Qt::CaseInsensitive) == 0)
                header.second = "text/plain; charset=utf-8";
        }
    }
    if (faults.empty)
        response->body.clear();
    // Only passed along here, for the connection to act on while it writes the answer.
    response->delayMs = faults.delayMs;
    response->cut = faults.cut;
    response->dripMs = faults.dripMs;
}

// The path is matched before the method, so a known path with a wrong method gets 405 and an
// unknown path 404.
HttpResponse SimulatedClient::route(const HttpRequest &request)
{
    const QByteArray path = request.path();
    if (path == summonerPath) {
        if (request.method != "GET")
            return methodNotAllowed("GET");
        // What the client answers until somebody has signed in.
        if (!summonerState.isSignedIn())
            return notLoggedIn();
        return HttpResponse::json(200, summonerState.body());
    }
    // Without the endpoint, the path falls through to the 404 at the end, whatever the method.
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
        if (request.method == "DELETE")
            return lobbyState.leave();
        // This list has to be kept in step with the methods handled just above.
        return methodNotAllowed("GET, POST, DELETE");
    }
    if (path == gameflowPhasePath) {
        if (request.method != "GET")
            return methodNotAllowed("GET");
        return HttpResponse::json(200, jsonString(phase));
    }
    if (path.startsWith(summonerByPuuidPath)) {
        if (request.method != "GET")
            return methodNotAllowed("GET");
        return summonerByPuuid(path);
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

// The scheme's name is compared without regard to case, as HTTP has it, but the decoded user and
// password must match exactly. A header without a space has no credentials part and fails.
bool SimulatedClient::isAuthorised(const HttpRequest &request) const
{
    const QByteArray authorization = request.header("Authorization");
    const int space = authorization.indexOf(' ');
    if (space < 0 || authorization.left(space).toLower() != "basic")
        return false;
    const QByteArray credentials = QByteArray::fromBase64(authorization.mid(space + 1).trimmed());
    return credentials == "riot:" + secret.toUtf8();
}

HttpResponse SimulatedClient::summonerByPuuid(const QByteArray &path) const
{
    const QString puuid = QString::fromUtf8(path.mid(summonerByPuuidPath.size()));
    // route() matched only the prefix, so a missing puuid or a further path segment is turned away
    // here as an unknown endpoint.
    if (puuid.isEmpty() || puuid.contains(QLatin1Char('/')))
        return HttpResponse::error(404, "RESOURCE_NOT_FOUND", QStringLiteral("No endpoint for ") + QString::fromUtf8(path));
    if (!summonerState.isSignedIn())
        return notLoggedIn();
    if (puuid == summonerState.puuid())
        return HttpResponse::json(200, summonerState.document());
    // Besides the signed-in summoner, only people the lobby state knows can be found; an empty
    // object means it knows none by that puuid.
    const QJsonObject person = lobbyState.personDocument(puuid);
    if (!person.isEmpty())
        return HttpResponse::json(200, person);
    return HttpResponse::error(404, "RPC_ERROR", QStringLiteral("Summoner not found."));
}

// The RFC 6455 handshake, answered when it is whole: 101 and the stream,
// which takes the connection over once the head is out. A delay set for
// the stream's path holds the 101 back.
HttpResponse SimulatedClient::upgrade(const HttpRequest &request)
{
    const QByteArray key = request.header("Sec-WebSocket-Key");
    if (request.method != "GET" || !WebSocketFrames::isValidKey(key))
        return HttpResponse::error(400, "RPC_ERROR", QStringLiteral("Invalid WebSocket handshake"));
    // RFC 6455 has the server name the version it speaks when it refuses another, so that the
    // client can try again.
    if (request.header("Sec-WebSocket-Version").trimmed() != "13") {
        HttpResponse response = HttpResponse::error(426, "RPC_ERROR", QStringLiteral("WebSocket version 13 only"));
        response.addHeader("Sec-WebSocket-Version", "13");
        return response;
    }
    HttpResponse response;
    response.status = 101;
    response.addHeader("Upgrade", "websocket");
    response.addHeader("Connection", "Upgrade");
    response.addHeader("Sec-WebSocket-Accept", WebSocketFrames::acceptKey(key));
    // The client names the WAMP subprotocol when it is offered, and does
    // not ask for it.
    if (hasToken(request.header("Sec-WebSocket-Protocol"), "wamp"))
        response.addHeader("Sec-WebSocket-Protocol", "wamp");
    // The delay is the only fault that reaches a 101; the others set for this path affect just the
    // requests that go through route().
    response.delayMs = faults.value(streamPath).delayMs;
    response.takeOver = [this](QSslSocket *socket, const QByteArray &pending) { openStream(socket, pending); };
    return response;
}

// Streams are numbered from 1 in the order they open, and a number is not used again after its
// stream has gone.
void SimulatedClient::openStream(QSslSocket *socket, const QByteArray &pending)
{
    streams.removeAll(nullptr); // those gone
    auto *stream = new StreamConnection(socket, pending, ++streamsOpened, this);
    connect(stream, &StreamConnection::messageReceived, this, [this](const RecordedMessage &message) {
        messages.append(message);
        emit streamMessageRecorded(message);
    });
    streams.append(stream);
}

// Builds a fresh list, so callers can go through it while streams close. Entries whose stream was
// deleted stay null until the next one opens, hence the check.
QList<StreamConnection *> SimulatedClient::openStreams() const
{
    QList<StreamConnection *> open;
    for (const QPointer<StreamConnection> &stream : streams) {
        if (stream && !stream->isClosing())
            open.append(stream);
    }
    return open;
}

int SimulatedClient::openStreamCount() const
{
    return openStreams().size();
}

QStringList SimulatedClient::subscribedTopics() const
{
    QSet<QString> topics;
    for (const StreamConnection *stream : openStreams())
        topics.unite(stream->subscriptions());
    // A set has no fixed order; sorting makes the result the same from call to call.
    QStringList sorted = topics.values();
    sorted.sort();
    return sorted;
}

void SimulatedClient::publish(const QByteArray &uri, ResourceEvent type, const QJsonValue &data)
{
    const QJsonObject event{
        {QStringLiteral("data"), data},
        {QStringLiteral("eventType"), eventTypeName(type)},
        {QStringLiteral("uri"), QString::fromUtf8(uri)},
    };
    const QString resourceTopic = topicOf(uri);
    // The event is captured as it was at the change, but the streams are looked up when it is
    // sent: with a delay, a stream that subscribes in between still gets it. One subscribed to
    // both topics gets it twice, the resource's own topic first.
    const auto send = [this, event, resourceTopic] {
        for (StreamConnection *stream : openStreams()) {
            for (const QString &topic : {resourceTopic, allEventsTopic}) {
                if (stream->isSubscribed(topic))
                    stream->sendEvent(topic, event);
            }
        }
    };
    // Without a delay the call is direct and not through the event loop, which is what puts the
    // event ahead of the answer to the request that caused it. Being tied to this object, a
    // waiting event is dropped when the object goes.
    if (eventDelayMs > 0)
        QTimer::singleShot(eventDelayMs, this, send);
    else
        send();
}

int SimulatedClient::closeStreams(quint16 code, const QByteArray &reason)
{
    // The list is taken before closing, because a closing stream no longer counts as open and the
    // number returned would be wrong.
    const QList<StreamConnection *> open = openStreams();
    for (StreamConnection *stream : open)
        stream->close(code, reason);
    return open.size();
}

void SimulatedClient::sendStreamFrame(quint8 opcode, const QByteArray &payload, bool final)
{
    for (StreamConnection *stream : openStreams())
        stream->sendFrame(opcode, payload, final);
}

void SimulatedClient::sendStreamBytes(const QByteArray &bytes)
{
    for (StreamConnection *stream : openStreams())
        stream->sendBytes(bytes);
}

bool SimulatedClient::signIn()
{
    if (summonerState.isSignedIn())
        return false;
    // Set before publishing, since the event's document is read from this state.
    summonerState.setSignedIn(true);
    publishSummoner(ResourceEvent::Create);
    return true;
}

bool SimulatedClient::signOut()
{
    if (!summonerState.isSignedIn())
        return false;
    // Done first, so the lobby's Delete and the phase None reach the streams before the summoner's
    // own Delete. Without a lobby the refusal is simply ignored.
    lobbyState.leave();
    summonerState.setSignedIn(false);
    publishSummoner(ResourceEvent::Delete);
    return true;
}

bool SimulatedClient::switchSummoner(const QString &riotId, qint64 summonerId)
{
    if (riotId == summonerState.riotId() && summonerId == summonerState.summonerId())
        return false;
    // The lobby was the other account's.
    lobbyState.leave();
    summonerState.setRiotId(riotId);
    summonerState.setSummonerId(summonerId);
    // The puuid follows from the name alone, so changing just the summoner id keeps it. All three
    // values are set before the one Update, which then shows the new account whole.
    summonerState.setPuuid(SimulatedLobby::puuidOf(riotId));
    if (summonerState.isSignedIn())
        publishSummoner(ResourceEvent::Update);
    return true;
}

void SimulatedClient::publishSummoner(ResourceEvent type)
{
    publish(summonerPath, type, type == ResourceEvent::Delete ? QJsonValue(QJsonValue::Null) : QJsonValue(summonerState.document()));
}

// The puuid and the summoner id are both worked out from the name, so nothing has to be remembered
// between visits.
QString SimulatedClient::letJoin(const QString &riotId, int teamId)
{
    if (!lobbyState.addPerson(teamId, riotId, SimulatedLobby::summonerIdOf(riotId)))
        return QString();
    return SimulatedLobby::puuidOf(riotId);
}

bool SimulatedClient::letLeave(const QString &riotId)
{
    return lobbyState.removePerson(riotId);
}

bool SimulatedClient::leaveLobby()
{
    // Uses the endpoint's own answer as the result: 204 means a lobby was left.
    return lobbyState.leave().status == 204;
}

bool SimulatedClient::setGameflowPhase(const QString &phase)
{
    // Also keeps a lobby remade while the phase is already Lobby from sending a second phase
    // event.
    if (phase == this->phase)
        return false;
    this->phase = phase;
    publish(gameflowPhasePath, ResourceEvent::Update, phase);
    return true;
}

// Takes no timer back: a visit already scheduled still comes. The leaving time is read only when
// the friend joins, so a new one applies to that visit too.
void SimulatedClient::setFriendVisits(int joinAfterMs, int leaveAfterMs)
{
    friendJoinMs = joinAfterMs;
    friendLeaveMs = leaveAfterMs;
}

// The lobby's own event first, then the phase it moves the client to.
void SimulatedClient::lobbyChanged(SimulatedLobby::Change change)
{
    switch (change) {
    case SimulatedLobby::Change::Made:
    case SimulatedLobby::Change::Remade:
        publish(lobbyPath, change == SimulatedLobby::Change::Made ? ResourceEvent::Create : ResourceEvent::Update,
                lobbyState.document());
        setGameflowPhase(QStringLiteral("Lobby"));
        scheduleFriend();
        break;
    case SimulatedLobby::Change::Changed:
        publish(lobbyPath, ResourceEvent::Update, lobbyState.document());
        break;
    case SimulatedLobby::Change::Left:
        // There is no document to send any more, so the event carries null, as the summoner's
        // Delete does.
        publish(lobbyPath, ResourceEvent::Delete, QJsonValue(QJsonValue::Null));
        setGameflowPhase(QStringLiteral("None"));
        break;
    }
}

// The friend comes to this lobby only: not to one made after it, nor back
// after leaving.
void SimulatedClient::scheduleFriend()
{
    if (friendJoinMs < 0)
        return;
    // The party id is kept by value and compared again when each timer fires, which is how a visit
    // meant for an earlier lobby comes to nothing.
    const QString party = lobbyState.partyId();
    QTimer::singleShot(friendJoinMs, this, [this, party] {
        // A refused join ends the visit: no signal, and no leaving is scheduled.
        if (lobbyState.partyId() != party || letJoin(friendRiotId).isNull())
            return;
        emit friendCame(friendRiotId);
        if (friendLeaveMs < 0)
            return;
        QTimer::singleShot(friendLeaveMs, this, [this, party] {
            // If the friend was already taken out through letLeave(), this call returns false and
            // friendWent is not emitted.
            if (lobbyState.partyId() == party && letLeave(friendRiotId))
                emit friendWent(friendRiotId);
        });
    });
}
