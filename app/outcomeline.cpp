#include "app/outcomeline.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include "api/lobbymanager.h"
#include "app/botfilloutcome.h"
#include "app/failurenote.h"
#include "discovery/clientcredentials.h"
#include "ui/cuttofit.h"
#include "ui/queuecatalogue.h"

namespace {

// The translators' context of the line's words.
class Texts
{
    Q_DECLARE_TR_FUNCTIONS(OutcomeLine)
};

OutcomeLine shaped(OutcomeLine::Tone tone, const QString &text)
{
    return {tone, cutToFit(text, outcomeLineLimit)};
}

OutcomeLine success(const QString &text)
{
    return shaped(OutcomeLine::Tone::Success, text);
}

OutcomeLine failure(const QString &text)
{
    return shaped(OutcomeLine::Tone::Failure, text);
}

OutcomeLine notALobby(int status)
{
    return failure(Texts::tr("无法确认是否已创建房间：客户端的回答不是房间信息（HTTP %1）").arg(status));
}

bool isErrorStatus(int status)
{
    return status >= 400;
}

// "极地大乱斗（450）", or "队列 4242" where nothing names it.
QString namedQueue(const QueueCatalogue &catalogue, int id)
{
    const QString name = catalogue.queueName(id);
    if (name.isEmpty())
        return Texts::tr("队列 %1").arg(id);
    //: A queue's name and its number.
    return Texts::tr("%1（%2）").arg(name, QString::number(id));
}

// The game modes of custom lobbies this program makes, and a few others.
QString modeName(const QString &gameMode)
{
    if (gameMode == QLatin1String("PRACTICETOOL"))
        return Texts::tr("训练模式");
    if (gameMode == QLatin1String("CLASSIC"))
        return Texts::tr("经典模式");
    if (gameMode == QLatin1String("ARAM"))
        return Texts::tr("极地大乱斗");
    return gameMode;
}

// Why the client refused a lobby for the queue, as its own list tells;
// empty when the list tells nothing against it.
QString listReason(const QueueCatalogue &catalogue, int id)
{
    switch (catalogue.mark(id)) {
    case QueueCatalogue::Mark::SwitchedOff:
        return Texts::tr("该模式当前未开放");
    case QueueCatalogue::Mark::NotAllowed:
        return Texts::tr("此账号不满足该模式的条件");
    case QueueCatalogue::Mark::Unlisted:
        return Texts::tr("客户端的队列列表中没有该模式");
    case QueueCatalogue::Mark::NoList:
    case QueueCatalogue::Mark::Offered:
        break;
    }
    return QString();
}

OutcomeLine lobbyRefused(const ClientReply &answer, std::optional<int> askedQueue, const QueueCatalogue &catalogue)
{
    const QString refused = Texts::tr("客户端拒绝创建房间（HTTP %1）").arg(answer.httpStatus);
    // The status and the client's list tell why, whatever words the body
    // has: they differ from one version of the client to the next.
    if (askedQueue) {
        const QString reason = listReason(catalogue, *askedQueue);
        if (!reason.isEmpty())
            //: The refusal, the queue asked for, and why the client's list says it was refused.
            return failure(Texts::tr("%1：%2，%3").arg(refused, namedQueue(catalogue, *askedQueue), reason));
    }
    return failure(withClientMessage(refused, answer.body));
}

OutcomeLine lobbyMade(const ClientReply &answer, const QueueCatalogue &catalogue)
{
    const QJsonObject gameConfig = QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("gameConfig")).toObject();
    const QJsonValue queueId = gameConfig.value(QStringLiteral("queueId"));
    if (gameConfig.value(QStringLiteral("isCustom")).toBool()) {
        const QString name = gameConfig.value(QStringLiteral("customLobbyName")).toString().simplified();
        const QString gameMode = gameConfig.value(QStringLiteral("gameMode")).toString();
        const QString mode = modeName(gameMode);
        const QString made = mode.isEmpty() ? Texts::tr("已创建自定义房间：%1").arg(name)
                                            : Texts::tr("已创建自定义房间：%1（%2）").arg(name, mode);
        // On the live servers such a lobby starts with one person and bots
        // only: the line says so whole, and the lobby's name gives way.
        if (gameMode == QLatin1String("PRACTICETOOL")) {
            const QString note = practiceLobbyBotsNote();
            return {OutcomeLine::Tone::Success,
                    cutToFit(made, outcomeLineLimit - note.size() - 1) + QLatin1Char(' ') + note};
        }
        return success(made);
    }
    if (!queueId.isDouble())
        return notALobby(answer.httpStatus);
    // What the client made, which is not always what was asked.
    return success(Texts::tr("已创建房间：%1").arg(namedQueue(catalogue, queueId.toInt())));
}

} // namespace

