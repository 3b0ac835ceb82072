#include "app/clientsession.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include "api/botfill.h"
#include "api/eventstream.h"

namespace {

const QString lobbyPath = QStringLiteral("/lol-lobby/v2/lobby");
const QString gameflowPhasePath = QStringLiteral("/lol-gameflow/v1/gameflow-phase");
const QString summonerByPuuidPath = QStringLiteral("/lol-summoner/v2/summoners/puuid/");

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

// A summoner as the window shows it: without a name, nothing but its id.
SummonerInfo shownSummoner(const SummonerInfo &info)
{
    if (info.displayName.isEmpty())
        return SummonerInfo{QString(), info.summonerId, 0, 0, 0};
    return info;
}

// What a summoner read leaves: the summoner when the client named one; its
// id alone when the answer had no name; nobody when it failed.
SummonerInfo summonerOf(const ClientReply &reply)
{
    if (!isSuccessStatus(reply.httpStatus))
        return SummonerInfo();
    return shownSummoner(SummonerInfo::fromJson(reply.body));
}

// A puuid goes into the path of a request: only what the client's puuids
// are made of, so that an answer cannot send a request elsewhere.
bool isPuuid(const QString &text)
{
    return !text.isEmpty() && text.size() <= 80 && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('-');
    });
}

// The game-flow phase answers as a bare JSON string, which Qt reads only
// inside an array.
std::optional<QString> phaseOf(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson('[' + body + ']');
    const QJsonArray array = document.array();
    if (array.size() != 1 || !array.first().isString())
        return std::nullopt;
    return array.first().toString();
}

QList<EventStream::Resource> followedResources()
{
    return {{currentSummonerPath, QJsonValue::Object},
            {lobbyPath, QJsonValue::Object},
            {gameflowPhasePath, QJsonValue::String}};
}

} // namespace

ClientSession::ClientSession(const ClientCredentials &credentials, int run, QObject *parent)
    : QObject(parent)
    , run(run)
    , credentials(credentials)
    , api(new LobbyManager())
    , stream(new EventStream(this))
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
    connect(stream, &EventStream::opened, this, &ClientSession::onStreamOpened);
    connect(stream, &EventStream::closed, this, [this](bool wasOpen) { onStreamClosed(wasOpen); });
    connect(stream, &EventStream::eventReceived, this, &ClientSession::onEvent);
    retryTimer.setSingleShot(true);
    connect(&retryTimer, &QTimer::timeout, this, [this] {
        // While the API does not answer yet, each attempt opens the stream
        // first: its failure reads the summoner, which says why.
        if (!apiAnswered && !stream->isOpen())
            openStream();
        else
            readAutomatically();
    });
    streamTimer.setSingleShot(true);
    connect(&streamTimer, &QTimer::timeout, this, &ClientSession::openStream);
}

bool ClientSession::isWaiting(Phase phase)
{
    return phase == Phase::Connecting || phase == Phase::SigningIn;
}

ClientSession::~ClientSession()
{
    end();
    delete api;
}

void ClientSession::start()
{
    setPhase(Phase::Reading);
    openStream();
}

