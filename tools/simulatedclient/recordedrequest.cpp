#include "tools/simulatedclient/recordedrequest.h"

#include <QJsonObject>

QJsonObject RecordedRequest::toJson() const
{
    QJsonObject headers;
    for (const auto &header : request.headers)
        headers.insert(QString::fromLatin1(header.first).toLower(), QString::fromLatin1(header.second));
    QJsonObject line{
        {QStringLiteral("method"), QString::fromLatin1(request.method)},
        {QStringLiteral("target"), QString::fromLatin1(request.target)},
        {QStringLiteral("headers"), headers},
        {QStringLiteral("authorised"), authorised},
        {QStringLiteral("status"), status},
        {QStringLiteral("body"), QString::fromLatin1(request.body.toBase64())},
        {QStringLiteral("answer"), QString::fromLatin1(answer.toBase64())},
    };
    if (upgrade)
        line.insert(QStringLiteral("upgrade"), true);
    return line;
}

QJsonObject RecordedMessage::toJson() const
{
    QJsonObject line{
        {QStringLiteral("stream"), stream},
        {QStringLiteral("frame"), kind == Kind::Close ? QStringLiteral("close")
                                  : binary            ? QStringLiteral("binary")
                                                      : QStringLiteral("text")},
        {QStringLiteral("message"), QString::fromLatin1(message.toBase64())},
    };
    switch (kind) {
    case Kind::Subscribe:
        line.insert(QStringLiteral("wamp"), QStringLiteral("subscribe"));
        line.insert(QStringLiteral("topic"), topic);
        break;
    case Kind::Unsubscribe:
        line.insert(QStringLiteral("wamp"), QStringLiteral("unsubscribe"));
        line.insert(QStringLiteral("topic"), topic);
        break;
    case Kind::Ignored:
        line.insert(QStringLiteral("wamp"), QStringLiteral("ignored"));
        break;
    case Kind::Close:
        break;
    }
    return line;
}
