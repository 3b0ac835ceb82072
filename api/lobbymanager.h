#ifndef LOBBYMANAGER_H
#define LOBBYMANAGER_H

#include "api/httpmanager.h"
#include "api/summonerinfo.h"

// The path of the signed-in summoner; it builds the summoner URL and
// recognises the summoner reply.
extern const QString currentSummonerPath;

// The game client's local API: the current summoner and lobby creation.
class LobbyManager : public HttpManager
{
    Q_OBJECT

public:
    LobbyManager();

    void setCredentials(const QString &port, const QString &password);
    void requestSummonerInfo();
    void createLobbyFromJson(const QString &json);
    void createLobbyFromQueueId(quint16 queueId);
    void createPracticeToolLobby(const QString &lobbyName, quint8 teamSize);

signals:
    void summonerInfo(const SummonerInfo &info);

public slots:
    void onReplyFinished(QNetworkReply *reply) override;

private:
    QString lobbyUrl;
    QString port;
    QString password;
};

#endif
