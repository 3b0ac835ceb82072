#include "api/lobbymanager.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QUrl>

const QString currentSummonerPath = QStringLiteral("/lol-summoner/v1/current-summoner");

namespace {

// The credentials travel as the URL's user info; the client asks for them
// with a 401 challenge and the network access manager answers it. Both
// values are inserted as stored, in one substitution, so that a '%' in the
// password is never taken for a place marker.
const QString lobbyUrlFormat = QStringLiteral("https://riot:%1@127.0.0.1:%2/lol-lobby/v2/lobby");
const QString summonerUrlFormat = QStringLiteral("https://riot:%1@127.0.0.1:%2%3");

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
    sendGet(summonerUrlFormat.arg(password, port, currentSummonerPath));
}

void LobbyManager::createLobbyFromJson(const QString &json)
{
    sendPost(lobbyUrl, json);
}

void LobbyManager::createLobbyFromQueueId(quint16 queueId)
{
    sendPost(lobbyUrl, QStringLiteral("{\"queueId\":%1}").arg(queueId));
}

void LobbyManager::createPracticeToolLobby(const QString &lobbyName, quint8 teamSize)
{
    const QByteArray json = QJsonDocument(practiceToolLobby(lobbyName, teamSize)).toJson(QJsonDocument::Compact);
    sendPost(lobbyUrl, QString::fromUtf8(json));
}

void LobbyManager::onReplyFinished(QNetworkReply *reply)
{
    const QByteArray body = reply->readAll();
    // Only the summoner request's URL ends with this path; the reply is
    // recognised by it, not by the order in which replies come back.
    if (reply->url().toString().endsWith(currentSummonerPath))
        emit summonerInfo(SummonerInfo::fromJson(body));
    finishReply(reply, body);
}
