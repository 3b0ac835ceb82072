#ifndef LOBBYMANAGER_H
#define LOBBYMANAGER_H

#include "api/clientqueues.h"
#include "api/httpmanager.h"
#include "api/summonerinfo.h"

#include <optional>

// The path of the signed-in summoner; it builds the summoner URL and
// recognises the summoner reply.
extern const QString currentSummonerPath;
// The path of the client's queue list, used the same way.
extern const QString gameQueuesPath;

// Why the client's queue list could not be read. The client answered with
// an error status (`httpStatus`), or nothing usable came (`error`, with
// Qt's `errorText`), or the body was not a list (neither).
struct QueueListFailure
{
    int httpStatus = 0; // 0: no HTTP answer
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText; // without the URL's credentials
};

// What came of a summoner read or a lobby creation: what the line under
// the buttons tells the user.
struct ClientAnswer
{
    enum class Request { Summoner, Lobby };
    Request request = Request::Summoner;
    int httpStatus = 0; // 0: no HTTP answer
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    // The queue a lobby was asked for, when its body names one.
    std::optional<int> queueId;
};

// The game client's local API: the current summoner, the queue list and
// lobby creation.
class LobbyManager : public HttpManager
{
    Q_OBJECT

public:
    LobbyManager();

    void setCredentials(const QString &port, const QString &password);
    void requestSummonerInfo();
    // Asks for the client's queue list with the credentials held now. The
    // answer comes back through queuesRead() or queuesFailed(), with
    // `clientTag`, the caller's mark of the client asked; never through
    // result() or requestFailed(): the list is for the queue panel, not for
    // the result pane.
    void requestQueues(int clientTag);
    void createLobbyFromJson(const QString &json);
    void createLobbyFromQueueId(quint16 queueId);
    void createPracticeToolLobby(const QString &lobbyName, quint8 teamSize);

signals:
    void summonerInfo(const SummonerInfo &info);
    void queuesRead(int clientTag, const QList<ClientQueue> &queues);
    void queuesFailed(int clientTag, const QueueListFailure &failure);
    // For every summoner and lobby reply, after result() and requestFailed().
    void answered(const ClientAnswer &answer);

public slots:
    void onReplyFinished(QNetworkReply *reply) override;

private:
    void finishQueueReply(QNetworkReply *reply, const QByteArray &body);
    void sendLobby(const QString &body);

    QString lobbyUrl;
    QString port;
    QString password;
};

#endif
