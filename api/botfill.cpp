#include "api/botfill.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The difficulties this program knows, easiest first. The bots reworked in
// 2024 have their own names (RS…) for the same three steps as before. The
// names are translated in the context "BotDifficulty" where they are shown.
struct KnownDifficulty
{
    const char *code;
    const char *name;
};
const KnownDifficulty knownDifficulties[] = {
    {"TUTORIAL", QT_TRANSLATE_NOOP("BotDifficulty", "教程")},
    {"INTRO", QT_TRANSLATE_NOOP("BotDifficulty", "入门")},
    {"RSINTRO", QT_TRANSLATE_NOOP("BotDifficulty", "入门")},
    {"EASY", QT_TRANSLATE_NOOP("BotDifficulty", "新手")},
    {"RSBEGINNER", QT_TRANSLATE_NOOP("BotDifficulty", "新手")},
    {"MEDIUM", QT_TRANSLATE_NOOP("BotDifficulty", "一般")},
    {"RSINTERMEDIATE", QT_TRANSLATE_NOOP("BotDifficulty", "一般")},
    {"HARD", QT_TRANSLATE_NOOP("BotDifficulty", "困难")},
    {"UBER", QT_TRANSLATE_NOOP("BotDifficulty", "极难")},
    {"RSDOOMBOTS", QT_TRANSLATE_NOOP("BotDifficulty", "末日人机")},
};
constexpr int knownCount = int(sizeof knownDifficulties / sizeof *knownDifficulties);

// Its place among the known ones; knownCount for one this program does
// not know.
int rank(const QString &code)
{
    for (int i = 0; i < knownCount; ++i) {
        if (code == QLatin1String(knownDifficulties[i].code))
            return i;
    }
    return knownCount;
}

// The client lists "NONE" among its difficulties: it is the one a person
// has.
bool isPlayable(const QString &code)
{
    return !code.isEmpty() && code != QLatin1String("NONE");
}

bool readWhole(const QJsonValue &value, int *number)
{
    if (!value.isDouble())
        return false;
    const double n = value.toDouble();
    if (std::floor(n) != n || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return false;
    *number = int(n);
    return true;
}

} // namespace

int BotLobby::emptySeats(int teamId) const
{
    const int taken = teamId == 200 ? taken200 : taken100;
    return std::max(0, maxTeamSize - taken);
}

BotLobby botLobby(const ClientLobby &lobby)
{
    BotLobby bots;
    bots.exists = true;
    bots.isCustom = lobby.isCustom;
    if (!lobby.isCustom)
        return bots;
    bots.maxTeamSize = lobby.maxTeamSize;
    bots.taken100 = lobby.team100.size();
    bots.taken200 = lobby.team200.size();
    bots.localTeam = lobby.localTeam();
    for (const int teamId : {100, 200}) {
        for (const LobbyParticipant &participant : lobby.team(teamId)) {
            if (participant.isBot && participant.botChampionId > 0)
                bots.champions.insert(participant.botChampionId);
        }
    }
    return bots;
}

std::optional<BotLobby> decodeBotLobby(const QByteArray &body)
{
    const std::optional<ClientLobby> lobby = ClientLobby::fromBody(body);
    if (!lobby)
        return std::nullopt;
    return botLobby(*lobby);
}

std::optional<bool> decodeBotsEnabled(const QByteArray &body)
{
    // Qt 5 reads no bare values at the top of a document: one in an array
    // is read the same.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + body + ']', &error);
    const QJsonArray values = document.array();
    if (error.error != QJsonParseError::NoError || values.size() != 1 || !values.first().isBool())
        return std::nullopt;
    return values.first().toBool();
}

