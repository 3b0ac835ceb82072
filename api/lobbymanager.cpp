#include "api/lobbymanager.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QUrl>

#include <algorithm>

#include "api/apiaddress.h"

const QString currentSummonerPath = QStringLiteral("/lol-summoner/v1/current-summoner");
const QString gameQueuesPath = QStringLiteral("/lol-game-queues/v1/queues");

namespace {

// The reply's properties that carry the caller's tag.
const char *const tagClientProperty = "vantorelTagClient";
const char *const tagSequenceProperty = "vantorelTagSequence";
// The lobby reply's property that carries the queue its body asked for.
const char *const queueIdProperty = "vantorelQueueId";
// Set on the replies that their caller handles itself.
const char *const callerHandlesProperty = "vantorelCallerHandles";
// What a reply answers: a summoner read, the queue list or a lobby. Told by
// the request, not by the URL, which is empty for a request that could not
// be sent.
const char *const requestProperty = "vantorelRequest";
enum class Request { Summoner = 1, Queues, Lobby };

void setTag(QNetworkReply *reply, RequestTag tag)
{
    reply->setProperty(tagClientProperty, tag.client);
    reply->setProperty(tagSequenceProperty, tag.sequence);
}

RequestTag tagOf(const QNetworkReply *reply)
{
    return {reply->property(tagClientProperty).toInt(), reply->property(tagSequenceProperty).toInt()};
}

// The queue a lobby body names: its member "queueId", a whole number.
std::optional<int> queueIdOf(const QString &body)
{
    const QJsonValue id = QJsonDocument::fromJson(body.toUtf8()).object().value(QStringLiteral("queueId"));
    if (!id.isDouble() || id.toDouble() != double(id.toInt()))
        return std::nullopt;
    return id.toInt();
}

QJsonObject practiceToolLobby(const QString &lobbyName, quint8 teamSize)
{
    const QJsonObject configuration{
        {QStringLiteral("gameMode"), QStringLiteral("PRACTICETOOL")},
        {QStringLiteral("gameMutator"), QString()},
        {QStringLiteral("gameServerRegion"), QString()},
        {QStringLiteral("mapId"), 11},
        {QStringLiteral("mutators"), QJsonObject{{QStringLiteral("id"), 1}}},
        {QStringLiteral("spectatorPolicy"), QStringLiteral("AllAllowed")},
        {QStringLiteral("teamSize"), int(teamSize)},
    };
    const QJsonObject customGameLobby{
        {QStringLiteral("configuration"), configuration},
        {QStringLiteral("lobbyName"), lobbyName},
        {QStringLiteral("lobbyPassword"), QJsonValue(QJsonValue::Null)},
    };
    return QJsonObject{
        {QStringLiteral("customGameLobby"), customGameLobby},
        {QStringLiteral("isCustom"), true},
    };
}

} // namespace

LobbyManager::LobbyManager() = default;

void LobbyManager::setCredentials(const QString &port, const QString &password)
{
    this->port = port;
    this->password = password;
    lobbyUrl = apiUrl(QStringLiteral("/lol-lobby/v2/lobby"));
}

// The credentials travel as the URL's user info; the client asks for them
// with a 401 challenge and the network access manager answers it. They are
// set through the URL's own setters, taken as they stand: pasted into the
// text of a URL, a '%' would be decoded and a '@', '/' or '#' would move
// the request to another host or path.
QUrl LobbyManager::apiUrl(const QString &path) const
{
    const int number = apiPortNumber(port);
    if (number < 0 || !isSendablePassword(password))
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setUserName(QStringLiteral("riot"), QUrl::DecodedMode);
    url.setPassword(password, QUrl::DecodedMode);
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(number);
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

void LobbyManager::requestSummonerInfo(RequestTag tag)
{
    QNetworkReply *reply = sendGet(apiUrl(currentSummonerPath));
    reply->setProperty(requestProperty, int(Request::Summoner));
    setTag(reply, tag);
}

void LobbyManager::requestQueues(RequestTag tag)
{
    QNetworkReply *reply = sendGet(apiUrl(gameQueuesPath));
    reply->setProperty(requestProperty, int(Request::Queues));
    setTag(reply, tag);
}

void LobbyManager::createLobbyFromJson(const QString &json, RequestTag tag)
{
    sendLobby(json, tag);
}

void LobbyManager::createLobbyFromQueueId(quint16 queueId, RequestTag tag)
{
    sendLobby(QStringLiteral("{\"queueId\":%1}").arg(queueId), tag);
}

void LobbyManager::createPracticeToolLobby(const QString &lobbyName, quint8 teamSize, RequestTag tag)
{
    const QByteArray json = QJsonDocument(practiceToolLobby(lobbyName, teamSize)).toJson(QJsonDocument::Compact);
    sendLobby(QString::fromUtf8(json), tag);
}

QNetworkReply *LobbyManager::sendApiGet(const QString &path)
{
    QNetworkReply *reply = sendGet(apiUrl(path));
    reply->setProperty(callerHandlesProperty, true);
    return reply;
}

QNetworkReply *LobbyManager::sendApiPost(const QString &path, const QString &body)
{
    QNetworkReply *reply = sendPost(apiUrl(path), body);
    reply->setProperty(callerHandlesProperty, true);
    return reply;
}

void LobbyManager::sendLobby(const QString &body, RequestTag tag)
{
    QNetworkReply *reply = sendPost(lobbyUrl, body);
    reply->setProperty(requestProperty, int(Request::Lobby));
    setTag(reply, tag);
    if (const std::optional<int> queueId = queueIdOf(body))
        reply->setProperty(queueIdProperty, *queueId);
}

void LobbyManager::onReplyFinished(QNetworkReply *reply)
{
    if (reply->property(callerHandlesProperty).toBool())
        return;
    // Replies are recognised by the request they answer, not by the order
    // in which they come back.
    const auto request = Request(reply->property(requestProperty).toInt());
    const RequestTag tag = tagOf(reply);
    if (request == Request::Queues) {
        finishQueueReply(reply, tag);
        return;
    }
    const QVariant queueId = reply->property(queueIdProperty);
    const std::optional<int> askedQueue = queueId.isValid() ? std::optional<int>(queueId.toInt()) : std::nullopt;
    ClientReply answer = ClientReply::take(reply, tag);
    if (request == Request::Summoner)
        emit summonerInfo(SummonerInfo::fromJson(answer.body));
    reportResult(answer);
    if (request == Request::Summoner)
        emit summonerAnswered(answer);
    else
        emit lobbyAnswered(answer, askedQueue);
}

void LobbyManager::finishQueueReply(QNetworkReply *reply, RequestTag tag)
{
    const ClientReply answer = ClientReply::take(reply, tag);
    std::optional<QList<ClientQueue>> queues;
    if (answer.succeeded())
        queues = decodeQueues(answer.body);

    // The list runs to some hundred KB: the log says what came of it, and
    // keeps the body only when it could not be read.
    if (queues) {
        qDebug().noquote() << "queue list:" << queues->size() << "queues read," << answer.body.size() << "bytes";
        emit queuesRead(tag, *queues);
        return;
    }
    qDebug().noquote() << "queue list not read: status" << answer.httpStatus << answer.errorText
                       << "reply:" << QString::fromUtf8(answer.body);
    emit queuesFailed(answer);
}
