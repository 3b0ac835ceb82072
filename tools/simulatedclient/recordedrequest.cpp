#include "tools/simulatedclient/recordedrequest.h"

#include <QJsonObject>
#include <QString>

QJsonObject RecordedRequest::toJson() const
{
    QJsonObject headers;
    for (const auto &header : request.headers)
        headers.insert(QString::fromLatin1(header.first).toLower(), QString::fromLatin1(header.second));
    return QJsonObject{
        {QStringLiteral("method"), QString::fromLatin1(request.method)},
        {QStringLiteral("target"), QString::fromLatin1(request.target)},
        {QStringLiteral("headers"), headers},
        {QStringLiteral("authorised"), authorised},
        {QStringLiteral("status"), status},
        {QStringLiteral("body"), QString::fromLatin1(request.body.toBase64())},
        {QStringLiteral("answer"), QString::fromLatin1(answer.toBase64())},
    };
}
