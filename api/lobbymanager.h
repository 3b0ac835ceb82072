#ifndef LOBBYMANAGER_H
#define LOBBYMANAGER_H

#include "api/clientqueues.h"
#include "api/clientreply.h"
#include "api/httpmanager.h"
#include "api/summonerinfo.h"

#include <optional>

// The path of the signed-in summoner.
extern const QString currentSummonerPath;
// The path of the client's queue list.
extern const QString gameQueuesPath;

// The game client's local API: the current summoner, the queue list and
// lobby creation.
class LobbyManager : public HttpManager
{
    Q_OBJECT

public:
    LobbyManager();

    // Until credentials with a port from 1 to 65535 are set, requests go
    // nowhere: they fail at once, without a byte sent.
    void setCredentials(const QString &port, const QString &password);
    void requestSummonerInfo(RequestTag tag = {});
    // Asks for the client's queue list with the credentials held now. The
    // answer comes back through queuesRead() or queuesFailed(), with `tag`;
    // never through result() or requestFailed(): the list is for the queue
    // panel, not for the result pane.
    void requestQueues(RequestTag tag);
    void createLobbyFromJson(const QString &json, RequestTag tag = {});
    void createLobbyFromQueueId(quint16 queueId, RequestTag tag = {});
    void createPracticeToolLobby(const QString &lobbyName, quint8 teamSize, RequestTag tag = {});

    // Any other request of the client's API, with the credentials held now
    // (`path` begins with '/'). The caller handles the reply it is given,
    // and deletes it; none of this manager's signals tells of it.
    QNetworkReply *sendApiGet(const QString &path);
    QNetworkReply *sendApiPost(const QString &path, const QString &body);

signals:
    void summonerInfo(const SummonerInfo &info);
    void queuesRead(RequestTag tag, const QList<ClientQueue> &queues);
    // The list could not be read: the client refused it, nothing usable
    // came, or the body was not a list (a success status, no error).
    void queuesFailed(const ClientReply &reply);
    // After result() and requestFailed(), with the tag the request carried.
    void summonerAnswered(const ClientReply &reply);
    // `askedQueue`: the queue the body asked for, when it names one.
    void lobbyAnswered(const ClientReply &reply, std::optional<int> askedQueue);

public slots:
    void onReplyFinished(QNetworkReply *reply) override;

private:
    QUrl apiUrl(const QString &path) const;
    void finishQueueReply(QNetworkReply *reply, RequestTag tag);
    void sendLobby(const QString &body, RequestTag tag);

    QUrl lobbyUrl;
    QString port;
    QString password;
};

#endif
