#include "app/chosenclient.h"

#include <QDebug>
#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>
#include <QWindow>

#include "discovery/clientdiscovery.h"

namespace {

// Whether waiting mends what the automatic read met, and for what: the
// client's API refuses connections for some seconds after its process
// appears, and answers the summoner read with 404 until somebody signs in.
ChosenClient::Phase waitingFor(const ClientAnswer &answer)
{
    if (answer.httpStatus == 404)
        return ChosenClient::Phase::SigningIn;
    if (answer.httpStatus == 0 && answer.error == QNetworkReply::ConnectionRefusedError)
        return ChosenClient::Phase::Connecting;
    return ChosenClient::Phase::Failed;
}

bool isWaiting(ChosenClient::Phase phase)
{
    return phase == ChosenClient::Phase::Connecting || phase == ChosenClient::Phase::SigningIn;
}

} // namespace

ChosenClient::ChosenClient(QObject *parent)
    : QObject(parent)
{
    lookTimer.setInterval(lookIntervalMs);
    connect(&lookTimer, &QTimer::timeout, this, &ChosenClient::look);
    typingTimer.setSingleShot(true);
    typingTimer.setInterval(typingPauseMs);
    connect(&typingTimer, &QTimer::timeout, this, &ChosenClient::look);
    retryTimer.setSingleShot(true);
    connect(&retryTimer, &QTimer::timeout, this, &ChosenClient::readAutomatically);
}

ChosenClient::~ChosenClient()
{
    delete lobbyManager;
}

void ChosenClient::followOnceShown(QWidget *window)
{
    shownWindow = window;
    window->installEventFilter(this);
}

// The window's first frame is painted while its first expose event is
// handled; a zero timer runs once that is done.
bool ChosenClient::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == shownWindow && event->type() == QEvent::Show && shownWindow->windowHandle()) {
        shownWindow->removeEventFilter(this);
        shownWindow->windowHandle()->installEventFilter(this);
    } else if (shownWindow && watched == shownWindow->windowHandle() && event->type() == QEvent::Expose
               && shownWindow->windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, &ChosenClient::start);
    }
    return QObject::eventFilter(watched, event);
}

void ChosenClient::start()
{
    if (started)
        return;
    started = true;
    lookTimer.start();
    look();
}

void ChosenClient::choose(const QString &exePath, bool typed)
{
    if (exePath == chosenPath && typed == this->typed)
        return;
    chosenPath = exePath;
    this->typed = typed;
    presence = Presence();
    credentials = ClientCredentials();
    newRun();
    // Said once the new choice has been looked at.
    currentPhase = Phase::None;
    phaseSaid = false;
    if (!started)
        return;
    // A path is looked at once the user has stopped typing it; an entry of
    // the list at once.
    if (typed) {
        typingTimer.start();
    } else {
        typingTimer.stop();
        look();
    }
}

void ChosenClient::lookNow()
{
    look();
}

void ChosenClient::look()
{
    // A path still being typed is not followed yet: a look now lists the
    // clients alone.
    const bool typing = typed && typingTimer.isActive();
    const QList<RunningClient> clients = findClients();
    QStringList paths;
    for (const RunningClient &client : clients)
        paths.append(client.exePath);
    bool changed = paths != listed;
    listed = paths;

    if (!typed) {
        // The client chosen has quit: its entry leaves the list, and the
        // first client still running, if any, is followed instead.
        if (!chosenPath.isEmpty() && !listed.contains(chosenPath)) {
            chosenPath.clear();
            endRun(Phase::Gone);
            changed = true;
        }
        if (chosenPath.isEmpty()) {
            const auto first = std::find_if(listed.cbegin(), listed.cend(),
                                            [](const QString &path) { return !path.isEmpty(); });
            if (first != listed.cend()) {
                chosenPath = *first;
                changed = true;
            }
        }
    }
    if (changed)
        emit listChanged();
    if (started && !typing)
        followChosen(clients);
}

ChosenClient::Presence ChosenClient::presenceOf(const QList<RunningClient> &clients) const
{
    Presence found;
    const QString folder = clientFolder(chosenPath);
    for (const RunningClient &client : clients) {
        if (client.exePath.isEmpty())
            continue;
        // An entry of the list names its client exactly; a typed path may
        // spell the folder another way.
        if (typed ? isSameFolder(clientFolder(client.exePath), folder) : client.exePath == chosenPath) {
            found.clientPids += client.clientPids;
            found.uxPids += client.uxPids;
        }
    }
    found.lockFile = LockFileReader::stamp(folder);
    return found;
}

void ChosenClient::followChosen(const QList<RunningClient> &clients)
{
    if (chosenPath.isEmpty()) {
        if (currentPhase != Phase::Gone)
            setPhase(Phase::None);
        return;
    }
    const Presence now = presenceOf(clients);
    if (!now.running()) {
        presence = now;
        if (credentials.found() || (currentPhase != Phase::None && currentPhase != Phase::Gone))
            endRun(Phase::Gone);
        else if (currentPhase != Phase::Gone)
            setPhase(Phase::None);
        return;
    }
    // Credentials are read again when what runs changed, or while the
    // client has not yet put them in place; a window whose command line is
    // closed stays closed until it is another.
    const bool again = !credentials.found() && credentials.outcome != ClientCredentials::Outcome::CommandLineDenied;
    if (now == presence && !again)
        return;
    presence = now;
    takeCredentials(readClientCredentials(chosenPath));
}

