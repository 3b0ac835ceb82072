#ifndef LOBBYMANAGER_H
#define LOBBYMANAGER_H

#include "api/clientqueues.h"
#include "api/httpmanager.h"
#include "api/summonerinfo.h"

#include <optional>

// The path of the signed-in summoner.
extern const QString currentSummonerPath;
// The path of the client's queue list.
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

// Which request a reply answers: the client it was sent to, as the caller
// counts the clients it talks to, and its place among the requests of its
// kind. The manager hands it back with the answer, untouched, so that the
// caller can leave aside an answer of a client it no longer shows or one
// that a later request of the same kind has overtaken.
struct RequestTag
{
    int client = 0;
    int sequence = 0;
};

// What came of a summoner read or a lobby creation: what the line under
// the buttons tells the user.
struct ClientAnswer
{
    enum class Request { Summoner, Lobby };
    Request request = Request::Summoner;
    RequestTag tag;
    int httpStatus = 0; // 0: no HTTP answer
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Qt's description of the error, without the URL's credentials.
    QString errorText;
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
    void queuesFailed(RequestTag tag, const QueueListFailure &failure);
    // For every summoner and lobby reply, after result() and requestFailed().
    void answered(const ClientAnswer &answer);

public slots:
    void onReplyFinished(QNetworkReply *reply) override;

private:
    QUrl apiUrl(const QString &path) const;
    void finishQueueReply(QNetworkReply *reply, const QByteArray &body);
    void sendLobby(const QString &body, RequestTag tag);

    QUrl lobbyUrl;
    QString port;
    QString password;
};

#endif
