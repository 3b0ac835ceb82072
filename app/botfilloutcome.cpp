#include "app/botfilloutcome.h"

#include "api/botfiller.h"
#include "app/failurenote.h"

const QString practiceLobbyBotsNote =
    QStringLiteral("提示：在正式服务器上，5V5训练模式只能由一名玩家与人机开始游戏，多名玩家时无法开始。");

namespace {

using Outcome = BotFillResult::Outcome;
using Step = BotFillResult::Step;

// As the other lines: one line, the client's words cut to fit.
OutcomeLine shaped(OutcomeLine::Tone tone, const QString &text)
{
    return {tone, cutToFit(text)};
}

OutcomeLine noBots(const QString &why)
{
    return shaped(OutcomeLine::Tone::Failure, QStringLiteral("无法添加人机：") + why);
}

// What the program was doing when the client answered.
QString doing(const BotFillResult &result)
{
    switch (result.step) {
    case Step::Lobby:
        return QStringLiteral("读取房间信息时");
    case Step::BotsEnabled:
        return QStringLiteral("询问能否添加人机时");
    case Step::AvailableBots:
        return QStringLiteral("读取可选的人机时");
    case Step::AddBot:
        break;
    }
    return QStringLiteral("添加第 %1 个时").arg(result.added.size() + 1);
}

// "已添加 9 个人机（一般）：己方 4 个，对方 5 个"
QString joined(const BotFillResult &result)
{
    const int other = 300 - result.userTeam;
    QStringList teams;
    if (const int mine = result.addedTo(result.userTeam))
        teams.append(QStringLiteral("己方 %1 个").arg(mine));
    if (const int theirs = result.addedTo(other))
        teams.append(QStringLiteral("对方 %1 个").arg(theirs));
    return QStringLiteral("已添加 %1 个人机（%2）：%3")
        .arg(result.added.size())
        .arg(difficultyName(result.difficulty), teams.join(QStringLiteral("，")));
}

// The request that went wrong and how: the client's refusal with its
// status and message, or no answer.
QString failure(const BotFillResult &result, int timeoutSeconds)
{
    if (result.outcome == Outcome::NoAnswer)
        return requestFailureSummary(result.reply.error, timeoutSeconds);
    return clientRefusedText(result.reply.httpStatus, result.reply.body);
}

OutcomeLine filled(const BotFillResult &result)
{
    QString text = joined(result);
    if (result.seatsLeft > 0)
        text += QStringLiteral("；还有 %1 个空位：客户端没有更多该难度的人机").arg(result.seatsLeft);
    return shaped(OutcomeLine::Tone::Success, text);
}

// Some bots joined, then a request went wrong: the next bot was refused,
// or may or may not have joined.
OutcomeLine stoppedHalfWay(const BotFillResult &result, int timeoutSeconds)
{
    return shaped(OutcomeLine::Tone::Failure,
                  QStringLiteral("%1；%2%3").arg(joined(result), doing(result), failure(result, timeoutSeconds)));
}

// The lobby went away, or another took its place, while bots joined.
OutcomeLine interrupted(const BotFillResult &result)
{
    const QString stopped = QStringLiteral("已停止添加人机：房间已关闭或已更换");
    if (result.added.isEmpty())
        return shaped(OutcomeLine::Tone::Failure, stopped);
    return shaped(OutcomeLine::Tone::Failure, QStringLiteral("%1；%2").arg(joined(result), stopped));
}

} // namespace

OutcomeLine fillingBotsLine()
{
    return {OutcomeLine::Tone::Neutral, QStringLiteral("正在添加人机…")};
}

OutcomeLine botFillOutcome(const BotFillResult &result, int timeoutSeconds)
{
    switch (result.outcome) {
    case Outcome::Filled:
        return filled(result);
    case Outcome::NoLobby:
        return noBots(QStringLiteral("当前不在房间中，请先创建自定义房间"));
    case Outcome::NotCustom:
        return noBots(QStringLiteral("当前房间不是自定义房间，只有自定义房间可以添加人机"));
    case Outcome::NotAllowed:
        return noBots(QStringLiteral("客户端不允许在当前房间添加人机"));
    case Outcome::LobbyFull:
        return noBots(QStringLiteral("房间已满"));
    case Outcome::NoneAvailable:
        // The client lists no active bot at all: there was no difficulty
        // to choose from.
        if (result.offered.isEmpty())
            return noBots(QStringLiteral("客户端没有提供可用的人机"));
        return noBots(QStringLiteral("客户端没有可用的“%1”难度人机").arg(difficultyName(result.difficulty)));
    case Outcome::Interrupted:
        return interrupted(result);
    case Outcome::Unreadable:
        return noBots(QStringLiteral("%1客户端的回答无法识别（HTTP %2）").arg(doing(result)).arg(result.reply.httpStatus));
    case Outcome::Refused:
    case Outcome::NoAnswer:
        break;
    }
    if (!result.added.isEmpty())
        return stoppedHalfWay(result, timeoutSeconds);
    return noBots(doing(result) + failure(result, timeoutSeconds));
}

OutcomeLine botDifficultiesFailure(const ClientReply &reply, int timeoutSeconds)
{
    const QString failed = QStringLiteral("未能读取可选的人机：");
    const bool success = isSuccessStatus(reply.httpStatus);
    QString why;
    if (reply.httpStatus == 0 || (success && reply.error != QNetworkReply::NoError))
        why = requestFailureSummary(reply.error, timeoutSeconds);
    else if (!success)
        why = clientRefusedText(reply.httpStatus, reply.body);
    else
        why = QStringLiteral("客户端的回答不是人机列表（HTTP %1）").arg(reply.httpStatus);
    return shaped(OutcomeLine::Tone::Failure, failed + why);
}
