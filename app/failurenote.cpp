#include "app/failurenote.h"

#include <QCoreApplication>

#include "api/lobbymanager.h"

namespace {

// The translators' context of the notes' words.
class Texts
{
    Q_DECLARE_TR_FUNCTIONS(FailureNote)
};

QString restartAdvice()
{
    return Texts::tr("游戏客户端可能已关闭或正在重启：请确认客户端正在运行，点击刷新按钮，然后重新获取召唤师信息。");
}

struct Explanation
{
    QString what;
    QString advice;
};

Explanation explain(QNetworkReply::NetworkError error, int timeoutSeconds)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        // The lockfile names a port on which nothing listens: the client
        // was killed and left its lockfile, or it is starting or stopping.
        return {Texts::tr("未能连接到游戏客户端：连接被拒绝。"), restartAdvice()};
    case QNetworkReply::RemoteHostClosedError:
        return {Texts::tr("游戏客户端在回复之前关闭了连接。"), restartAdvice()};
    case QNetworkReply::SslHandshakeFailedError:
        return {Texts::tr("未能与游戏客户端建立加密连接（TLS 握手失败）。"),
                Texts::tr("所选路径上运行的可能不是游戏客户端：请点击刷新按钮，确认路径后重试。")};
    case QNetworkReply::OperationCanceledError:
        // Nothing else ever cancels a request: this is the time-out.
        return {Texts::tr("游戏客户端在 %n 秒内没有任何回应，请求已取消。", nullptr, timeoutSeconds),
                Texts::tr("游戏客户端可能正在加载或已无响应：请稍后重试，必要时重启游戏客户端。")};
    default:
        return {Texts::tr("请求未能完成，游戏客户端没有返回任何内容。"), restartAdvice()};
    }
}

} // namespace

QString requestFailureNote(QNetworkReply::NetworkError error, const QString &errorText, int timeoutSeconds)
{
    const Explanation explanation = explain(error, timeoutSeconds);
    //: What happened, what the user can do, and Qt's own words for the failure.
    return Texts::tr("%1\n%2\n（Qt：%3）").arg(explanation.what, explanation.advice, errorText);
}

QString requestFailureSummary(QNetworkReply::NetworkError error, int timeoutSeconds)
{
    return explain(error, timeoutSeconds).what;
}

QString queueListFailureNote(const ClientReply &failure, int timeoutSeconds)
{
    // A client from before the list existed does not know the path.
    if (failure.httpStatus == 404)
        return Texts::tr("客户端没有提供队列列表（HTTP 404），可能是较旧的版本。");
    if (failure.httpStatus != 0 && (failure.httpStatus < 200 || failure.httpStatus >= 300))
        return Texts::tr("客户端拒绝了队列列表的请求（HTTP %1）。").arg(failure.httpStatus);
    if (failure.error != QNetworkReply::NoError) {
        //: What happened, and Qt's own words for the failure.
        return Texts::tr("%1\n（Qt：%2）").arg(explain(failure.error, timeoutSeconds).what, failure.errorText);
    }
    return Texts::tr("客户端的回答不是队列列表。");
}
