#include "api/apiaddress.h"

#include <QSslSocket>

#include <algorithm>

int apiPortNumber(const QString &port)
{
    bool ok = false;
    const uint number = port.toUInt(&ok, 10);
    return ok && number >= 1 && number <= 65535 && !port.startsWith(QLatin1Char('+')) ? int(number) : -1;
}

QSslConfiguration clientTlsConfiguration()
{
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
    ssl.setProtocol(QSsl::TlsV1_2);
    return ssl;
}

QByteArray basicAuthorization(const QString &password)
{
    return "Basic " + (QByteArrayLiteral("riot:") + password.toLatin1()).toBase64();
}

bool isSendablePassword(const QString &password)
{
    return std::all_of(password.cbegin(), password.cend(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}