std::optional<QList<AvailableBot>> decodeAvailableBots(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<AvailableBot> bots;
    for (const QJsonValue &entry : document.array()) {
        const QJsonObject object = entry.toObject();
        AvailableBot bot;
        const QJsonValue active = object.value(QStringLiteral("active"));
        if (!readWhole(object.value(QStringLiteral("id")), &bot.championId) || !active.isBool())
            continue;
        bot.active = active.toBool();
        bot.name = object.value(QStringLiteral("name")).toString().simplified();
        for (const QJsonValue &difficulty : object.value(QStringLiteral("botDifficulties")).toArray()) {
            if (difficulty.isString())
                bot.difficulties.append(difficulty.toString());
        }
        bots.append(bot);
    }
    return bots;
}

QString difficultyName(const QString &code)
{
    const int place = rank(code);
    return place < knownCount ? QCoreApplication::translate("BotDifficulty", knownDifficulties[place].name) : code;
}

QList<BotDifficulty> offeredDifficulties(const QList<AvailableBot> &bots)
{
    QStringList codes;
    for (const AvailableBot &bot : bots) {
        if (!bot.active)
            continue;
        for (const QString &code : bot.difficulties) {
            if (isPlayable(code) && !codes.contains(code))
                codes.append(code);
        }
    }
    // Stable: the unknown ones keep the client's order.
    std::stable_sort(codes.begin(), codes.end(), [](const QString &a, const QString &b) { return rank(a) < rank(b); });

    QList<BotDifficulty> difficulties;
    QStringList labels;
    for (const QString &code : qAsConst(codes)) {
        difficulties.append({code, difficultyName(code)});
        labels.append(difficultyName(code));
    }
    for (BotDifficulty &difficulty : difficulties) {
        if (labels.count(difficulty.label) > 1) {
            //: A difficulty's name, then the client's own name of it ("RSBEGINNER").
            difficulty.label = QCoreApplication::translate("BotDifficulty", "%1（%2）").arg(difficulty.label, difficulty.code);
        }
    }
    return difficulties;
}

BotPlan::Refusal lobbyRefusal(const BotLobby &lobby)
{
    if (!lobby.exists)
        return BotPlan::Refusal::NoLobby;
    if (!lobby.isCustom)
        return BotPlan::Refusal::NotCustom;
    if (lobby.emptySeats(100) + lobby.emptySeats(200) == 0)
        return BotPlan::Refusal::LobbyFull;
    return BotPlan::Refusal::None;
}

BotPlan planBots(const BotLobby &lobby, bool botsEnabled, const QList<AvailableBot> &bots, const QString &difficulty)
{
    BotPlan plan;
    plan.refusal = lobbyRefusal(lobby);
    if (plan.refusal == BotPlan::Refusal::None && !botsEnabled)
        plan.refusal = BotPlan::Refusal::NotAllowed;
    if (plan.refusal != BotPlan::Refusal::None)
        return plan;

    QList<AvailableBot> candidates;
    QSet<int> chosen = lobby.champions;
    for (const AvailableBot &bot : bots) {
        if (bot.active && isPlayable(difficulty) && bot.difficulties.contains(difficulty) && !chosen.contains(bot.championId)) {
            candidates.append(bot);
            chosen.insert(bot.championId);
        }
    }
    if (candidates.isEmpty()) {
        plan.refusal = BotPlan::Refusal::NoneAvailable;
        return plan;
    }

    const int userTeam = lobby.userTeam();
    for (const int teamId : {userTeam, 300 - userTeam}) {
        for (int seat = 0; seat < lobby.emptySeats(teamId); ++seat) {
            if (candidates.isEmpty()) {
                ++plan.seatsLeft;
                continue;
            }
            const AvailableBot bot = candidates.takeFirst();
            plan.bots.append({bot.championId, bot.name, difficulty, teamId});
        }
    }
    return plan;
}

QByteArray botRequestBody(const PlannedBot &bot)
{
    const QJsonObject body{
        {QStringLiteral("botDifficulty"), bot.difficulty},
        {QStringLiteral("botUuid"), QString()},
        {QStringLiteral("championId"), bot.championId},
        {QStringLiteral("position"), QString()},
        {QStringLiteral("teamId"), QString::number(bot.teamId)},
    };
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}
