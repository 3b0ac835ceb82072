#ifndef HTTPMANAGER_H
#define HTTPMANAGER_H

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QUrl>

#include "api/clientreply.h"

class QNetworkRequest;

// The program's only HTTP client: one fixed TLS configuration and a JSON
// content type on every request, and the body of every finished reply,
// whatever its status, reported as text through result(). A reply that
// brought no body because the exchange failed is also reported through
// requestFailed().
class HttpManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    // A request with no bytes moving for this long is given up.
    static constexpr int requestTimeoutMs = 15000;

    HttpManager();

    // The URL is built with QUrl's setters, never pasted together as text:
    // see LobbyManager::apiUrl().
    QNetworkReply *sendGet(const QUrl &url);
    QNetworkReply *sendPost(const QUrl &url, const QString &body);

    // A reply's body as result() reports it: UTF-8, up to the first NUL
    // byte, as QString(QByteArray) takes it.
    static QString bodyText(const QByteArray &body);
    // Qt's description of the reply's error, with the URL's credentials
    // taken out.
    static QString errorTextWithoutCredentials(const QNetworkReply *reply);

signals:
    void result(QString);
    // After result(), for a reply with an empty body and a network error:
    // a refused or closed connection, a failed handshake, the time-out, or
    // an error status without a document. `errorText` is Qt's description,
    // with the URL's credentials taken out.
    void requestFailed(QNetworkReply::NetworkError error, const QString &errorText);

protected:
    // Reports a handled answer's body through result(), and through
    // requestFailed() when nothing arrived; every handler ends with it, but
    // for replies that are not shown to the user.
    void reportResult(const ClientReply &answer);

private slots:
    virtual void onReplyFinished(QNetworkReply *reply);

private:
    QNetworkRequest jsonRequest(const QUrl &url) const;

    QSslConfiguration sslConfig;
};

#endif
