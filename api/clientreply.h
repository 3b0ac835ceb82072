#ifndef CLIENTREPLY_H
#define CLIENTREPLY_H

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

// Whether an HTTP status says the client did what it was asked.
inline bool isSuccessStatus(int status)
{
    return status >= 200 && status < 300;
}

// Which request a reply answers: the run of the client it was sent to, and
// its place among the requests of its kind. The API hands it back with the
// answer, untouched, so that the caller can leave aside an answer that a
// later request of the same kind has overtaken.
struct RequestTag
{
    int client = 0;
    int sequence = 0;
};

// One answer of the client, whatever was asked: what the result pane shows
// and the line words.
struct ClientReply
{
    RequestTag tag;
    int httpStatus = 0; // 0: no HTTP answer
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText; // Qt's description, without the URL's credentials
    QByteArray body;

    // A whole answer with a success status.
    bool succeeded() const { return isSuccessStatus(httpStatus) && error == QNetworkReply::NoError; }

    // What `reply` brought, with `tag`; the reply is closed and released.
    static ClientReply take(QNetworkReply *reply, RequestTag tag = {});
};

#endif
