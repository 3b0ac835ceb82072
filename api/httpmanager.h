#ifndef HTTPMANAGER_H
#define HTTPMANAGER_H

#include <QNetworkAccessManager>
#include <QSslConfiguration>

class QNetworkReply;
class QNetworkRequest;

// The program's only HTTP client: one fixed TLS configuration and a JSON
// content type on every request, and the body of every finished reply,
// whatever its status, reported as text through result().
class HttpManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    HttpManager();

    QNetworkReply *sendGet(const QString &url);
    QNetworkReply *sendPost(const QString &url, const QString &body);

signals:
    void result(QString);

protected:
    // Closes and releases a handled reply and reports its body through
    // result(); every handler ends with it.
    void finishReply(QNetworkReply *reply, const QByteArray &body);

private slots:
    virtual void onReplyFinished(QNetworkReply *reply);

private:
    QNetworkRequest jsonRequest(const QString &url) const;

    QSslConfiguration sslConfig;
};

#endif
