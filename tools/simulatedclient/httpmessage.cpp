#include "tools/simulatedclient/httpmessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return QByteArray();
}

QByteArray HttpRequest::path() const
{
    const int query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

HttpResponse HttpResponse::json(int status, const QJsonObject &document)
{
    return json(status, QJsonDocument(document).toJson(QJsonDocument::Compact));
}

HttpResponse HttpResponse::json(int status, const QByteArray &body)
{
    HttpResponse response;
    response.status = status;
    response.addHeader("Content-Type", "application/json");
    response.body = body;
    return response;
}

HttpResponse HttpResponse::error(int status, const QByteArray &errorCode, const QString &message)
{
    return json(status, QJsonObject{
                            {QStringLiteral("errorCode"), QString::fromLatin1(errorCode)},
                            {QStringLiteral("httpStatus"), status},
                            {QStringLiteral("implementationDetails"), QJsonObject()},
                            {QStringLiteral("message"), message},
                        });
}

QByteArray HttpResponse::reasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 426: return "Upgrade Required";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    default: return "Unknown";
    }
}
