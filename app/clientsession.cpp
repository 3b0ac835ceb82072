#include "app/clientsession.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Whether waiting mends what a summoner read met, and for what: the
// client's API refuses connections for some seconds after its process
// appears, and answers the summoner read with 404 until somebody signs in.
ClientSession::Phase waitingFor(const ClientReply &reply)
{
    if (reply.httpStatus == 404)
        return ClientSession::Phase::SigningIn;
    if (reply.httpStatus == 0 && reply.error == QNetworkReply::ConnectionRefusedError)
        return ClientSession::Phase::Connecting;
    return ClientSession::Phase::Failed;
}

bool isWaiting(ClientSession::Phase phase)
{
    return phase == ClientSession::Phase::Connecting || phase == ClientSession::Phase::SigningIn;
}

// What a summoner read leaves: the summoner when the client named one;
// its id alone when the answer had no name; nobody when it failed.
SummonerInfo summonerOf(const ClientReply &reply)
{
    if (!isSuccessStatus(reply.httpStatus))
        return SummonerInfo();
    const SummonerInfo info = SummonerInfo::fromJson(reply.body);
    if (info.displayName.isEmpty())
        return SummonerInfo{QString(), info.summonerId, 0, 0, 0};
    return info;
}

} // namespace

ClientSession::ClientSession(const ClientCredentials &credentials, int run, QObject *parent)
    : QObject(parent)
    , run(run)
    , api(new LobbyManager())
{
    // The manager is no child: it goes first when the session goes, with
    // the replies it still holds, before the filler that waits on them.
    api->setCredentials(credentials.port, credentials.password);
    connect(api, &LobbyManager::summonerAnswered, this, [this](const ClientReply &reply) {
        if (isCurrent(reply.tag, Kind::Summoner))
            onSummonerAnswered(reply);
    });
    connect(api, &LobbyManager::lobbyAnswered, this,
            [this](const ClientReply &reply, std::optional<int> askedQueue) {
                if (isCurrent(reply.tag, Kind::Lobby))
                    onLobbyAnswered(reply, askedQueue);
            });
    connect(api, &LobbyManager::queuesRead, this, [this](RequestTag tag, const QList<ClientQueue> &queues) {
        if (isCurrent(tag, Kind::Queues))
            emit queuesRead(queues);
    });
    connect(api, &LobbyManager::queuesFailed, this, [this](const ClientReply &reply) {
        if (isCurrent(reply.tag, Kind::Queues))
            emit queuesFailed(reply);
    });
    retryTimer.setSingleShot(true);
    connect(&retryTimer, &QTimer::timeout, this, &ClientSession::readAutomatically);
}

ClientSession::~ClientSession()
{
    end();
    delete api;
}

// After the caller is done: a press that found the new run reads the
// summoner itself.
void ClientSession::start()
{
    setPhase(Phase::Reading);
    QTimer::singleShot(0, this, &ClientSession::readAutomatically);
}

void ClientSession::end()
{
    if (ended)
        return;
    ended = true;
    retryTimer.stop();
    // A fill under way would send its remaining bots to a client that is
    // no longer the one chosen.
    if (botFiller)
        botFiller->stop();
    // Answers still to come belong to nothing shown any more.
    disconnect(api, nullptr, this, nullptr);
}

int ClientSession::timeoutSeconds() const
{
    return api->transferTimeout() / 1000;
}

bool ClientSession::isFilling() const
{
    return botFiller && botFiller->isFilling();
}

void ClientSession::readSummoner()
{
    if (ended)
        return;
    retryTimer.stop();
    sendSummonerRead(true);
}

// Reads the summoner unless a read is on its way, or it is read.
void ClientSession::readAutomatically()
{
    if (ended || summonerPending || currentPhase == Phase::Ready)
        return;
    sendSummonerRead(false);
}

void ClientSession::sendSummonerRead(bool pressed)
{
    summonerPending = true;
    summonerPressed = pressed;
    api->requestSummonerInfo(nextTag(Kind::Summoner));
}

