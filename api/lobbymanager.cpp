#include "api/lobbymanager.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QUrl>

const QString currentSummonerPath = QStringLiteral("/lol-summoner/v1/current-summoner");
const QString gameQueuesPath = QStringLiteral("/lol-game-queues/v1/queues");

namespace {

// The reply's property that carries the caller's mark of the client.
const char *const clientTagProperty = "vantorelClientTag";
// The lobby reply's property that carries the queue its body asked for.
const char *const queueIdProperty = "vantorelQueueId";

// The queue a lobby body names: its member "queueId", a whole number.
std::optional<int> queueIdOf(const QString &body)
{
    const QJsonValue id = QJsonDocument::fromJson(body.toUtf8()).object().value(QStringLiteral("queueId"));
    if (!id.isDouble() || id.toDouble() != double(id.toInt()))
        return std::nullopt;
    return id.toInt();
}

// The credentials travel as the URL's user info; the client asks for them
// with a 401 challenge and the network access manager answers it. Both
// values are inserted as stored, in one substitution, so that a '%' in the
// password is never taken for a place marker.
const QString lobbyUrlFormat = QStringLiteral("https://riot:%1@127.0.0.1:%2/lol-lobby/v2/lobby");
const QString apiUrlFormat = QStringLiteral("https://riot:%1@127.0.0.1:%2%3");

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

LobbyManager::LobbyManager()
    : lobbyUrl(QLatin1String(""))
{
}

void LobbyManager::setCredentials(const QString &port, const QString &password)
{
    this->port = port;
    this->password = password;
    lobbyUrl = lobbyUrlFormat.arg(password, port);
}

void LobbyManager::requestSummonerInfo()
{
    sendGet(apiUrlFormat.arg(password, port, currentSummonerPath));
}

void LobbyManager::requestQueues(int clientTag)
{
    QNetworkReply *reply = sendGet(apiUrlFormat.arg(password, port, gameQueuesPath));
    reply->setProperty(clientTagProperty, clientTag);
}

void LobbyManager::createLobbyFromJson(const QString &json)
{
    sendLobby(json);
}

void LobbyManager::createLobbyFromQueueId(quint16 queueId)
{
    sendLobby(QStringLiteral("{\"queueId\":%1}").arg(queueId));
}

void LobbyManager::createPracticeToolLobby(const QString &lobbyName, quint8 teamSize)
{
    const QByteArray json = QJsonDocument(practiceToolLobby(lobbyName, teamSize)).toJson(QJsonDocument::Compact);
    sendLobby(QString::fromUtf8(json));
}

void LobbyManager::sendLobby(const QString &body)
{
    QNetworkReply *reply = sendPost(lobbyUrl, body);
    if (const std::optional<int> queueId = queueIdOf(body))
        reply->setProperty(queueIdProperty, *queueId);
}

void LobbyManager::onReplyFinished(QNetworkReply *reply)
{
    const QByteArray body = reply->readAll();
    // Replies are recognised by the path of their URL, not by the order in
    // which they come back.
    const QString url = reply->url().toString();
    if (url.endsWith(gameQueuesPath)) {
        finishQueueReply(reply, body);
        return;
    }
    ClientAnswer answer;
    answer.request = url.endsWith(currentSummonerPath) ? ClientAnswer::Request::Summoner : ClientAnswer::Request::Lobby;
    answer.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.error = reply->error();
    answer.body = body;
    const QVariant queueId = reply->property(queueIdProperty);
    if (queueId.isValid())
        answer.queueId = queueId.toInt();

    if (answer.request == ClientAnswer::Request::Summoner)
        emit summonerInfo(SummonerInfo::fromJson(body));
    finishReply(reply, body);
    emit answered(answer);
}

void LobbyManager::finishQueueReply(QNetworkReply *reply, const QByteArray &body)
{
    const int clientTag = reply->property(clientTagProperty).toInt();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    std::optional<QList<ClientQueue>> queues;
    if (status >= 200 && status < 300)
        queues = decodeQueues(body);
    QueueListFailure failure;
    if (!queues) {
        failure.httpStatus = status;
        failure.error = reply->error();
        if (failure.error != QNetworkReply::NoError)
            failure.errorText = errorTextWithoutCredentials(reply);
    }
    reply->close();
    reply->deleteLater();

    // The list runs to some hundred KB: the log says what came of it, and
    // keeps the body only when it could not be read.
    if (queues) {
        qDebug().noquote() << "queue list:" << queues->size() << "queues read," << body.size() << "bytes";
        emit queuesRead(clientTag, *queues);
        return;
    }
    qDebug().noquote() << "queue list not read: status" << failure.httpStatus << failure.errorText
                       << "reply:" << QString::fromUtf8(body);
    emit queuesFailed(clientTag, failure);
}
