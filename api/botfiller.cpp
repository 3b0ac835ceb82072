#include "api/botfiller.h"

#include <QDebug>

#include <algorithm>

namespace {

const QString lobbyPath = QStringLiteral("/lol-lobby/v2/lobby");
const QString botsEnabledPath = QStringLiteral("/lol-lobby/v2/lobby/custom/bots-enabled");
const QString availableBotsPath = QStringLiteral("/lol-lobby/v2/lobby/custom/available-bots");
const QString addBotPath = QStringLiteral("/lol-lobby/v1/lobby/custom/bots");

// The path only: the URL carries the password.
void logAnswer(const QString &path, const ClientReply &answer)
{
    QString line = QStringLiteral("bots: %1 HTTP %2").arg(path).arg(answer.httpStatus);
    if (!answer.errorText.isEmpty())
        line += QStringLiteral(" (%1)").arg(answer.errorText);
    qDebug().noquote() << line << "reply:" << HttpManager::bodyText(answer.body);
}

QString pathOf(BotFillResult::Step step)
{
    switch (step) {
    case BotFillResult::Step::Lobby:
        return lobbyPath;
    case BotFillResult::Step::BotsEnabled:
        return botsEnabledPath;
    case BotFillResult::Step::AvailableBots:
        return availableBotsPath;
    case BotFillResult::Step::AddBot:
        break;
    }
    return addBotPath;
}

} // namespace

BotFillResult::Outcome BotFillResult::outcomeOf(BotPlan::Refusal refusal)
{
    switch (refusal) {
    case BotPlan::Refusal::NoLobby:
        return Outcome::NoLobby;
    case BotPlan::Refusal::NotCustom:
        return Outcome::NotCustom;
    case BotPlan::Refusal::NotAllowed:
        return Outcome::NotAllowed;
    case BotPlan::Refusal::LobbyFull:
        return Outcome::LobbyFull;
    case BotPlan::Refusal::NoneAvailable:
        return Outcome::NoneAvailable;
    case BotPlan::Refusal::None:
        break;
    }
    return Outcome::Filled;
}

int BotFillResult::addedTo(int teamId) const
{
    return int(std::count_if(added.cbegin(), added.cend(), [teamId](const PlannedBot &bot) { return bot.teamId == teamId; }));
}

BotFiller::BotFiller(LobbyManager *manager, QObject *parent)
    : QObject(parent)
    , manager(manager)
{
}

bool BotFiller::fill(const QString &difficulty, RequestTag tag)
{
    if (filling)
        return false;
    ++fillRun;
    filling = true;
    emit fillingChanged(true);
    current = BotFillResult();
    current.tag = tag;
    current.difficulty = difficulty;
    lobby = BotLobby();
    pending.clear();
    send(manager->sendApiGet(lobbyPath), Step::Lobby);
    return true;
}

void BotFiller::readBots(RequestTag tag)
{
    const int run = ++difficultyRun;
    QNetworkReply *reply = manager->sendApiGet(availableBotsPath);
    connect(reply, &QNetworkReply::finished, this, [this, reply, run, tag] {
        const ClientReply answer = ClientReply::take(reply);
        logAnswer(availableBotsPath, answer);
        if (run == difficultyRun)
            onBots(tag, answer);
    });
}

void BotFiller::stop()
{
    ++fillRun;
    if (!filling)
        return;
    filling = false;
    emit fillingChanged(false);
}

void BotFiller::interrupt()
{
    if (!filling)
        return;
    ++fillRun;
    finish(Outcome::Interrupted);
}

void BotFiller::send(QNetworkReply *reply, Step step)
{
    const int run = fillRun;
    connect(reply, &QNetworkReply::finished, this, [this, reply, run, step] {
        const ClientReply answer = ClientReply::take(reply);
        logAnswer(pathOf(step), answer);
        if (run == fillRun)
            onAnswer(step, answer);
    });
}