void ClientSession::onSummonerAnswered(const ClientReply &reply)
{
    summonerPending = false;
    const bool pressed = summonerPressed;
    const SummonerInfo info = summonerOf(reply);
    // A summoner with an id may create lobbies, named or not.
    const bool read = info.summonerId != 0;
    const Phase next = read ? Phase::Ready : isSuccessStatus(reply.httpStatus) ? Phase::Failed : waitingFor(reply);
    setSummoner(info);
    if (isWaiting(next))
        waitAndRetry(next);
    else
        setPhase(next);
    // The same client is asked what it offers, as after every read.
    if (read)
        api->requestQueues(nextTag(Kind::Queues));
    if (pressed || !isWaiting(next))
        emit summonerAnswered(reply, pressed);
}

void ClientSession::waitAndRetry(Phase phase)
{
    // Something new is awaited: asked again soon, then less and less often.
    if (phase != currentPhase)
        retryMs = firstRetryMs;
    setPhase(phase);
    retryTimer.start(retryMs);
    retryMs = std::min(2 * retryMs, lastRetryMs);
}

void ClientSession::setPhase(Phase phase)
{
    if (phase == currentPhase && phaseSaid)
        return;
    currentPhase = phase;
    phaseSaid = true;
    qDebug().noquote() << "client run" << run << "summoner" << int(phase);
    emit phaseChanged(phase);
}

void ClientSession::setSummoner(const SummonerInfo &info)
{
    currentSummoner = info;
    ++summonerChanges;
}

void ClientSession::createLobbyFromJson(const QString &json)
{
    sendLobby([this, json](RequestTag tag) { api->createLobbyFromJson(json, tag); });
}

void ClientSession::createLobbyFromQueueId(quint16 queueId)
{
    sendLobby([this, queueId](RequestTag tag) { api->createLobbyFromQueueId(queueId, tag); });
}

void ClientSession::createPracticeToolLobby(const QString &lobbyName)
{
    sendLobby([this, lobbyName](RequestTag tag) { api->createPracticeToolLobby(lobbyName, 5, tag); });
}

// A new lobby takes the place of the one a fill works on: the rest of the
// fill would go into it, on a plan made for the other.
void ClientSession::sendLobby(const std::function<void(RequestTag)> &send)
{
    if (ended)
        return;
    if (botFiller)
        botFiller->interrupt();
    send(nextTag(Kind::Lobby));
}

void ClientSession::onLobbyAnswered(const ClientReply &reply, std::optional<int> askedQueue)
{
    emit lobbyAnswered(reply, askedQueue);
    // A custom lobby made: which bots may fill it, for the choice of their
    // difficulty.
    const QJsonObject gameConfig =
        QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("gameConfig")).toObject();
    if (isSuccessStatus(reply.httpStatus) && gameConfig.value(QStringLiteral("isCustom")).toBool())
        readBotDifficulties();
}

BotFiller *ClientSession::bots()
{
    if (!botFiller) {
        botFiller = new BotFiller(api, this);
        connect(botFiller, &BotFiller::filled, this, [this](const BotFillResult &result) {
            if (isCurrent(result.tag, Kind::Bots))
                emit botsFilled(result);
        });
        connect(botFiller, &BotFiller::fillingChanged, this, &ClientSession::fillingChanged);
        connect(botFiller, &BotFiller::difficultiesRead, this,
                [this](RequestTag tag, const QList<BotDifficulty> &difficulties) {
                    if (isCurrent(tag, Kind::BotDifficulties))
                        emit botDifficultiesRead(difficulties);
                });
        connect(botFiller, &BotFiller::difficultiesFailed, this, [this](RequestTag tag, const ClientReply &reply) {
            if (isCurrent(tag, Kind::BotDifficulties))
                emit botDifficultiesFailed(reply);
        });
    }
    return botFiller;
}

bool ClientSession::fillBots(const QString &difficulty)
{
    if (ended || isFilling())
        return false;
    return bots()->fill(difficulty, nextTag(Kind::Bots));
}

void ClientSession::readBotDifficulties()
{
    bots()->readDifficulties(nextTag(Kind::BotDifficulties));
}

RequestTag ClientSession::nextTag(Kind kind)
{
    return {run, ++latest[int(kind)]};
}

bool ClientSession::isCurrent(RequestTag tag, Kind kind) const
{
    return !ended && tag.client == run && tag.sequence == latest.value(int(kind));
}
