#include "api/clientreply.h"

#include "api/httpmanager.h"

ClientReply ClientReply::take(QNetworkReply *reply, RequestTag tag)
{
    ClientReply answer;
    answer.tag = tag;
    answer.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.error = reply->error();
    if (answer.error != QNetworkReply::NoError)
        answer.errorText = HttpManager::errorTextWithoutCredentials(reply);
    // A reply given up on is closed already.
    if (reply->isReadable())
        answer.body = reply->readAll();
    reply->close();
    reply->deleteLater();
    return answer;
}
