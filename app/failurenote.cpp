#include "app/failurenote.h"

namespace {

const QString restartAdvice = QStringLiteral(
    "游戏客户端可能已关闭或正在重启：请确认客户端正在运行，点击刷新按钮，然后重新获取召唤师信息。");

} // namespace

QString requestFailureNote(QNetworkReply::NetworkError error, const QString &errorText, int timeoutSeconds)
{
    QString what;
    QString advice = restartAdvice;
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        // The lockfile names a port on which nothing listens: the client
        // was killed and left its lockfile, or it is starting or stopping.
        what = QStringLiteral("未能连接到游戏客户端：连接被拒绝。");
        break;
    case QNetworkReply::RemoteHostClosedError:
        what = QStringLiteral("游戏客户端在回复之前关闭了连接。");
        break;
    case QNetworkReply::SslHandshakeFailedError:
        what = QStringLiteral("未能与游戏客户端建立加密连接（TLS 握手失败）。");
        advice = QStringLiteral("所选路径上运行的可能不是游戏客户端：请点击刷新按钮，确认路径后重试。");
        break;
    case QNetworkReply::OperationCanceledError:
        // Nothing else ever cancels a request: this is the time-out.
        what = QStringLiteral("游戏客户端在 %1 秒内没有任何回应，请求已取消。").arg(timeoutSeconds);
        advice = QStringLiteral("游戏客户端可能正在加载或已无响应：请稍后重试，必要时重启游戏客户端。");
        break;
    default:
        what = QStringLiteral("请求未能完成，游戏客户端没有返回任何内容。");
        break;
    }
    return QStringLiteral("%1\n%2\n（Qt：%3）").arg(what, advice, errorText);
}