void ChosenClient::takeCredentials(const ClientCredentials &read)
{
    if (read.found()) {
        if (!read.sameAs(credentials))
            startRun(read);
        return;
    }
    // Its credentials are gone, while its processes still run: it is
    // stopping, or starting again.
    if (credentials.found())
        newRun();
    credentials = read;
    setPhase(read.outcome == ClientCredentials::Outcome::CommandLineDenied ? Phase::Denied : Phase::Starting);
}

void ChosenClient::startRun(const ClientCredentials &read)
{
    newRun();
    credentials = read;
    api()->setCredentials(read.port, read.password);
    retryMs = firstRetryMs;
    setPhase(Phase::Reading);
    // After the caller is done: a press that found the new run reads the
    // summoner itself.
    QTimer::singleShot(0, this, [this, runNow = run] {
        if (runNow == run)
            readAutomatically();
    });
}

// The run followed ends: whatever was read of it, and whatever it has yet
// to answer, no longer counts.
void ChosenClient::newRun()
{
    ++run;
    retryTimer.stop();
    summonerPending = false;
    // A fill under way would send its remaining bots with the credentials
    // of the client followed next.
    if (botFiller)
        botFiller->stop();
    emit runChanged();
}

void ChosenClient::endRun(Phase phase)
{
    newRun();
    presence = Presence();
    credentials = ClientCredentials();
    setPhase(phase);
}

ClientCredentials ChosenClient::prepareForPress()
{
    const ClientCredentials read = readClientCredentials(chosenPath);
    // Nothing of a client there any more: it quit since the last look.
    if (read.outcome == ClientCredentials::Outcome::NoClient) {
        if (credentials.found())
            endRun(Phase::Gone);
        return read;
    }
    takeCredentials(read);
    return read;
}

void ChosenClient::readSummoner()
{
    retryTimer.stop();
    sendSummonerRead(false);
}

// Reads the summoner unless a read is on its way, or it is read.
void ChosenClient::readAutomatically()
{
    if (!credentials.found() || summonerPending || currentPhase == Phase::Ready)
        return;
    sendSummonerRead(true);
}

void ChosenClient::sendSummonerRead(bool automatic)
{
    summonerPending = true;
    summonerAutomatic = automatic;
    api()->requestSummonerInfo(nextTag(Kind::Summoner));
}

LobbyManager *ChosenClient::api()
{
    if (!lobbyManager) {
        lobbyManager = new LobbyManager();
        connect(lobbyManager, &LobbyManager::answered, this, &ChosenClient::onAnswered);
        connect(lobbyManager, &LobbyManager::queuesRead, this, [this](RequestTag tag, const QList<ClientQueue> &queues) {
            if (isCurrent(tag, Kind::Queues))
                emit queuesRead(queues);
        });
        connect(lobbyManager, &LobbyManager::queuesFailed, this, [this](RequestTag tag, const QueueListFailure &failure) {
            if (isCurrent(tag, Kind::Queues))
                emit queuesFailed(failure);
        });
    }
    return lobbyManager;
}

BotFiller *ChosenClient::bots()
{
    if (!botFiller) {
        botFiller = new BotFiller(api(), this);
        connect(botFiller, &BotFiller::filled, this, [this](const BotFillResult &result) {
            if (isCurrent(result.tag, Kind::Bots))
                emit botsFilled(result);
        });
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

void ChosenClient::fillBots(const QString &difficulty)
{
    bots()->fill(difficulty, nextTag(Kind::Bots));
}

void ChosenClient::readBotDifficulties()
{
    bots()->readDifficulties(nextTag(Kind::BotDifficulties));
}

RequestTag ChosenClient::nextTag(Kind kind)
{
    return {run, ++latest[int(kind)]};
}

bool ChosenClient::isCurrent(RequestTag tag, Kind kind) const
{
    return tag.client == run && tag.sequence == latest.value(int(kind));
}

void ChosenClient::onAnswered(const ClientAnswer &answer)
{
    if (answer.request == ClientAnswer::Request::Summoner) {
        if (isCurrent(answer.tag, Kind::Summoner))
            onSummonerAnswered(answer);
        return;
    }
    if (!isCurrent(answer.tag, Kind::Lobby))
        return;
    emit lobbyAnswered(answer);
    // A custom lobby made: which bots may fill it, for the choice of their
    // difficulty.
    const QJsonObject gameConfig =
        QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("gameConfig")).toObject();
    if (isSuccessStatus(answer.httpStatus) && gameConfig.value(QStringLiteral("isCustom")).toBool())
        readBotDifficulties();
}

void ChosenClient::onSummonerAnswered(const ClientAnswer &answer)
{
    summonerPending = false;
    const bool automatic = summonerAutomatic;
    const bool read = isSuccessStatus(answer.httpStatus) && SummonerInfo::fromJson(answer.body).summonerId != 0;
    const Phase next = read ? Phase::Ready : waitingFor(answer);
    if (isWaiting(next))
        waitAndRetry(next);
    else
        setPhase(next);
    if (!automatic || !isWaiting(next))
        emit summonerAnswered(answer, automatic);
    // The same client is asked what it offers, as after every read.
    if (read)
        api()->requestQueues(nextTag(Kind::Queues));
}

void ChosenClient::waitAndRetry(Phase phase)
{
    // Something new is awaited: asked again soon, then less and less often.
    if (phase != currentPhase)
        retryMs = firstRetryMs;
    setPhase(phase);
    retryTimer.start(retryMs);
    retryMs = std::min(2 * retryMs, lastRetryMs);
}

void ChosenClient::setPhase(Phase phase)
{
    if (phase == currentPhase && phaseSaid)
        return;
    currentPhase = phase;
    phaseSaid = true;
    qDebug().noquote() << "client" << chosenPath << "phase" << int(phase);
    emit phaseChanged(phase);
}