void BotFiller::onAnswer(Step step, const ClientReply &answer)
{
    current.step = step;
    current.reply = answer;
    // A success status with an error: the answer broke off.
    if (answer.httpStatus == 0 || (isSuccessStatus(answer.httpStatus) && answer.error != QNetworkReply::NoError)) {
        finish(Outcome::NoAnswer);
        return;
    }
    // What the client answers when there is no lobby.
    if (step == Step::Lobby && answer.httpStatus == 404) {
        finish(Outcome::NoLobby);
        return;
    }
    if (!isSuccessStatus(answer.httpStatus)) {
        finish(Outcome::Refused);
        return;
    }
    switch (step) {
    case Step::Lobby:
        onLobby(answer);
        break;
    case Step::BotsEnabled:
        onBotsEnabled(answer);
        break;
    case Step::AvailableBots:
        onAvailableBots(answer);
        break;
    case Step::AddBot:
        onBotAdded();
        break;
    }
}

void BotFiller::onLobby(const ClientReply &answer)
{
    const std::optional<BotLobby> read = decodeBotLobby(answer.body);
    if (!read) {
        finish(Outcome::Unreadable);
        return;
    }
    lobby = *read;
    current.userTeam = lobby.userTeam();
    // Not a custom lobby, or a full one: nothing the client offers changes it.
    const BotPlan::Refusal refusal = lobbyRefusal(lobby);
    if (refusal != BotPlan::Refusal::None) {
        finish(BotFillResult::outcomeOf(refusal));
        return;
    }
    send(manager->sendApiGet(botsEnabledPath), Step::BotsEnabled);
}

void BotFiller::onBotsEnabled(const ClientReply &answer)
{
    const std::optional<bool> enabled = decodeBotsEnabled(answer.body);
    if (!enabled)
        finish(Outcome::Unreadable);
    else if (!*enabled)
        finish(Outcome::NotAllowed);
    else
        send(manager->sendApiGet(availableBotsPath), Step::AvailableBots);
}

void BotFiller::onAvailableBots(const ClientReply &answer)
{
    const std::optional<QList<AvailableBot>> bots = decodeAvailableBots(answer.body);
    if (!bots) {
        finish(Outcome::Unreadable);
        return;
    }
    current.offered = offeredDifficulties(*bots);
    if (current.difficulty.isEmpty() && !current.offered.isEmpty())
        current.difficulty = current.offered.first().code;
    const BotPlan plan = planBots(lobby, true, *bots, current.difficulty);
    if (plan.refusal != BotPlan::Refusal::None) {
        finish(BotFillResult::outcomeOf(plan.refusal));
        return;
    }
    pending = plan.bots;
    current.seatsLeft = plan.seatsLeft;
    addNext();
}

void BotFiller::onBotAdded()
{
    current.added.append(pending.takeFirst());
    if (pending.isEmpty())
        readLobbyAgain();
    else
        addNext();
}

// The last add answers with no body; the lobby, read once more, shows the
// bots where they sit. The fill went through whatever this read brings.
void BotFiller::readLobbyAgain()
{
    const int run = fillRun;
    QNetworkReply *reply = manager->sendApiGet(lobbyPath);
    connect(reply, &QNetworkReply::finished, this, [this, reply, run] {
        const ClientReply answer = ClientReply::take(reply);
        logAnswer(lobbyPath, answer);
        if (run != fillRun)
            return;
        if (answer.succeeded()) {
            current.step = Step::Lobby;
            current.reply = answer;
        }
        finish(Outcome::Filled);
    });
}

// One at a time: a refusal stops the rest, and the client's lobby changes
// in the order the user reads of.
void BotFiller::addNext()
{
    send(manager->sendApiPost(addBotPath, QString::fromUtf8(botRequestBody(pending.first()))), Step::AddBot);
}

void BotFiller::finish(Outcome outcome)
{
    filling = false;
    current.outcome = outcome;
    // Only a fill that went through tells of seats there were no bots for.
    if (outcome != Outcome::Filled)
        current.seatsLeft = 0;
    pending.clear();
    emit fillingChanged(false);
    emit filled(current);
}

void BotFiller::onBots(RequestTag tag, const ClientReply &answer)
{
    std::optional<QList<AvailableBot>> bots;
    if (answer.succeeded())
        bots = decodeAvailableBots(answer.body);
    if (bots)
        emit botsRead(tag, *bots);
    else
        emit botsFailed(tag, answer);
}
