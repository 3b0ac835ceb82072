#include "api/httpmanager.h"

#include <QDebug>
#include <QNetworkRequest>
#include <QUrl>

#include "api/apiaddress.h"

HttpManager::HttpManager()
    : QNetworkAccessManager(nullptr)
{
    sslConfig = clientTlsConfiguration();

    // A client that accepts the connection and then hangs (stuck while it
    // loads, say) would hold a request open for ever. Qt counts from the
    // last byte that moved, so a slow answer that keeps coming is never cut.
    setTransferTimeout(requestTimeoutMs);

    // By signature, so that the virtual slot of a subclass receives every
    // reply through this one connection.
    connect(this, SIGNAL(finished(QNetworkReply*)), this, SLOT(onReplyFinished(QNetworkReply*)));
}

QNetworkReply *HttpManager::sendGet(const QUrl &url)
{
    return get(jsonRequest(url));
}

QNetworkReply *HttpManager::sendPost(const QUrl &url, const QString &body)
{
    // The client's API takes JSON, which is UTF-8: Latin-1 would turn every
    // Chinese character of a lobby name into '?'.
    return post(jsonRequest(url), body.toUtf8());
}

QNetworkRequest HttpManager::jsonRequest(const QUrl &url) const
{
    QNetworkRequest request;
    request.setSslConfiguration(sslConfig);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setUrl(url);
    return request;
}

void HttpManager::onReplyFinished(QNetworkReply *reply)
{
    reportResult(ClientReply::take(reply));
}

void HttpManager::reportResult(const ClientReply &answer)
{
    // Whatever body arrived, an error document of the client included, is
    // the answer shown to the user.
    const QString text = bodyText(answer.body);
    qDebug().noquote() << "reply:" << text;
    emit result(text);

    // Nothing arrived to show: say why.
    if (answer.body.isEmpty() && answer.error != QNetworkReply::NoError)
        emit requestFailed(answer.error, answer.errorText);
}

QString HttpManager::bodyText(const QByteArray &body)
{
    return QString::fromUtf8(body.constData(), int(qstrnlen(body.constData(), uint(body.size()))));
}

QString HttpManager::errorTextWithoutCredentials(const QNetworkReply *reply)
{
    // Qt names the whole URL in its text for an error status, user info
    // and all: the lockfile's password must not reach the window or the log.
    QString text = reply->errorString();
    const QUrl url = reply->url();
    for (const QUrl::ComponentFormattingOptions form : {QUrl::PrettyDecoded, QUrl::FullyEncoded})
        text.replace(url.toString(form), url.toString(form | QUrl::RemoveUserInfo));
    return text;
}
