#include "app/botfilloutcome.h"

#include <QCoreApplication>

#include "api/botfiller.h"
#include "app/failurenote.h"
#include "ui/cuttofit.h"

namespace {

// The translators' context of the bot fill's words.
class Texts
{
    Q_DECLARE_TR_FUNCTIONS(BotFillOutcome)
};

using Outcome = BotFillResult::Outcome;
using Step = BotFillResult::Step;

// As the other lines: one line, the client's words cut to fit.
OutcomeLine shaped(OutcomeLine::Tone tone, const QString &text)
{
    return {tone, cutToFit(text, outcomeLineLimit)};
}

OutcomeLine noBots(const QString &why)
{
    return shaped(OutcomeLine::Tone::Failure, Texts::tr("无法添加人机：%1").arg(why));
}

// What the program was doing when `what` went wrong, and `what`.
QString whileDoing(const BotFillResult &result, const QString &what)
{
    switch (result.step) {
    case Step::Lobby:
        return Texts::tr("读取房间信息时%1").arg(what);
    case Step::BotsEnabled:
        return Texts::tr("询问能否添加人机时%1").arg(what);
    case Step::AvailableBots:
        return Texts::tr("读取可选的人机时%1").arg(what);
    case Step::AddBot:
        break;
    }
    //: %1 counts the bot that was being added; %2 is what went wrong.
    return Texts::tr("添加第 %1 个时%2").arg(QString::number(result.added.size() + 1), what);
}

// "已添加 9 个人机（一般）：己方 4 个，对方 5 个"
QString joined(const BotFillResult &result)
{
    const int other = 300 - result.userTeam;
    QStringList teams;
    if (const int mine = result.addedTo(result.userTeam))
        teams.append(Texts::tr("己方 %1 个").arg(mine));
    if (const int theirs = result.addedTo(other))
        teams.append(Texts::tr("对方 %1 个").arg(theirs));
    //: The bots that joined the user's team, then those that joined the other.
    const QString counts = teams.size() == 2 ? Texts::tr("%1，%2").arg(teams.at(0), teams.at(1)) : teams.value(0);
    //: %n bots joined at the difficulty %1; %2 says how many joined which team.
    return Texts::tr("已添加 %n 个人机（%1）：%2", nullptr, result.added.size())
        .arg(difficultyName(result.difficulty), counts);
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
    if (result.seatsLeft > 0) {
        //: Follows the count of bots that joined: %n seats stayed empty.
        text += Texts::tr("；还有 %n 个空位：客户端没有更多该难度的人机", nullptr, result.seatsLeft);
    }
    return shaped(OutcomeLine::Tone::Success, text);
}

// Some bots joined, then a request went wrong: the next bot was refused,
// or may or may not have joined.
OutcomeLine stoppedHalfWay(const BotFillResult &result, int timeoutSeconds)
{
    //: The bots that joined, then what went wrong after them.
    return shaped(OutcomeLine::Tone::Failure,
                  Texts::tr("%1；%2").arg(joined(result), whileDoing(result, failure(result, timeoutSeconds))));
}

// The lobby went away, or another took its place, while bots joined.
OutcomeLine interrupted(const BotFillResult &result)
{
    if (result.added.isEmpty())
        return shaped(OutcomeLine::Tone::Failure, Texts::tr("已停止添加人机：房间已关闭或已更换"));
    // The same words after the bots that joined: a translation may begin
    // them otherwise there.
    const QString stopped = Texts::tr("已停止添加人机：房间已关闭或已更换", "after the bots that joined");
    //: The bots that joined, then why the rest did not.
    return shaped(OutcomeLine::Tone::Failure, Texts::tr("%1；%2").arg(joined(result), stopped));
}

} // namespace

QString practiceLobbyBotsNote()
{
    return Texts::tr("提示：在正式服务器上，5V5训练模式只能由一名玩家与人机开始游戏，多名玩家时无法开始。");
}

OutcomeLine fillingBotsLine()
{
    return {OutcomeLine::Tone::Neutral, Texts::tr("正在添加人机…")};
}

OutcomeLine botFillOutcome(const BotFillResult &result, int timeoutSeconds)
{
    switch (result.outcome) {
    case Outcome::Filled:
        return filled(result);
    case Outcome::NoLobby:
        return noBots(Texts::tr("当前不在房间中，请先创建自定义房间"));
    case Outcome::NotCustom:
        return noBots(Texts::tr("当前房间不是自定义房间，只有自定义房间可以添加人机"));
    case Outcome::NotAllowed:
        return noBots(Texts::tr("客户端不允许在当前房间添加人机"));
    case Outcome::LobbyFull:
        return noBots(Texts::tr("房间已满"));
    case Outcome::NoneAvailable:
        // The client lists no active bot at all: there was no difficulty
        // to choose from.
        if (result.offered.isEmpty())
            return noBots(Texts::tr("客户端没有提供可用的人机"));
        return noBots(Texts::tr("客户端没有可用的“%1”难度人机").arg(difficultyName(result.difficulty)));
    case Outcome::Interrupted:
        return interrupted(result);
    case Outcome::Unreadable:
        return noBots(whileDoing(result, Texts::tr("客户端的回答无法识别（HTTP %1）").arg(result.reply.httpStatus)));
    case Outcome::Refused:
    case Outcome::NoAnswer:
        break;
    }
    if (!result.added.isEmpty())
        return stoppedHalfWay(result, timeoutSeconds);
    return noBots(whileDoing(result, failure(result, timeoutSeconds)));
}

OutcomeLine botDifficultiesFailure(const ClientReply &reply, int timeoutSeconds)
{
    const bool success = isSuccessStatus(reply.httpStatus);
    QString why;
    if (reply.httpStatus == 0 || (success && reply.error != QNetworkReply::NoError))
        why = requestFailureSummary(reply.error, timeoutSeconds);
    else if (!success)
        why = clientRefusedText(reply.httpStatus, reply.body);
    else
        why = Texts::tr("客户端的回答不是人机列表（HTTP %1）").arg(reply.httpStatus);
    return shaped(OutcomeLine::Tone::Failure, Texts::tr("未能读取可选的人机：%1").arg(why));
}