void ClientSession::end()
{
    if (ended)
        return;
    ended = true;
    retryTimer.stop();
    streamTimer.stop();
    stream->close();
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

void ClientSession::setTransferTimeout(int ms)
{
    api->setTransferTimeout(ms);
}

bool ClientSession::isStreamOpen() const
{
    return stream->isOpen();
}

bool ClientSession::isFilling() const
{
    return botFiller && botFiller->isFilling();
}

// The stream.

void ClientSession::openStream()
{
    if (ended)
        return;
    streamTimer.stop();
    stream->open(credentials.port, credentials.password, followedResources());
}

// Subscribed: what changed before is read now, and what changes from now
// on comes as events.
void ClientSession::onStreamOpened()
{
    streamRetryMs = firstRetryMs;
    retryTimer.stop();
    if (!summonerPending)
        sendSummonerRead(false);
    readLobby();
    readGameflowPhase();
}

void ClientSession::onStreamClosed(bool wasOpen)
{
    if (ended)
        return;
    if (wasOpen) {
        // The client closed it (an update, a restart of its window): opened
        // again while the run lasts, and read afresh then.
        qDebug().noquote() << "client run" << run << "event stream lost; opened again in" << streamRetryMs << "ms";
        streamTimer.start(streamRetryMs);
        streamRetryMs = std::min(2 * streamRetryMs, lastRetryMs);
        return;
    }
    // It could not be opened. While the API answers nothing, it is not up
    // yet: the summoner read says so, and the spaced retries open the
    // stream again. A client that answers requests and refuses the stream
    // has none: it is followed by reads, and asked for the stream a few
    // more times, spaced out.
    if (apiAnswered)
        streamRefused();
    if (!retryTimer.isActive())
        readAutomatically();
}

// A client whose API answers refused the stream: asked for it again a few
// times, further apart each time.
void ClientSession::streamRefused()
{
    if (++streamRefusals < streamAttempts)
        streamTimer.start(refusedStreamRetryMs * streamRefusals);
}

void ClientSession::onEvent(const ClientEvent &event)
{
    if (event.uri == currentSummonerPath) {
        onSummonerEvent(event);
    } else if (event.uri == lobbyPath) {
        onLobbyEvent(event);
    } else if (event.uri == gameflowPhasePath) {
        ++gameflowEvents;
        currentGameflowPhase = event.type == ClientEvent::Type::Delete ? QString() : event.data.toString();
        emit gameflowPhaseChanged();
    }
}

// A sign-in, a sign-out, or another summoner: at once, and the creation
// lock with it.
void ClientSession::onSummonerEvent(const ClientEvent &event)
{
    if (event.type == ClientEvent::Type::Delete) {
        ++summonerEvents;
        retryTimer.stop();
        const bool someone = currentSummoner.summonerId != 0;
        setSummoner(SummonerInfo());
        setPhase(Phase::SigningIn);
        emit summonerChanged(someone);
        return;
    }
    const QJsonObject document = event.data.toObject();
    const SummonerInfo info = SummonerInfo::fromJsonObject(document);
    if (info.summonerId == 0)
        return; // nobody named: no summoner of the client's
    ++summonerEvents;
    retryTimer.stop();
    // News is another summoner, or a name where there was none; a level or
    // experience gained is not.
    const bool news = info.summonerId != currentSummoner.summonerId
        || shownSummoner(info).displayName != currentSummoner.displayName;
    const bool another = info.summonerId != currentSummoner.summonerId;
    learnRiotId(document);
    setSummoner(shownSummoner(info));
    setPhase(Phase::Ready);
    emit summonerChanged(news);
    if (another)
        api->requestQueues(nextTag(Kind::Queues));
}

void ClientSession::onLobbyEvent(const ClientEvent &event)
{
    if (event.type == ClientEvent::Type::Delete) {
        ++lobbyEvents;
        setLobby(LobbyState::None);
        return;
    }
    const std::optional<ClientLobby> lobby = ClientLobby::fromJson(event.data);
    if (!lobby)
        return; // not a lobby: nothing of what is shown changes for it
    ++lobbyEvents;
    if (botFiller && isAnotherLobby(event, *lobby))
        botFiller->interrupt();
    setLobby(LobbyState::Known, *lobby);
}

// Whether the event's lobby took the place of the one known, and of a fill
// on it: a lobby made in the client over another comes as an Update of
// another party. Without party ids to compare, a Create is another lobby.
// The Create of a lobby a press made may come after the press's answer,
// which told of that lobby already.
bool ClientSession::isAnotherLobby(const ClientEvent &event, const ClientLobby &lobby) const
{
    const bool create = event.type == ClientEvent::Type::Create;
    if (currentLobbyState != LobbyState::Known || lobby.partyId.isEmpty() || currentLobby.partyId.isEmpty())
        return create;
    return !currentLobby.isSameLobby(lobby);
}

// The summoner.

void ClientSession::readSummoner()
{
    if (ended)
        return;
    retryTimer.stop();
    sendSummonerRead(true);
}

// Reads the summoner while it is awaited, unless a read is on its way. A
// read that failed otherwise is said, and not made again by itself.
void ClientSession::readAutomatically()
{
    if (ended || summonerPending || currentPhase == Phase::Ready || currentPhase == Phase::Failed)
        return;
    sendSummonerRead(false);
}

void ClientSession::sendSummonerRead(bool pressed)
{
    summonerPending = true;
    summonerPressed = pressed;
    summonerEventsAtRead = summonerEvents;
    api->requestSummonerInfo(nextTag(Kind::Summoner));
}

void ClientSession::onSummonerAnswered(const ClientReply &reply)
{
    summonerPending = false;
    if (reply.httpStatus != 0 && !apiAnswered) {
        apiAnswered = true;
        // The stream failed before the API answered anything: it was not
        // for want of an API. It counts as refused.
        if (!stream->isOpen() && !streamTimer.isActive())
            streamRefused();
    }
    // The client told of the summoner since this was asked: the answer is
    // older than what is shown.
    if (summonerEvents != summonerEventsAtRead)
        return;
    const bool pressed = summonerPressed;
    const SummonerInfo info = summonerOf(reply);
    // A summoner with an id may create lobbies, named or not.
    const bool read = info.summonerId != 0;
    if (read)
        learnRiotId(QJsonDocument::fromJson(reply.body).object());
    if (!pressed && currentPhase == Phase::Ready) {
        readAgain(reply, info);
        return;
    }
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

// The summoner read again by the session, the stream opened anew: only news
// changes what is shown, as the client's own news, and the result pane
// keeps the answer to the last press. A read that failed knows nothing new.
void ClientSession::readAgain(const ClientReply &reply, const SummonerInfo &info)
{
    const SummonerInfo shown = currentSummoner;
    if (info.summonerId != 0) {
        if (info == shown)
            return;
        setSummoner(info);
        emit summonerChanged(info.summonerId != shown.summonerId || info.displayName != shown.displayName);
        if (info.summonerId != shown.summonerId)
            api->requestQueues(nextTag(Kind::Queues));
    } else if (reply.httpStatus == 404) {
        // Signed out while the stream was closed.
        setSummoner(SummonerInfo());
        waitAndRetry(Phase::SigningIn);
        emit summonerChanged(true);
    }
}

void ClientSession::waitAndRetry(Phase phase)
{
    // Something new is awaited: asked again soon, then less and less often.
    if (phase != currentPhase)
        retryMs = firstRetryMs;
    setPhase(phase);
    // While the stream is open, the client tells of the sign-in itself.
    if (phase == Phase::SigningIn && stream->isOpen())
        return;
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

// The lobby and the game's phase, read when the stream opens.

void ClientSession::get(const QString &path, const std::function<void(const ClientReply &)> &answered)
{
    QNetworkReply *reply = api->sendApiGet(path);
    connect(reply, &QNetworkReply::finished, this, [this, reply, path, answered] {
        const ClientReply answer = ClientReply::take(reply);
        qDebug().noquote() << "client run" << run << path << "HTTP" << answer.httpStatus;
        if (!ended)
            answered(answer);
    });
}

// A read the stream's opening made that brought no answer (a connection
// the client dropped) is made again, a few times, while no event has told
// what it would.
void ClientSession::retryRead(const std::function<void()> &read, int attempt)
{
    if (attempt >= initialReadAttempts)
        return;
    QTimer::singleShot(firstRetryMs, this, [this, read] {
        if (!ended && stream->isOpen())
            read();
    });
}

void ClientSession::readLobby(int attempt)
{
    const int eventsBefore = lobbyEvents;
    get(lobbyPath, [this, eventsBefore, attempt](const ClientReply &reply) {
        // An event since the read was asked is newer than its answer.
        if (lobbyEvents != eventsBefore)
            return;
        if (reply.httpStatus == 0) {
            retryRead([this, attempt] { readLobby(attempt + 1); }, attempt + 1);
        } else if (reply.httpStatus == 404) {
            setLobby(LobbyState::None);
        } else if (reply.succeeded()) {
            if (const std::optional<ClientLobby> lobby = ClientLobby::fromBody(reply.body))
                setLobby(LobbyState::Known, *lobby);
        }
    });
}

void ClientSession::readGameflowPhase(int attempt)
{
    const int eventsBefore = gameflowEvents;
    get(gameflowPhasePath, [this, eventsBefore, attempt](const ClientReply &reply) {
        if (gameflowEvents != eventsBefore)
            return;
        if (reply.httpStatus == 0)
            retryRead([this, attempt] { readGameflowPhase(attempt + 1); }, attempt + 1);
        if (!reply.succeeded())
            return;
        if (const std::optional<QString> phase = phaseOf(reply.body)) {
            currentGameflowPhase = *phase;
            emit gameflowPhaseChanged();
        }
    });
}

void ClientSession::setLobby(LobbyState state, const ClientLobby &lobby)
{
    // The lobby a fill works on is gone.
    if (state == LobbyState::None && botFiller)
        botFiller->interrupt();
    currentLobbyState = state;
    currentLobby = lobby;
    learnNames();
    emit lobbyChanged();
}

// The names the lobby shows: each person's Riot ID, read once per person
// and run; the bots' champions, from the client's bot list.
void ClientSession::learnNames()
{
    if (currentLobbyState != LobbyState::Known)
        return;
    bool unnamedBot = false;
    for (const QList<LobbyParticipant> *list : {&currentLobby.members, &currentLobby.team100, &currentLobby.team200}) {
        for (const LobbyParticipant &participant : *list) {
            if (participant.isBot)
                unnamedBot = unnamedBot || !championNamesById.contains(participant.botChampionId);
            else if (!riotIdsByPuuid.contains(participant.puuid) && !riotIdsAsked.contains(participant.puuid))
                readRiotId(participant.puuid);
        }
    }
    if (unnamedBot && !botOfferAsked)
        readBotOffer();
}

// The user's own Riot ID comes with the summoner: no read for it.
void ClientSession::learnRiotId(const QJsonObject &summoner)
{
    const QString puuid = summoner.value(QStringLiteral("puuid")).toString();
    const QString riotId = riotIdOf(summoner);
    if (isPuuid(puuid) && !riotId.isEmpty())
        riotIdsByPuuid.insert(puuid, riotId);
}

void ClientSession::readRiotId(const QString &puuid)
{
    if (!isPuuid(puuid))
        return;
    riotIdsAsked.insert(puuid);
    get(summonerByPuuidPath + puuid, [this, puuid](const ClientReply &reply) {
        if (!reply.succeeded())
            return;
        const QString riotId = riotIdOf(QJsonDocument::fromJson(reply.body).object());
        if (riotId.isEmpty())
            return;
        riotIdsByPuuid.insert(puuid, riotId);
        emit lobbyChanged();
    });
}

void ClientSession::readBotOffer()
{
    botOfferAsked = true;
    bots()->readBots(nextTag(Kind::BotOffer));
}

void ClientSession::takeBotOffer(const QList<AvailableBot> &offer)
{
    bool named = false;
    for (const AvailableBot &bot : offer)
        named = nameChampion(bot.championId, bot.name) || named;
    emit botDifficultiesRead(offeredDifficulties(offer));
    if (named && currentLobbyState == LobbyState::Known)
        emit lobbyChanged();
}

// Whether the name is news for the lobby's bots.
bool ClientSession::nameChampion(int championId, const QString &name)
{
    if (name.isEmpty() || championNamesById.value(championId) == name)
        return false;
    championNamesById.insert(championId, name);
    return true;
}

// Lobbies and bots.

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
    lobbyEventsAtPress = lobbyEvents;
    send(nextTag(Kind::Lobby));
}

void ClientSession::onLobbyAnswered(const ClientReply &reply, std::optional<int> askedQueue)
{
    emit lobbyAnswered(reply, askedQueue);
    const std::optional<ClientLobby> lobby = ClientLobby::fromBody(reply.body);
    if (!isSuccessStatus(reply.httpStatus) || !lobby)
        return;
    // The answer is the lobby as made. The client's event of it may come
    // later, and a fill pressed meanwhile goes by the lobby made, not the
    // one before; an event since the press is newer than the answer.
    if (stream->isOpen() && lobbyEvents == lobbyEventsAtPress)
        setLobby(LobbyState::Known, *lobby);
    // A custom lobby made: which bots may fill it, for the choice of their
    // difficulty.
    if (lobby->isCustom)
        readBotOffer();
}

BotFiller *ClientSession::bots()
{
    if (!botFiller) {
        botFiller = new BotFiller(api, this);
        connect(botFiller, &BotFiller::filled, this, [this](const BotFillResult &result) {
            bool named = false;
            for (const PlannedBot &bot : result.added)
                named = nameChampion(bot.championId, bot.name) || named;
            if (named && currentLobbyState == LobbyState::Known)
                emit lobbyChanged();
            if (isCurrent(result.tag, Kind::Bots))
                emit botsFilled(result);
        });
        connect(botFiller, &BotFiller::fillingChanged, this, &ClientSession::fillingChanged);
        connect(botFiller, &BotFiller::botsRead, this, [this](RequestTag tag, const QList<AvailableBot> &offer) {
            if (isCurrent(tag, Kind::BotOffer))
                takeBotOffer(offer);
        });
        connect(botFiller, &BotFiller::botsFailed, this, [this](RequestTag tag, const ClientReply &reply) {
            if (isCurrent(tag, Kind::BotOffer))
                emit botDifficultiesFailed(reply);
        });
    }
    return botFiller;
}

// Why the lobby followed has no seat for a bot; nothing when it may have
// one, or when it is not followed and the fill reads it itself.
std::optional<BotFillResult::Outcome> ClientSession::fillRefusal() const
{
    if (!stream->isOpen() || currentLobbyState == LobbyState::Unknown)
        return std::nullopt;
    if (currentLobbyState == LobbyState::None)
        return BotFillResult::Outcome::NoLobby;
    const BotPlan::Refusal refusal = lobbyRefusal(botLobby(currentLobby));
    if (refusal == BotPlan::Refusal::None)
        return std::nullopt;
    return BotFillResult::outcomeOf(refusal);
}

bool ClientSession::fillBots(const QString &difficulty)
{
    if (ended || isFilling())
        return false;
    if (const std::optional<BotFillResult::Outcome> refusal = fillRefusal()) {
        BotFillResult result;
        result.tag = nextTag(Kind::Bots);
        result.outcome = *refusal;
        result.difficulty = difficulty;
        emit botsFilled(result);
        return false;
    }
    return bots()->fill(difficulty, nextTag(Kind::Bots));
}

RequestTag ClientSession::nextTag(Kind kind)
{
    return {run, ++latest[int(kind)]};
}

bool ClientSession::isCurrent(RequestTag tag, Kind kind) const
{
    return !ended && tag.client == run && tag.sequence == latest.value(int(kind));
}