// `refused`, and the member "message" of the client's error document after
// it when the body is one.
QString withClientMessage(const QString &refused, const QByteArray &body)
{
    const QString message = QJsonDocument::fromJson(body).object().value(QStringLiteral("message")).toString();
    //: What was refused, then the client's own message.
    return message.isEmpty() ? refused : Texts::tr("%1：%2").arg(refused, message);
}

QString clientRefusedText(int httpStatus, const QByteArray &body)
{
    return withClientMessage(Texts::tr("客户端拒绝了请求（HTTP %1）").arg(httpStatus), body);
}

OutcomeLine readingSummonerLine()
{
    return {OutcomeLine::Tone::Neutral, Texts::tr("正在读取召唤师信息…")};
}

OutcomeLine creatingLobbyLine()
{
    return {OutcomeLine::Tone::Neutral, Texts::tr("正在创建房间…")};
}

OutcomeLine notSentLine(const QString &boxText)
{
    return failure(Texts::tr("未发送请求：%1").arg(boxText.section(QLatin1Char('\n'), 0, 0)));
}

OutcomeLine noClientLine()
{
    return {OutcomeLine::Tone::Neutral, Texts::tr("未找到正在运行的游戏客户端：游戏启动后将自动读取召唤师信息。")};
}

OutcomeLine typedPathIdleLine()
{
    return {OutcomeLine::Tone::Neutral,
            Texts::tr("所填路径下没有正在运行的游戏客户端：客户端在此启动后将自动读取召唤师信息。")};
}

OutcomeLine clientQuitLine()
{
    return {OutcomeLine::Tone::Neutral, Texts::tr("游戏客户端已退出：再次启动后将自动读取召唤师信息。")};
}

OutcomeLine clientStartingLine()
{
    return {OutcomeLine::Tone::Neutral, Texts::tr("已找到游戏客户端，正在等待它启动…")};
}

OutcomeLine lockfileUnreadableLine(const ClientCredentials &credentials)
{
    if (credentials.outcome == ClientCredentials::Outcome::LockfileMalformed)
        return failure(Texts::tr("无法读取游戏客户端的 lockfile：其内容不是“名称:进程:端口:密码:协议”的格式（文件改变后将再次读取）"));
    if (credentials.lockfileError.isEmpty())
        return failure(Texts::tr("无法读取游戏客户端的 lockfile：文件无法打开，文件改变后将再次读取"));
    //: %1: why the system could not open the file, in its own words.
    return failure(Texts::tr("无法读取游戏客户端的 lockfile：文件无法打开（%1），文件改变后将再次读取")
                       .arg(credentials.lockfileError));
}

OutcomeLine waitingForApiLine()
{
    return {OutcomeLine::Tone::Neutral, Texts::tr("游戏客户端正在启动，等待它接受连接…")};
}

OutcomeLine waitingForSignInLine()
{
    return {OutcomeLine::Tone::Neutral, Texts::tr("游戏客户端已启动，等待登录…（登录后将自动读取召唤师信息）")};
}

OutcomeLine commandLineDeniedLine(const QString &boxText)
{
    return failure(boxText);
}

OutcomeLine summonerOutcome(const ClientReply &answer, int timeoutSeconds)
{
    if (answer.httpStatus == 0)
        return failure(requestFailureSummary(answer.error, timeoutSeconds));
    if (isErrorStatus(answer.httpStatus)) {
        return failure(Texts::tr("未能读取召唤师信息：%1").arg(clientRefusedText(answer.httpStatus, answer.body)));
    }
    const SummonerInfo info = SummonerInfo::fromJson(answer.body);
    if (!isSuccessStatus(answer.httpStatus) || info.displayName.isEmpty())
        return failure(Texts::tr("未能读取召唤师信息：客户端的回答中没有召唤师的名字（HTTP %1）").arg(answer.httpStatus));
    return summonerReadLine(info);
}

OutcomeLine summonerReadLine(const SummonerInfo &info)
{
    // One arg() for both: a "%2" in the name stays as it is.
    return success(Texts::tr("已读取召唤师：%1（等级 %2）").arg(info.displayName, QString::number(info.summonerLevel)));
}

OutcomeLine lobbyOutcome(const ClientReply &answer, std::optional<int> askedQueue, const QueueCatalogue &catalogue,
                         int timeoutSeconds)
{
    if (answer.httpStatus == 0)
        return failure(requestFailureSummary(answer.error, timeoutSeconds));
    if (isErrorStatus(answer.httpStatus))
        return lobbyRefused(answer, askedQueue, catalogue);
    if (!isSuccessStatus(answer.httpStatus))
        return notALobby(answer.httpStatus);
    return lobbyMade(answer, catalogue);
}
